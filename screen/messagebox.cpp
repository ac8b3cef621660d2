/*
 * Turns message flags and text into a system message box and its answer into a small result code.
 * The variants that take a string id or a format first build the text in a local 256-byte buffer,
 * then pass it to ScrMessageBox, which tells the listener and shows the box. String resources
 * serve as printf formats, so the arguments must match the specifiers in the resource.
 */
#include "screen/messagebox.h"

#include <cstdio>

#include "platform/dialogs.h"
#include "platform/resources.h"
#include "platform/window.h"
#include "screen/FrameworkContext.h"
#include "screen/framework.h"
#include "screen/screens.h"
#include "support/ItemArray.h"
#include "support/text.h"

namespace {

constexpr int TextSize = 256;
constexpr int CaptionSize = 30;
constexpr const char* MissingText = "Unknown error.";

// The tests run in order, so flags 0x0003 give OK and Cancel, not Yes and No.
UINT ButtonsOf(std::uint16_t flags) {
    if (flags & MsgOkCancel) return MB_OKCANCEL;
    if (flags & MsgYesNo) return MB_YESNO;
    if (flags & MsgYesNoCancel) return MB_YESNOCANCEL;
    return MB_OK;
}

// Writes the caption only when an icon flag is set; the caller must pass it in already empty.
UINT IconAndCaptionOf(std::uint16_t flags, char* caption) {
    if (flags & MsgStop) {
        CopyText(caption, CaptionSize, "Stop");
        return MB_ICONHAND;
    }
    if (flags & MsgNote) {
        CopyText(caption, CaptionSize, "Note");
        return MB_ICONASTERISK;
    }
    if (flags & MsgCaution) {
        CopyText(caption, CaptionSize, "Caution");
        return MB_ICONQUESTION;
    }
    return 0;
}

// The frame is disabled while screens run, so the box belongs to the topmost running screen if
// there is one.
HWND MessageOwner() {
    if (ModalStack().Count() > 0) return ModalStack().Top();
    return ScrFrameWindow();
}

int ResultOf(int answer) {
    switch (answer) {
    case IDCANCEL: return MsgResultCancel;
    case IDYES: return MsgResultYes;
    case IDNO: return MsgResultNo;
    default: return MsgResultOk;
    }
}

}  // namespace

int ScrMessageBox(std::uint16_t flags, const char* text) {
    // Called before the box opens, since MessageBox does not return until the user has answered.
    if (const MessageListener listener = ScrContext().messageListener) listener(flags, text == nullptr ? "" : text);
    char caption[CaptionSize] = {};
    // For example, 0x010A combines MsgStop, MsgSecondDefault and MsgYesNo: caption "Stop", the
    // hand icon, Yes and No, with No as the default.
    const UINT style = ButtonsOf(flags) | IconAndCaptionOf(flags, caption) |
                       ((flags & MsgSecondDefault) != 0 ? MB_DEFBUTTON2 : 0);
    return ResultOf(MessageBox(MessageOwner(), text == nullptr ? "" : text, caption, style));
}

int ScrMessageBoxIdV(std::uint16_t flags, int stringId, std::va_list arguments) {
    char text[TextSize] = {};
    return ScrMessageBox(flags, ScrFormatStringIdV(text, TextSize, stringId, arguments));
}

int ScrMessageBoxId(std::uint16_t flags, int stringId, ...) {
    std::va_list arguments;
    va_start(arguments, stringId);
    const int result = ScrMessageBoxIdV(flags, stringId, arguments);
    va_end(arguments);
    return result;
}

int ScrMessageBoxFormat(std::uint16_t flags, const char* format, ...) {
    char text[TextSize] = {};
    std::va_list arguments;
    va_start(arguments, format);
    // vsnprintf cuts at the buffer and always terminates.
    if (format != nullptr) std::vsnprintf(text, TextSize, format, arguments);
    va_end(arguments);
    return ScrMessageBox(flags, text);
}

char* ScrFormatStringIdV(char* buffer, int size, int stringId, std::va_list arguments) {
    if (buffer == nullptr || size <= 0) return buffer;
    // The smaller bound wins: size 40 gives 40, size 1000 gives 256.
    const int limit = size < TextSize ? size : TextSize;
    char format[TextSize] = {};
    ScrLoadText(stringId, format, TextSize);
    // ScrLoadText leaves the zeroed format as it was when the string is missing, so an empty first
    // byte is the sign of failure. The replacement text is copied without formatting.
    if (format[0] == '\0') return CopyText(buffer, limit, MissingText);
    std::vsnprintf(buffer, static_cast<std::size_t>(limit), format, arguments);
    return buffer;
}

char* ScrFormatStringId(char* buffer, int size, int stringId, ...) {
    std::va_list arguments;
    va_start(arguments, stringId);
    ScrFormatStringIdV(buffer, size, stringId, arguments);
    va_end(arguments);
    return buffer;
}

char* ScrLoadText(int stringId, char* buffer, int size) {
    if (buffer == nullptr || size <= 0) return buffer;
    if (FindResource(ScrInstance(), stringId, RT_STRING) == nullptr) return buffer;
    LoadString(ScrInstance(), static_cast<UINT>(stringId), buffer, size);
    return buffer;
}
