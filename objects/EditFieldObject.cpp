/*
 * Holds a typed value behind an edit control and carries it both ways: ShowValue formats the value
 * into the control, CommitText parses the typed text back. Integers, dates and times share
 * m_integer, numbers use m_number, and text lives in m_text, a buffer that exists only after
 * CreateControl. Losing the focus, Validate and GetValue all go through CommitText, but GetValue
 * does so without reporting bad text. A focus-loss handler is asked before that commit, so the
 * value is first refreshed quietly for it. The border lies outside the control and is therefore
 * painted and invalidated on the screen's window.
 */
#include "objects/EditFieldObject.h"

#include <cstring>

#include "format/dates.h"
#include "format/filters.h"
#include "format/flags.h"
#include "format/numbers.h"
#include "format/times.h"
#include "platform/controls.h"
#include "platform/gdi.h"
#include "platform/kernel.h"
#include "platform/window.h"
#include "support/ResourceStream.h"
#include "support/text.h"

namespace {

constexpr int KeyBackspace = 8;

// String resources of the date and time messages.
constexpr int StringBadFullDate = 9;
constexpr int StringBadMonthYear = 10;
constexpr int StringBadHoursMinutes = 11;
constexpr int StringBadHoursMinutesSeconds = 12;

// The frame lies up to 3 pixels outside the control on every side.
constexpr int FrameReach = 3;

// The caller's bytes may be unaligned.
template <typename T>
T ReadAs(const void* data) {
    T value{};
    std::memcpy(&value, data, sizeof value);
    return value;
}

// Writes exactly sizeof(T) bytes, so the type the caller casts to decides how much of the buffer
// is touched.
template <typename T>
void WriteAs(void* out, T value) {
    std::memcpy(out, &value, sizeof value);
}

// These two tests only choose which message ReportBadText shows; parsing gets the style itself.
bool IsMonthYearStyle(int style) { return style == 6 || style == 8; }
bool IsSecondsStyle(int style) { return style >= 3 && style <= 5; }

}  // namespace

EditFieldObject* AsEditField(ScreenObject* object) {
    if (object == nullptr || object->TypeCode() != ObjectType::EditField) return nullptr;
    return static_cast<EditFieldObject*>(object);
}

// The two focus handlers are kept here, every other kind by the base class.
void EditFieldObject::SetHandler(int kind, ScrHandler handler) {
    switch (kind) {
    case HandlerFocusGain: m_focusGainHandler = handler; break;
    case HandlerFocusLoss: m_focusLossHandler = handler; break;
    default: ScreenObject::SetHandler(kind, handler); break;
    }
}

int EditFieldObject::InitNew(int y, int x) {
    ScreenObject::InitNew(y, x);
    ScrRect rect = Rect();
    rect.bottom = static_cast<std::int16_t>(rect.top + 16);
    SetBounds(rect);
    m_kind = FieldKind::Text;
    m_maxLength = 25;
    m_border = BorderNormal;
    m_alignment = AlignLeft;
    return 1;
}

int EditFieldObject::Read(ResourceStream& stream) {
    int ok = ScreenObject::Read(stream);
    std::uint8_t kind = 0;
    ok &= stream.ReadUInt8(kind);
    // The byte is not checked against the known kinds. An unknown one falls to the default
    // branches below: FilterKey then lets only Backspace through, FormatValue gives an empty text
    // and ParseValue accepts anything.
    m_kind = static_cast<FieldKind>(kind);
    ok &= stream.ReadUInt8(m_decimals);
    ok &= stream.ReadInt16(m_maxLength);
    ok &= stream.ReadUInt8(m_border);
    ok &= stream.ReadUInt8(m_alignment);
    // Records before version 2 end without the style and its pad byte.
    if (ScreenVersion() >= 2) {
        std::uint8_t pad = 0;
        ok &= stream.ReadUInt8(m_style);
        ok &= stream.ReadUInt8(pad);
    }
    return ok;
}

// Fields go out in the order Read takes them. The style and its pad byte are always written, as in
// records from version 2 on.
int EditFieldObject::Write(ResourceStream& stream) {
    if (!ScreenObject::Write(stream)) return 0;
    if (!stream.WriteUInt8(static_cast<std::uint8_t>(m_kind)) || !stream.WriteUInt8(m_decimals)) return 0;
    if (!stream.WriteInt16(m_maxLength)) return 0;
    if (!stream.WriteUInt8(m_border) || !stream.WriteUInt8(m_alignment)) return 0;
    if (!stream.WriteUInt8(m_style)) return 0;
    return stream.WriteUInt8(0);
}

