// EditFieldObject: a platform edit control holding a typed value (text,
// whole number, date, decimal number or time of day), or a static text
// showing one when it is display-only. It filters keys by kind, commits the
// typed text when the field is left and draws its own frame on the screen.
// Owned by its screen.
#pragma once

#include <cstdint>

#include "objects/FieldKind.h"
#include "objects/ScreenObject.h"

enum FieldBorder : std::uint8_t { BorderNone = 0, BorderNormal = 1, BorderGrey = 2 };

enum FieldAlignment : std::uint8_t { AlignLeft = 0, AlignCenter = 1, AlignRight = 2 };

// The edit field's own object flags.
constexpr std::uint32_t FieldMultiLine = 1u << 16;
constexpr std::uint32_t FieldVScroll = 1u << 17;
constexpr std::uint32_t FieldBlankZero = 1u << 18;
constexpr std::uint32_t FieldUpperCase = 1u << 19;
constexpr std::uint32_t FieldLowerCase = 1u << 20;
constexpr std::uint32_t FieldZeroPad = 1u << 21;
constexpr std::uint32_t FieldReadOnly = 1u << 22;
constexpr std::uint32_t FieldDisplayOnly = 1u << 31;

// Handler kinds of the focus handlers, beside the activation handler.
constexpr int HandlerFocusGain = 16;
constexpr int HandlerFocusLoss = 32;

// Edit menu commands of the frame that a focused field carries out.
constexpr std::uint16_t CommandUndo = 1033;
constexpr std::uint16_t CommandCut = 1034;
constexpr std::uint16_t CommandCopy = 1035;
constexpr std::uint16_t CommandPaste = 1036;
constexpr std::uint16_t CommandClear = 1037;
constexpr std::uint16_t CommandSelectAll = 1038;

// The time value that means "no time".
constexpr std::int32_t NoTime = -1;

enum class CommitReport { Silent, Report };

class EditFieldObject : public ScreenObject {
public:
    explicit EditFieldObject(ObjectHost& screen) : ScreenObject(screen) {}

    ObjectType TypeCode() const override { return ObjectType::EditField; }
    void SetHandler(int kind, ScrHandler handler) override;
    int InitNew(int y, int x) override;
    [[nodiscard]] int Read(ResourceStream& stream) override;
    [[nodiscard]] int Write(ResourceStream& stream) override;
    [[nodiscard]] int CreateControl() override;
    int ChangeFocus(int gain) override;
    int Validate() override;
    int Enable(int enable) override;
    void Show(int show) override;
    int CanFocus() override;
    void PaintOnScreen(HDC dc) override;
    void Invalidate() override;
    void Notify(HWND control, int code) override;
    int FilterKey(int character) override;
    int MenuCommand(std::uint16_t commandId) override;
    int IsMenuCommandEnabled(std::uint16_t commandId) override;

    // Formats the stored value into the control.
    void ShowValue();
    // Turns the control's text into the stored value. A text that does not
    // parse beeps (numbers) or shows its message (dates, times) when asked
    // to report, and stays as typed; 1 or 0.
    [[nodiscard]] int CommitText(CommitReport report);
    // Parses the control's text into the stored value without a message and
    // without touching the text; bad text stores the parser's zero.
    void ReadTextQuietly();
    // Stores a value from data of size bytes (the sizes each kind accepts:
    // whole numbers 1, 2 or 4; dates and times 4; decimal numbers 4 or 8;
    // text a zero-terminated string) and shows it.
    void SetValue(const void* data, int size);
    // Commits silently and copies the value into out; bad text gives size
    // zero bytes.
    void GetValue(void* out, int size);
    // Stores the kind's empty value and shows it.
    void ClearValue();
    // Places the caret or selects the text as the mode says.
    void SelectText(SelectionMode mode);
    void ActivateByMnemonic() override;
    SelectionMode FocusStopSelection() const override { return SelectAll; }
    void SelectForFocus(SelectionMode mode) override { SelectText(mode); }
    // A multi-line field takes the line break itself.
    bool KeepsEnter() const override { return HasFlag(FieldMultiLine); }
    // Stores the border style and repaints the frame.
    void SetBorder(std::uint8_t border);

    bool IsMultiLine() const { return HasFlag(FieldMultiLine); }
    FieldKind Kind() const { return m_kind; }
    std::uint8_t Decimals() const { return m_decimals; }
    std::int16_t MaxLength() const { return m_maxLength; }
    std::uint8_t Border() const { return m_border; }
    std::uint8_t Alignment() const { return m_alignment; }
    std::uint8_t Style() const { return m_style; }
    ScrHandler FocusGainHandler() const { return m_focusGainHandler; }
    ScrHandler FocusLossHandler() const { return m_focusLossHandler; }
    // The stored whole number, date or time; the stored decimal number.
    std::int32_t IntegerValue() const { return m_integer; }
    double NumberValue() const { return m_number; }
    // The text value's buffer (maxLength + 1 bytes) once the control exists.
    const char* TextBuffer() const { return m_text.Get(); }

private:
    void AdjustFlagsForCreation();
    DWORD EditStyle() const;
    int TextCapacity() const;
    // FmtBlankZero and FmtZeroPad from the object flags.
    int FormatFlags() const;
    // The stored value as display text, into out (FormatTextSize bytes).
    void FormatValue(char* out) const;
    // Parses text by kind into the stored value; 1 or 0.
    int ParseValue(const char* text);
    void CopyControlText();
    void ReportBadText() const;
    void DrawSunkenFrame(HDC dc) const;
    // Calls a focus handler; false when it refused or the object is gone.
    bool AskFocusHandler(ScrHandler handler);

    std::int32_t m_integer = 0;
    double m_number = 0.0;
    FieldKind m_kind = FieldKind::Integer;
    std::uint8_t m_decimals = 0;
    std::int16_t m_maxLength = 0;
    std::uint8_t m_border = 0;
    std::uint8_t m_alignment = 0;
    std::uint8_t m_style = 0;
    ScrHandler m_focusGainHandler = nullptr;
    ScrHandler m_focusLossHandler = nullptr;
    OwnedText m_text;
};

// The edit field of an object, or null for any other object.
EditFieldObject* AsEditField(ScreenObject* object);
