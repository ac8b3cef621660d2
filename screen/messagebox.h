// Message boxes: every message the system shows goes through ScrMessageBox,
// whose flags choose buttons, caption and icon and whose answer is a small
// number; ScrMessageBoxId takes its text from the string resources. Owned
// by the framework core.
#pragma once

#include <cstdarg>
#include <cstdint>

// Button flags; the first one set wins, none gives OK.
constexpr std::uint16_t MsgOkCancel = 0x0001;
constexpr std::uint16_t MsgYesNo = 0x0002;
constexpr std::uint16_t MsgYesNoCancel = 0x0004;
// The second button is the default, so that Enter answers No to a question
// whose Yes writes a file.
constexpr std::uint16_t MsgSecondDefault = 0x0008;
// Caption and icon flags; the first one set wins, none gives an empty
// caption and no icon.
constexpr std::uint16_t MsgStop = 0x0100;
constexpr std::uint16_t MsgNote = 0x0200;
constexpr std::uint16_t MsgCaution = 0x0400;

// Answers; OK and anything unknown read as MsgResultOk.
constexpr int MsgResultOk = 0;
constexpr int MsgResultCancel = 1;
constexpr int MsgResultYes = 2;
constexpr int MsgResultNo = 3;

// Owned by the top screen of the ModalStack, else by the frame. The
// framework context's message listener hears of it first.
int ScrMessageBox(std::uint16_t flags, const char* text);
// String resource id formatted printf-style with the arguments;
// "Unknown error." when there is no such string. The formatted text is cut
// at 255 characters.
int ScrMessageBoxId(std::uint16_t flags, int stringId, ...);
int ScrMessageBoxIdV(std::uint16_t flags, int stringId, std::va_list arguments);
int ScrMessageBoxFormat(std::uint16_t flags, const char* format, ...) __attribute__((format(printf, 2, 3)));

// The text ScrMessageBoxId shows, into buffer (size bytes, at most 256
// used): the string formatted with the arguments, or "Unknown error.".
char* ScrFormatStringId(char* buffer, int size, int stringId, ...);
char* ScrFormatStringIdV(char* buffer, int size, int stringId, std::va_list arguments);

// Loads string resource id into buffer (at most size - 1 characters and a
// terminator); leaves the buffer alone when there is no such string.
// Returns buffer.
char* ScrLoadText(int stringId, char* buffer, int size);