// A disabled multi-line field stays scrollable as a read-only one, and a
// read-only single-line field is shown as a static text.
void EditFieldObject::AdjustFlagsForCreation() {
    if (HasFlag(FieldMultiLine) && HasFlag(ObjDisabled)) {
        SetFlag(ObjDisabled, false);
        SetFlag(FieldReadOnly, true);
    }
    // Multi-line fields are left out, so one that was just turned from disabled to read-only keeps
    // its edit control and its scrolling.
    if (HasFlag(FieldReadOnly) && !HasFlag(FieldMultiLine)) SetFlag(FieldDisplayOnly, true);
}

DWORD EditFieldObject::EditStyle() const {
    DWORD style = 0;
    // Right and centred fields get ES_MULTILINE even when FieldMultiLine is off, because early
    // Windows aligned text only in multi-line controls. Any alignment other than left or right
    // counts as centred.
    if (m_alignment == AlignRight) {
        style |= ES_RIGHT | ES_MULTILINE;
    } else if (m_alignment != AlignLeft) {
        style |= ES_CENTER | ES_MULTILINE;
    }
    style |= HasFlag(FieldMultiLine) ? (ES_MULTILINE | ES_WANTRETURN) : ES_AUTOHSCROLL;
    if (HasFlag(FieldVScroll)) style |= ES_AUTOVSCROLL | WS_VSCROLL;
    // Upper case wins when both case flags are set.
    if (HasFlag(FieldUpperCase)) {
        style |= ES_UPPERCASE;
    } else if (HasFlag(FieldLowerCase)) {
        style |= ES_LOWERCASE;
    }
    if (HasFlag(FieldReadOnly)) style |= ES_READONLY;
    return style;
}

// Bytes needed for the text with its terminator: a limit of 25 gives 26. A negative limit counts
// as 0 and leaves room for the terminator alone.
int EditFieldObject::TextCapacity() const { return (m_maxLength < 0 ? 0 : m_maxLength) + 1; }

int EditFieldObject::CreateControl() {
    if (!ScreenObject::CreateControl()) return 0;
    // Must come before EditStyle() and the display-only test, which both read the flags changed
    // here.
    AdjustFlagsForCreation();
    const bool displayOnly = HasFlag(FieldDisplayOnly);
    ControlSpec spec = StandardSpec("EDIT", EditStyle());
    if (displayOnly) {
        spec.className = "STATIC";
        spec.style = m_alignment == AlignLeft ? SS_LEFT : m_alignment == AlignRight ? SS_RIGHT : SS_CENTER;
    }
    // The record's caption is not shown, and an edit control gets its 3D
    // look from the frame the field draws itself.
    spec.text = nullptr;
    spec.subclass3D = displayOnly ? Subclass3D::Standard : Subclass3D::Never;
    if (!CreateWindowed(spec)) return 0;
    // Only text needs a buffer. Until it is allocated, SetValue has nowhere to put a text and
    // drops it.
    if (m_kind == FieldKind::Text) {
        m_text = OwnedText::Allocate(TextCapacity() - 1);
        if (m_text.IsNull()) return 0;
    }
    if (!displayOnly) {
        // The limit binds what the user types or pastes. Text set by the program through
        // SetWindowText is not held to it.
        SendMessage(WindowHandle(), EM_LIMITTEXT, static_cast<WPARAM>(TextCapacity() - 1), 0);
    }
    return 1;
}

bool EditFieldObject::AskFocusHandler(ScrHandler handler) {
    // The id is copied because the handler may destroy this object, and the check after the call
    // needs it.
    const std::int16_t id = Id();
    const Watch watch(*this);
    const std::int16_t answer = handler(OwnerScreen().HandlerScreen(), id, 0, 0, 0, 0);
    // The handler may have closed everything; then nothing here is touched.
    if (!watch.StillHeld(id)) return false;
    return answer != 0;
}

// A result of 0 refuses the change. On gaining, only the handler can refuse; on losing, the
// handler is asked first and then the text must parse.
int EditFieldObject::ChangeFocus(int gain) {
    if (gain != 0) {
        if (m_focusGainHandler != nullptr && !AskFocusHandler(m_focusGainHandler)) return 0;
        return ScreenObject::ChangeFocus(1);
    }
    if (m_focusLossHandler != nullptr) {
        // Lets the handler see what is in the control now instead of the value of the last commit.
        // Text that does not parse raises no message yet.
        ReadTextQuietly();
        if (!AskFocusHandler(m_focusLossHandler)) return 0;
    }
    // Text that does not parse keeps the focus here.
    return CommitText(CommitReport::Report);
}

// Puts the field through the same checks as losing the focus, without moving the focus.
int EditFieldObject::Validate() {
    ReadTextQuietly();
    if (m_focusLossHandler != nullptr && !AskFocusHandler(m_focusLossHandler)) return 0;
    return CommitText(CommitReport::Report);
}

int EditFieldObject::Enable(int enable) {
    const bool enabling = enable != 0;
    const bool multiLine = HasFlag(FieldMultiLine);
    // A multi-line field is disabled by making it read-only, so that it can
    // still be scrolled.
    const bool changes = multiLine ? HasFlag(FieldReadOnly) == enabling : HasFlag(ObjDisabled) == enabling;
    // Without the 3D look a grey border marks a disabled field. Only normal and grey are swapped,
    // so a field with any other border keeps it.
    if (!OwnerScreen().Is3D() && changes) {
        if (enabling && m_border == BorderGrey) {
            m_border = BorderNormal;
        } else if (!enabling && m_border == BorderNormal) {
            m_border = BorderGrey;
        }
        Invalidate();
    }
    if (!multiLine) return ScreenObject::Enable(enable);
    if (changes) {
        // From here on a multi-line field is handled by its read-only flag alone; ObjDisabled is
        // left as it was.
        SetFlag(FieldReadOnly, !enabling);
        if (WindowHandle() != nullptr) SendMessage(WindowHandle(), EM_SETREADONLY, enabling ? 0 : 1, 0);
        Invalidate();
    }
    return HasFlag(ObjDisabled) ? 1 : 0;
}

void EditFieldObject::Show(int show) {
    // The frame around the control goes or comes with it.
    Invalidate();
    ScreenObject::Show(show);
}

// A read-only multi-line field can still take the focus, which lets the user scroll it and copy
// from it.
int EditFieldObject::CanFocus() { return HasFlag(ObjHidden | ObjDisabled | FieldDisplayOnly) ? 0 : 1; }

// The sunken look: a white line next to the control, then dark lines at the
// top and left and light ones at the bottom and right.
void EditFieldObject::DrawSunkenFrame(HDC dc) const {
    const ScrRect& r = Rect();
    // FrameRect draws inside its rectangle and the right edge is exclusive: for a control from 10
    // to 50 the rectangle runs from 9 to 51 and the white lines fall on columns 9 and 50.
    const RECT inner{r.left - 1, r.top - 1, r.right + 1, r.bottom + 1};
    FrameRect(dc, &inner, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    struct Stroke {
        int colorIndex;
        POINT from;
        POINT corner;
        POINT to;
    };
    // Each stroke is an L drawn from one end through the corner to the other end. LineTo leaves
    // out its last pixel, so the ends are given one pixel further: the highlight line aims at top
    // - 4 and its last pixel is at top - 3.
    const Stroke strokes[] = {
        {COLOR_BTNSHADOW, {r.left - 3, r.bottom + 1}, {r.left - 3, r.top - 3}, {r.right + 2, r.top - 3}},
        {COLOR_WINDOWFRAME, {r.left - 2, r.bottom}, {r.left - 2, r.top - 2}, {r.right + 1, r.top - 2}},
        {COLOR_BTNHIGHLIGHT, {r.left - 3, r.bottom + 2}, {r.right + 2, r.bottom + 2}, {r.right + 2, r.top - 4}},
        {COLOR_BTNFACE, {r.left - 2, r.bottom + 1}, {r.right + 1, r.bottom + 1}, {r.right + 1, r.top - 3}},
    };
    POINT previous{};
    // Called for the old position, which is put back at the end because the device context belongs
    // to the caller.
    MoveToEx(dc, 0, 0, &previous);
    for (const Stroke& stroke : strokes) {
        const HPEN pen = OwnerScreen().FrameworkPenOf(stroke.colorIndex);
        // A missing pen costs only its own stroke.
        if (pen == nullptr) continue;
        const ScopedSelect selected(dc, pen);
        MoveToEx(dc, stroke.from.x, stroke.from.y, nullptr);
        LineTo(dc, stroke.corner.x, stroke.corner.y);
        LineTo(dc, stroke.to.x, stroke.to.y);
    }
    MoveToEx(dc, previous.x, previous.y, nullptr);
}

void EditFieldObject::PaintOnScreen(HDC dc) {
    if (HasFlag(ObjHidden) || dc == nullptr) return;
    if (OwnerScreen().Is3D()) {
        // In the 3D look a grey border draws nothing; only the normal one has a frame.
        if (m_border == BorderNormal) DrawSunkenFrame(dc);
        return;
    }
    int brush = -1;
    if (m_border == BorderNormal) brush = BLACK_BRUSH;
    if (m_border == BorderGrey) brush = GRAY_BRUSH;
    if (brush < 0) return;
    const ScrRect& r = Rect();
    // For a control from 10 to 50 this runs from 7 to 53, with lines on columns 7 and 52, which
    // leaves a gap of two pixels on each side.
    const RECT outer{r.left - FrameReach, r.top - FrameReach, r.right + FrameReach, r.bottom + FrameReach};
    FrameRect(dc, &outer, static_cast<HBRUSH>(GetStockObject(brush)));
}

void EditFieldObject::Invalidate() {
    const HWND screenWindow = OwnerScreen().WindowHandle();
    if (screenWindow == nullptr) return;
    const ScrRect& r = Rect();
    // Must cover all that PaintOnScreen draws. The sunken frame reaches from left - 3 to right +
    // 2, and as the right edge is exclusive, a reach of 3 is just enough. Erasing removes a border
    // that is no longer wanted.
    const RECT area{r.left - FrameReach, r.top - FrameReach, r.right + FrameReach, r.bottom + FrameReach};
    InvalidateRect(screenWindow, &area, TRUE);
}

void EditFieldObject::Notify(HWND, int code) {
    // Only a change the user makes counts; ShowValue on an unfocused field
    // changes the text too.
    if (code != EN_CHANGE || WindowHandle() == nullptr || GetFocus() != WindowHandle()) return;
    if (HasFlag(ObjMarksModified)) OwnerScreen().SetModified();
}

// Judges single characters only; text made of allowed characters can still be refused by
// ParseValue on commit. Backspace arrives as a character too and must pass for every kind.
int EditFieldObject::FilterKey(int character) {
    if (character == KeyBackspace) return 1;
    switch (m_kind) {
    case FieldKind::Integer: return IsIntegerChar(character);
    case FieldKind::Text: return 1;
    case FieldKind::Date: return IsDateChar(character, m_style);
    case FieldKind::Number: return IsNumberChar(character, m_style);
    case FieldKind::Time: return IsTimeChar(character, m_style);
    default: return 0;
    }
}

// Returns 1 for any command it knows, even when there is no window to send it to, and 0 for the
// rest.
int EditFieldObject::MenuCommand(std::uint16_t commandId) {
    UINT message = 0;
    WPARAM wParam = 0;
    LPARAM lParam = 0;
    switch (commandId) {
    case CommandUndo: message = EM_UNDO; break;
    case CommandCut: message = WM_CUT; break;
    case CommandCopy: message = WM_COPY; break;
    case CommandPaste: message = WM_PASTE; break;
    case CommandClear: message = WM_CLEAR; break;
    case CommandSelectAll:
        message = EM_SETSEL;
        lParam = -1;
        break;
    default: return 0;
    }
    if (WindowHandle() != nullptr) SendMessage(WindowHandle(), message, wParam, lParam);
    return 1;
}

int EditFieldObject::IsMenuCommandEnabled(std::uint16_t commandId) {
    const HWND window = WindowHandle();
    switch (commandId) {
    case CommandUndo: return window != nullptr && SendMessage(window, EM_CANUNDO, 0, 0) != 0 ? 1 : 0;
    case CommandCut:
    case CommandCopy:
    case CommandClear: {
        if (window == nullptr) return 0;
        // EM_GETSEL packs the start into the low word and the end into the high word. Equal halves
        // are a bare caret: 3 and 7 enable the command, 4 and 4 do not.
        const auto selection = static_cast<std::uintptr_t>(SendMessage(window, EM_GETSEL, 0, 0));
        return LOWORD(selection) != HIWORD(selection) ? 1 : 0;
    }
    case CommandPaste: return IsClipboardFormatAvailable(CF_TEXT) ? 1 : 0;
    case CommandSelectAll: return 1;
    default: return 0;
    }
}

int EditFieldObject::FormatFlags() const {
    return (HasFlag(FieldBlankZero) ? FmtBlankZero : 0) | (HasFlag(FieldZeroPad) ? FmtZeroPad : 0);
}

// The size of out is not passed, so it must hold FormatTextSize bytes, as the buffers of both
// callers do. Text fields and unknown kinds give an empty string.
void EditFieldObject::FormatValue(char* out) const {
    out[0] = '\0';
    switch (m_kind) {
    case FieldKind::Integer: FormatInteger(m_integer, out, FormatFlags(), m_maxLength); break;
    case FieldKind::Date: FormatDate(m_integer, out, m_style, FormatFlags()); break;
    case FieldKind::Number: FormatNumber(m_number, out, m_style, m_decimals, FormatFlags(), m_maxLength); break;
    case FieldKind::Time: FormatTime(m_integer, out, m_style, FormatFlags()); break;
    default: break;
    }
}

// Returns 0 for text the kind's parser refuses. The parsers are handed the members themselves, so
// a successful parse is already stored.
int EditFieldObject::ParseValue(const char* text) {
    switch (m_kind) {
    case FieldKind::Integer: return ParseInteger(text, m_integer);
    case FieldKind::Date: return ParseDate(text, m_style, m_integer);
    case FieldKind::Number: return ParseNumber(text, m_style, m_number);
    case FieldKind::Time: {
        // The time parser takes the spaces out of its text.
        char copy[FormatTextSize] = {};
        CopyText(copy, FormatTextSize, text);
        return ParseTime(copy, m_style, m_integer);
    }
    default: return 1;
    }
}

void EditFieldObject::ShowValue() {
    if (WindowHandle() == nullptr) return;
    if (m_kind == FieldKind::Text) {
        SetWindowText(WindowHandle(), m_text.IsNull() ? "" : m_text.Get());
        return;
    }
    char text[FormatTextSize] = {};
    FormatValue(text);
    SetWindowText(WindowHandle(), text);
}

void EditFieldObject::CopyControlText() {
    if (m_text.IsNull()) return;
    char* buffer = m_text.Data();
    // Clearing the whole buffer first leaves no tail of a longer earlier text, and an empty text
    // when there is no window.
    std::memset(buffer, 0, static_cast<std::size_t>(TextCapacity()));
    if (WindowHandle() != nullptr) GetWindowText(WindowHandle(), buffer, TextCapacity());
}

void EditFieldObject::ReportBadText() const {
    switch (m_kind) {
    case FieldKind::Integer:
    case FieldKind::Number: MessageBeep(0); break;
    case FieldKind::Date:
        OwnerScreen().ShowMessage(IsMonthYearStyle(m_style) ? StringBadMonthYear : StringBadFullDate);
        break;
    case FieldKind::Time:
        OwnerScreen().ShowMessage(IsSecondsStyle(m_style) ? StringBadHoursMinutesSeconds : StringBadHoursMinutes);
        break;
    default: break;
    }
}

// Text fields always succeed. For the other kinds a refused text stays in the control as typed, so
// that the user can correct it.
int EditFieldObject::CommitText(CommitReport report) {
    if (m_kind == FieldKind::Text) {
        CopyControlText();
        return 1;
    }
    char typed[FormatTextSize] = {};
    if (WindowHandle() != nullptr) GetWindowText(WindowHandle(), typed, FormatTextSize);
    if (!ParseValue(typed)) {
        if (report == CommitReport::Report) ReportBadText();
        return 0;
    }
    // Put back the value's own form only when it differs, so typed leading
    // zeros go but an unchanged text is not set again.
    char shown[FormatTextSize] = {};
    FormatValue(shown);
    if (std::strcmp(shown, typed) != 0 && WindowHandle() != nullptr) SetWindowText(WindowHandle(), shown);
    return 1;
}

// Unlike CommitText it neither reports a failure nor rewrites the control's text, so it can run
// before the handler is asked.
void EditFieldObject::ReadTextQuietly() {
    if (m_kind == FieldKind::Text) {
        CopyControlText();
        return;
    }
    char typed[FormatTextSize] = {};
    if (WindowHandle() != nullptr) GetWindowText(WindowHandle(), typed, FormatTextSize);
    static_cast<void>(ParseValue(typed));
}

void EditFieldObject::SetValue(const void* data, int size) {
    if (m_kind == FieldKind::Text) {
        // For text, size is not used: data is read as a string and cut to the field's own
        // capacity.
        if (!m_text.IsNull()) CopyText(m_text.Data(), TextCapacity(), static_cast<const char*>(data));
        ShowValue();
        return;
    }
    // Null data keeps the value and only shows it again. The size picks the type to read, so a
    // size without a case also changes nothing; a single byte 0xFF becomes -1.
    if (data != nullptr) {
        switch (m_kind) {
        case FieldKind::Integer:
            // Smaller numbers are sign-extended: the byte is a number, never a
            // character. NOLINTNEXTLINE(bugprone-signed-char-misuse)
            if (size == 1) m_integer = ReadAs<std::int8_t>(data);
            if (size == 2) m_integer = ReadAs<std::int16_t>(data);
            if (size == 4) m_integer = ReadAs<std::int32_t>(data);
            break;
        case FieldKind::Date:
        case FieldKind::Time:
            // Never more than the caller said it holds.
            if (size >= 4) m_integer = ReadAs<std::int32_t>(data);
            break;
        case FieldKind::Number:
            if (size == 4) m_number = ReadAs<float>(data);
            if (size == 8) m_number = ReadAs<double>(data);
            break;
        default: break;
        }
    }
    ShowValue();
}

// Reads what is in the control now, so it may also replace the shown text with the value's own
// form. Text that does not parse fills out with zeros and raises no message.
void EditFieldObject::GetValue(void* out, int size) {
    if (out == nullptr || size <= 0) return;
    if (!CommitText(CommitReport::Silent)) {
        std::memset(out, 0, static_cast<std::size_t>(size));
        return;
    }
    switch (m_kind) {
    case FieldKind::Integer:
        // A value too large for the caller's size loses its high bytes: 300 read into one byte
        // gives 44. A size without a case leaves out as it was.
        if (size == 1) WriteAs(out, static_cast<std::int8_t>(m_integer));
        if (size == 2) WriteAs(out, static_cast<std::int16_t>(m_integer));
        if (size == 4) WriteAs(out, m_integer);
        break;
    case FieldKind::Text: CopyText(static_cast<char*>(out), size, m_text.Get()); break;
    case FieldKind::Date:
    case FieldKind::Time:
        if (size >= 4) WriteAs(out, m_integer);
        break;
    case FieldKind::Number:
        if (size == 4) WriteAs(out, static_cast<float>(m_number));
        if (size == 8) WriteAs(out, m_number);
        break;
    default: break;
    }
}

void EditFieldObject::ClearValue() {
    switch (m_kind) {
    case FieldKind::Integer:
    case FieldKind::Date: m_integer = 0; break;
    case FieldKind::Number: m_number = 0.0; break;
    // An empty time has its own value, NoTime, where an integer or a date is cleared to 0.
    case FieldKind::Time: m_integer = NoTime; break;
    case FieldKind::Text:
        if (!m_text.IsNull()) std::memset(m_text.Data(), 0, static_cast<std::size_t>(TextCapacity()));
        break;
    default: break;
    }
    ShowValue();
}

void EditFieldObject::SelectText(SelectionMode mode) {
    if (WindowHandle() == nullptr) return;
    switch (mode) {
    case CaretToStart: SendMessage(WindowHandle(), EM_SETSEL, 0, 0); break;
    // m_maxLength has 16 bits, so 32767 is at or past the end of any text within the limit, and
    // the control stops at the last character.
    case CaretToEnd: SendMessage(WindowHandle(), EM_SETSEL, 32767, 32767); break;
    case SelectAll: SendMessage(WindowHandle(), EM_SETSEL, 0, -1); break;
    case SelectNone: break;
    }
}

void EditFieldObject::SetBorder(std::uint8_t border) {
    m_border = border;
    Invalidate();
}

// Selects the whole text, so that typing replaces it.
void EditFieldObject::ActivateByMnemonic() { static_cast<void>(OwnerScreen().SetFocusObject(this, SelectAll)); }
