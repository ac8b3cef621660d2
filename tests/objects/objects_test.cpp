#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../screen/screen_fixture.h"
#include "objects/ComboBoxObject.h"
#include "objects/EditFieldObject.h"
#include "objects/FontObject.h"
#include "objects/ListBoxObject.h"
#include "objects/ScreenObject.h"
#include "objects/StaticTextObject.h"
#include "platform/ctl3d.h"
#include "screen/control_attach.h"
#include "screen/object_api.h"
#include "support/MemoryStream.h"

namespace {

constexpr std::uint32_t EveryScreen = 0x0002;

// The static helpers ask Windows about the control and not the object about itself, so a test can
// tell a stored state from one that has reached the window.
class ObjectTest : public FrameworkTest {
protected:
    // The record has to be added and installed before the screen is loaded by the same id. The
    // result can be null, so callers assert on it before use.
    Screen* Load(const RecordBuilder& record, int id = 2) {
        m_resources.Add("SCRS", id, record);
        m_resources.Install();
        return ScrLoadScreen(id, 0);
    }

    static DWORD StyleOf(const ScreenObject* object) {
        // GetWindowLong returns a signed value; the cast makes the mask tests in the callers work
        // on unsigned bits.
        return static_cast<DWORD>(GetWindowLong(object->WindowHandle(), GWL_STYLE));
    }

    static std::string ClassOf(const ScreenObject* object) {
        char name[32] = {};
        GetClassName(object->WindowHandle(), name, sizeof name);
        return name;
    }

    // The control's rectangle in its screen's client coordinates.
    static RECT PlacementOf(const ScreenObject* object) {
        RECT rect{};
        GetWindowRect(object->WindowHandle(), &rect);
        POINT corners[2] = {{rect.left, rect.top}, {rect.right, rect.bottom}};
        // A null source window stands for the desktop, whose coordinates GetWindowRect uses.
        // Mapping both corners in one call keeps the size along with the position.
        MapWindowPoints(nullptr, object->OwnerScreen().WindowHandle(), corners, 2);
        return RECT{corners[0].x, corners[0].y, corners[1].x, corners[1].y};
    }
};

struct FireLog {
    std::vector<std::vector<ScrWord>> calls;
};
// A handler is a plain function pointer without any context of its own, so its calls have to be
// collected in a global.
FireLog g_fired;

// Puts the object id in front of the four words, giving five entries for each call. The 7 is a
// value a test can recognise when Fire hands it back.
std::int16_t RecordFire(Screen*, std::int16_t id, ScrWord a, ScrWord b, ScrWord c, ScrWord d) {
    g_fired.calls.push_back({static_cast<ScrWord>(id), a, b, c, d});
    return 7;
}

TEST(ScreenGeometry, ConversionsMapFieldByField) {
    // ScrRect is ordered top, left, bottom, right, while RECT begins with left. So {1, 2, 3, 4}
    // has top 1 and left 2; four different numbers make a swapped pair show up.
    const ScrRect rect{1, 2, 3, 4};
    const RECT platform = ToRECT(rect);
    EXPECT_EQ(platform.left, 2);
    EXPECT_EQ(platform.top, 1);
    EXPECT_EQ(platform.right, 4);
    EXPECT_EQ(platform.bottom, 3);
    EXPECT_EQ(ToScrRect(platform), rect);
    // ScrPoint likewise puts the vertical coordinate first: {5, 9} is y 5 and x 9.
    const POINT point = ToPOINT(ScrPoint{5, 9});
    EXPECT_EQ(point.x, 9);
    EXPECT_EQ(point.y, 5);
    EXPECT_EQ(ToScrPoint(point), (ScrPoint{5, 9}));

    ScrRect moved{10, 20, 30, 60};
    // MoveRect sets the corner and does not add an offset, and it takes the horizontal value
    // first: left becomes 5 and top 7, while the height of 20 and the width of 40 are kept.
    MoveRect(moved, 5, 7);
    EXPECT_EQ(moved, (ScrRect{7, 5, 27, 45}));
    // The horizontal inset comes first and may be negative. Here -2 widens the sides from 5 and 45
    // to 3 and 47, while 3 brings top and bottom in from 7 and 27 to 10 and 24.
    InsetRect(moved, -2, 3);
    EXPECT_EQ(moved, (ScrRect{10, 3, 24, 47}));
}

TEST(ResizeModes, EachModeMovesTheSidesItNames) {
    struct Case {
        const char* name;
        int mode;
        bool moves;
        ScrRect expected;
    };
    const ScrRect start{100, 200, 150, 300};
    // The two distances differ so that a mode applying one in the wrong direction fails. Growing
    // shifts the bottom or right side alone; moving shifts both opposite sides and keeps the size.
    const int dy = 20;
    const int dx = 10;
    const Case cases[] = {
        {"Fixed", 0, false, start},
        {"GrowHeight", 1, true, {100, 200, 170, 300}},
        {"MoveDown", 2, true, {120, 200, 170, 300}},
        {"GrowWidth", 3, true, {100, 200, 150, 310}},
        {"GrowBoth", 4, true, {100, 200, 170, 310}},
        {"GrowWidthMoveDown", 5, true, {120, 200, 170, 310}},
        {"MoveRight", 6, true, {100, 210, 150, 310}},
        {"MoveRightGrowHeight", 7, true, {100, 210, 170, 310}},
        {"MoveBoth", 8, true, {120, 210, 170, 310}},
        {"above 8", 9, false, start},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // ResizeRect changes the rectangle in place, so each case starts from a fresh copy. Modes
        // 0 and 9 must return false and leave it as it was.
        ScrRect rect = start;
        EXPECT_EQ(ResizeRect(static_cast<std::uint8_t>(c.mode), dy, dx, rect), c.moves);
        EXPECT_EQ(rect, c.expected);
    }
}

TEST(ObjectTypes, WindowClassComesFromTheTypeCode) {
    // The position in the array is the type code. Codes 2 and 10, like the -1 below, have no
    // window class and give an empty string, not a null pointer.
    const char* expected[] = {"EDIT", "BUTTON", "", "BUTTON", "BUTTON", "LISTBOX", "COMBOBOX", "STATIC", "BUTTON", "BUTTON", ""};
    for (int code = 0; code <= 10; ++code) EXPECT_STREQ(WindowClassOfType(static_cast<std::int16_t>(code)), expected[code]) << code;
    EXPECT_STREQ(WindowClassOfType(-1), "");
}

TEST_F(ObjectTest, ScreenResizeMovesAndGrowsObjectsByTheirModes) {
    RecordBuilder record;
    record.Header5(0, EveryScreen, "Resize", 3, 10, 10, 210, 310);
    // The arguments are type, id, then top, left, bottom and right; the seventh is the font, the
    // eighth the flags, and the one before the caption is the resize mode.
    record.Object(1, 1, 150, 200, 176, 270, 0, 0, 0, 8, "Moves");
    record.Object(8, 2, 10, 10, 140, 290, 0, 0, 0, 4, "Grows");
    record.Object(7, 3, 150, 10, 166, 100, 0, 0, 0, 0, "Stays");
    Screen* screen = Load(record);
    ASSERT_NE(screen, nullptr);
    ScrRect grown = screen->Rect();
    // The addition is done in int, so the sum needs a cast back to the 16-bit field. The screen
    // ends up 20 higher and 10 wider.
    grown.bottom = static_cast<std::int16_t>(grown.bottom + 20);
    grown.right = static_cast<std::int16_t>(grown.right + 10);
    screen->SetClientRect(grown);

    ScrRect rect{};
    ASSERT_TRUE(ScrGetObjectRect(screen, 1, &rect));
    // Mode 8 moves by both distances: top and bottom by 20, left and right by 10.
    EXPECT_EQ(rect, (ScrRect{170, 210, 196, 280}));
    ASSERT_TRUE(ScrGetObjectRect(screen, 2, &rect));
    EXPECT_EQ(rect, (ScrRect{10, 10, 160, 300}));
    ASSERT_TRUE(ScrGetObjectRect(screen, 3, &rect));
    EXPECT_EQ(rect, (ScrRect{150, 10, 166, 100}));
    // The stored rectangle alone would not show that the control followed, so the window's own
    // placement is compared as well, for one moved and one grown object.
    const RECT moved = PlacementOf(ScrFindObject(screen, 1));
    EXPECT_EQ(moved.left, 210);
    EXPECT_EQ(moved.top, 170);
    EXPECT_EQ(moved.right, 280);
    const RECT widened = PlacementOf(ScrFindObject(screen, 2));
    EXPECT_EQ(widened.right, 300);
    EXPECT_EQ(widened.bottom, 160);
}

TEST_F(ObjectTest, FireMarksTheScreenModifiedEvenWithoutAHandler) {
    RecordBuilder record;
    record.Header5(2, EveryScreen, "Fire", 2);
    // An object of type 3 has two more bytes after the common part; the plain button of type 1
    // below has none.
    record.Object(3, 1, 5, 5, 20, 100, 0, ObjMarksModified, 0, 0, "Marks").U8(0).U8(0);
    record.Object(1, 2, 25, 5, 50, 100, 0, 0, 0, 0, "Plain");
    Screen* screen = Load(record);
    ASSERT_NE(screen, nullptr);
    // Without a handler Fire returns 0, yet the flag from the record still marks the screen.
    EXPECT_EQ(ScrFindObject(screen, 1)->Fire(0, 0, 0, 0), 0);
    EXPECT_TRUE(screen->HasFlag(ScreenModified));

    // Clears the mark left by object 1; otherwise the later check could not show that object 2,
    // which lacks the flag, leaves the screen unmodified.
    ScrSetModified(screen, 0);
    g_fired = {};
    ASSERT_TRUE(ScrSetObjectHandler(screen, 2, HandlerActivate, &RecordFire));
    // Fire passes its four words on in order and returns the handler's result, here the 7 from
    // RecordFire.
    EXPECT_EQ(ScrFindObject(screen, 2)->Fire(1, 2, 3, 4), 7);
    ASSERT_EQ(g_fired.calls.size(), 1u);
    EXPECT_EQ(g_fired.calls[0], (std::vector<ScrWord>{2, 1, 2, 3, 4}));
    EXPECT_FALSE(screen->HasFlag(ScreenModified));
    // Other handler kinds are not the activation handler.
    ScrSetObjectHandler(screen, 2, 2, nullptr);
    EXPECT_EQ(ScrFindObject(screen, 2)->ActivationHandler(), &RecordFire);
}

TEST_F(ObjectTest, FunctionsByIdTouchNothingForAMissingObject) {
    Screen* screen = Load(RecordBuilder().Header5(2, EveryScreen, "Empty", 1).Object(7, 1, 5, 5, 20, 100, 0, 0, 0, 0, "Only"));
    ASSERT_NE(screen, nullptr);
    ScrRect rect{1, 2, 3, 4};
    EXPECT_EQ(ScrGetObjectRect(screen, 9, &rect), 0);
    // A failed lookup must leave the caller's rectangle as it was, so callers can set a default
    // beforehand.
    EXPECT_EQ(rect, (ScrRect{1, 2, 3, 4}));
    EXPECT_EQ(ScrSetObjectHandler(screen, 9, HandlerActivate, &RecordFire), 0);
    EXPECT_EQ(ScrEnableObject(screen, 9, 0), 0);
    EXPECT_EQ(ScrShowObject(screen, 9, 0), 0);
    EXPECT_EQ(ScrSetObjectCaption(screen, 9, "x"), 0);
    EXPECT_EQ(ScrInvalidateObject(screen, 9), 0);
    // The result is the mnemonic now in force, so 0 means that there was no object to set it on.
    EXPECT_EQ(ScrSetObjectMnemonic(screen, 1, 'Q'), 'Q');
    EXPECT_EQ(ScrFindObject(screen, 1)->Mnemonic(), 'Q');
    ScrCloseScreen(screen);
    ScrSweepScreens();
    // The pointer now names a screen that has been closed and swept. The functions must answer 0
    // for it as they do for an unknown id.
    EXPECT_EQ(ScrGetObjectRect(screen, 1, &rect), 0);
    EXPECT_EQ(ScrSetObjectMnemonic(screen, 1, 'Z'), 0);
}

TEST_F(ObjectTest, CaptionsReachTheWindowAndSurviveARefusedCopy) {
    Screen* screen = Load(RecordBuilder().Header5(2, EveryScreen, "Caption", 1).Object(7, 1, 5, 5, 20, 100, 0, 0, 0, 0, "Old"));
    ASSERT_NE(screen, nullptr);
    ASSERT_TRUE(ScrSetObjectCaption(screen, 1, "New text"));
    char text[32] = {};
    GetWindowText(ScrFindObject(screen, 1)->WindowHandle(), text, sizeof text);
    EXPECT_STREQ(text, "New text");
    // Makes the allocation for the new caption fail. The old caption can survive this only if it
    // is released after the new copy has been obtained.
    MemSetFaultPlan(MemFaultPlan{1, -1, 0});
    EXPECT_EQ(ScrSetObjectCaption(screen, 1, "Refused"), 0);
    // The fault plan is global state; clearing it here keeps the refusal from reaching later
    // allocations.
    MemClearFaults();
    EXPECT_STREQ(ScrFindObject(screen, 1)->Caption(), "New text");
}

TEST_F(ObjectTest, ControlsAreCreatedWithTheirClassesAndStyles) {
    RecordBuilder record;
    // The last argument is the id of the default button: object 2 gets BS_DEFPUSHBUTTON, while
    // object 1 of the same type stays an ordinary push button.
    record.Header5(2, EveryScreen, "Styles", 9, 10, 10, 410, 410, 2);
    record.Object(1, 1, 5, 5, 30, 80, 0, 0, 0, 0, "Push");
    record.Object(1, 2, 35, 5, 60, 80, 0, 0, 0, 0, "Default");
    record.Object(3, 3, 65, 5, 80, 80, 0, ObjDisabled, 0, 0, "Radio").U8(0).U8(0);
    record.Object(4, 4, 85, 5, 100, 80, 0, ObjHidden, 0, 0, "Check");
    record.Object(7, 5, 105, 5, 120, 80, 0, 0, 0, 0, "Static");
    record.Object(8, 6, 125, 5, 200, 80, 0, 0, 0, 0, "Group");
    record.Object(9, 7, 205, 5, 279, 76, 0, 0, 0, 0, "Untitled").I16(1);
    record.Object(0, 8, 285, 5, 302, 80, 0, FieldReadOnly).U8(1).U8(0).I16(26).U8(0).U8(2).U8(0).U8(0);
    record.Object(5, 9, 305, 5, 395, 200, 0, ListSingleSelect).I16(0).I16(0);
    Screen* screen = Load(record);
    ASSERT_NE(screen, nullptr);
    struct Case {
        int id;
        const char* className;
        DWORD typeMask;
        DWORD type;
    };
    // The button and static types are numbers within a mask, not separate bits, and BS_PUSHBUTTON
    // and SS_LEFT are zero. Hence the styles are masked and compared for equality.
    const Case cases[] = {
        {1, "BUTTON", BS_TYPEMASK, BS_PUSHBUTTON}, {2, "BUTTON", BS_TYPEMASK, BS_DEFPUSHBUTTON},
        {3, "BUTTON", BS_TYPEMASK, BS_RADIOBUTTON}, {4, "BUTTON", BS_TYPEMASK, BS_CHECKBOX},
        {5, "STATIC", SS_TYPEMASK, SS_LEFT},       {6, "BUTTON", BS_TYPEMASK, BS_GROUPBOX},
        {7, "BUTTON", BS_TYPEMASK, BS_OWNERDRAW},  {8, "STATIC", SS_TYPEMASK, SS_RIGHT},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        const ScreenObject* object = ScrFindObject(screen, c.id);
        ASSERT_NE(object->WindowHandle(), nullptr);
        EXPECT_EQ(ClassOf(object), c.className);
        EXPECT_EQ(StyleOf(object) & c.typeMask, c.type);
        EXPECT_NE(StyleOf(object) & WS_CHILD, 0u);
        EXPECT_EQ(GetDlgCtrlID(object->WindowHandle()), c.id);
        // The link must work in both directions: from the object to its window, and from the
        // window back to the same object.
        EXPECT_EQ(ObjectOfWindow(object->WindowHandle()), object);
    }
    // The disabled and hidden flags of the record must already show in the styles of the new
    // windows; object 5, without either flag, is visible.
    EXPECT_NE(StyleOf(ScrFindObject(screen, 3)) & WS_DISABLED, 0u);
    EXPECT_EQ(StyleOf(ScrFindObject(screen, 4)) & WS_VISIBLE, 0u);
    EXPECT_NE(StyleOf(ScrFindObject(screen, 5)) & WS_VISIBLE, 0u);
    // A read-only single-line field becomes a display-only static.
    EXPECT_TRUE(ScrFindObject(screen, 8)->HasFlag(FieldDisplayOnly));

    const ScreenObject* list = ScrFindObject(screen, 9);
    EXPECT_EQ(ClassOf(list), "LISTBOX");
    EXPECT_EQ(StyleOf(list) & (LBS_MULTIPLESEL | LBS_EXTENDEDSEL), 0u);
    EXPECT_NE(StyleOf(list) & (LBS_OWNERDRAWFIXED | LBS_NOINTEGRALHEIGHT), 0u);
    // The list's window lies one unit inside the recorded rectangle on all four sides: 305, 5,
    // 395, 200 becomes 306, 6, 394, 199.
    const RECT inside = PlacementOf(list);
    EXPECT_EQ(inside.left, 6);
    EXPECT_EQ(inside.top, 306);
    EXPECT_EQ(inside.right, 199);
    EXPECT_EQ(inside.bottom, 394);
}

TEST_F(ObjectTest, EditFieldsLimitTheirTextAndStartEmpty) {
    RecordBuilder record;
    record.Header5(2, EveryScreen, "Edit", 2);
    // The 16-bit value 25 is the text limit that the control reports below. The caption is given
    // to show that it does not become the field's text.
    record.Object(0, 1, 5, 5, 22, 100, 0, FieldUpperCase, 0, 0, "ignored").U8(1).U8(0).I16(25).U8(1).U8(0).U8(0).U8(0);
    record.Object(0, 2, 25, 5, 60, 100, 0, FieldMultiLine | ObjDisabled).U8(1).U8(0).I16(100).U8(1).U8(0).U8(0).U8(0);
    Screen* screen = Load(record);
    ASSERT_NE(screen, nullptr);
    const auto* single = static_cast<EditFieldObject*>(ScrFindObject(screen, 1));
    EXPECT_EQ(ClassOf(single), "EDIT");
    EXPECT_EQ(GetWindowTextLength(single->WindowHandle()), 0);
    EXPECT_EQ(SendMessage(single->WindowHandle(), EM_GETLIMITTEXT, 0, 0), 25);
    EXPECT_NE(StyleOf(single) & ES_UPPERCASE, 0u);
    EXPECT_NE(StyleOf(single) & ES_AUTOHSCROLL, 0u);
    // The buffer has to exist as an empty string right after loading, before anything has been
    // typed.
    ASSERT_NE(single->TextBuffer(), nullptr);
    EXPECT_STREQ(single->TextBuffer(), "");
    // A disabled multi-line field is created enabled and read-only.
    const auto* multi = static_cast<EditFieldObject*>(ScrFindObject(screen, 2));
    EXPECT_FALSE(multi->HasFlag(ObjDisabled));
    EXPECT_TRUE(multi->HasFlag(FieldReadOnly));
    EXPECT_NE(StyleOf(multi) & (ES_MULTILINE | ES_WANTRETURN | ES_READONLY), 0u);
    EXPECT_EQ(StyleOf(multi) & WS_DISABLED, 0u);
}

TEST_F(ObjectTest, ComboBoxFillsItsControlFromTheRecord) {
    RecordBuilder record;
    record.Header5(2, EveryScreen, "Combo", 1);
    // The 3 is the number of strings that follow. The empty one in the middle still takes a row,
    // so "Gamma" is at index 2.
    record.Object(6, 1, 5, 5, 30, 150).I16(5).I16(3).Str("Alpha").Str("").Str("Gamma");
    Screen* screen = Load(record);
    ASSERT_NE(screen, nullptr);
    const auto* combo = static_cast<ComboBoxObject*>(ScrFindObject(screen, 1));
    const HWND window = combo->WindowHandle();
    // Once the control exists the strings have moved into it and none are left waiting in the
    // object. The first row starts out selected.
    EXPECT_EQ(combo->PendingCount(), 0);
    ASSERT_EQ(SendMessage(window, CB_GETCOUNT, 0, 0), 3);
    char text[16] = {};
    SendMessage(window, CB_GETLBTEXT, 2, reinterpret_cast<LPARAM>(text));
    EXPECT_STREQ(text, "Gamma");
    EXPECT_EQ(SendMessage(window, CB_GETCURSEL, 0, 0), 0);
}

TEST_F(ObjectTest, FontsAreSentOnlyWhenTheRecordNamesALoadedFont) {
    RecordBuilder font;
    font.Str("MS Sans Serif").U8(1).U8(13);
    m_resources.Add("SCRF", 4, font);
    RecordBuilder record;
    record.Header5(2, EveryScreen, "Fonts", 3);
    // The three texts name font 4, which exists, font 0, and font 9, for which there is no
    // resource.
    record.Object(7, 1, 5, 5, 20, 100, 4, 0, 0, 0, "Bold");
    record.Object(7, 2, 25, 5, 40, 100, 0, 0, 0, 0, "Own");
    record.Object(7, 3, 45, 5, 60, 100, 9, 0, 0, 0, "Missing");
    m_resources.Add("SCRS", 2, record);
    m_resources.Install();
    // Fonts have to be loaded before the screen, because the controls look for theirs while being
    // created. This is why the test adds both resources itself and does not use Load.
    ASSERT_TRUE(LoadFonts());
    Screen* screen = ScrLoadScreen(2, 0);
    ASSERT_NE(screen, nullptr);
    const auto fontOf = [&](int id) {
        return reinterpret_cast<HFONT>(SendMessage(ScrFindObject(screen, id)->WindowHandle(), WM_GETFONT, 0, 0));
    };
    EXPECT_EQ(fontOf(1), FindFont(4)->Font());
    // An unknown font number is treated like 0: neither control is sent a font, so both report the
    // same one, and it is not font 4.
    EXPECT_EQ(fontOf(2), fontOf(3));
    EXPECT_NE(fontOf(2), FindFont(4)->Font());
}

// A static text that takes the focus, and can refuse to give it up.
class FocusableText : public StaticTextObject {
public:
    explicit FocusableText(Screen& screen) : StaticTextObject(screen) {}
    int CanFocus() override { return HasFlag(ObjDisabled) || HasFlag(ObjHidden) ? 0 : 1; }
    int ChangeFocus(int gain) override {
        // A gain of 0 asks the holder to give up the focus; returning 0 vetoes the move before the
        // base class does anything.
        if (gain == 0 && refuseToLeave) return 0;
        return StaticTextObject::ChangeFocus(gain);
    }
    bool refuseToLeave = false;
};

// A screen whose static texts can hold the focus and whose key handler keeps a log. The test reads
// a record into it directly, since ScrLoadScreen would create a screen of its own.
class FocusScreen : public Screen {
public:
    std::unique_ptr<ScreenObject> CreateObject(std::int16_t typeCode) override {
        // Objects are created while the record is read, so this choice is what makes the later
        // casts to FocusableText valid. Other types go to the base class.
        if (typeCode == static_cast<std::int16_t>(ObjectType::StaticText)) return std::make_unique<FocusableText>(*this);
        return Screen::CreateObject(typeCode);
    }
    // Records every key and consumes x in either case.
    int Key(const ScrEvent& event) override {
        keys.push_back(event);
        // A result of 1 reports the key as consumed. Both cases are compared because a character
        // typed with Alt arrives here as a capital.
        return event.character == 'x' || event.character == 'X' ? 1 : 0;
    }
    std::vector<ScrEvent> keys;
};

TEST_F(ObjectTest, DisablingOrHidingTheFocusedObjectDropsTheFocus) {
    RecordBuilder record;
    record.Header5(2, EveryScreen, "Focus", 3);
    record.Object(7, 1, 5, 5, 20, 100, 0, 0, 0, 0, "One");
    record.Object(7, 2, 25, 5, 40, 100, 0, 0, 0, 0, "Two");
    record.Object(7, 3, 45, 5, 60, 100, 0, 0, 0, 0, "Three");
    MemoryBlock block(record.Bytes().data(), static_cast<std::uint32_t>(record.Size()));
    MemoryStream stream(block, MemoryStream::DefaultGrowStep);
    FocusScreen screen;
    ASSERT_TRUE(screen.Read(stream));
    ASSERT_TRUE(screen.Open());
    ShowWindow(screen.WindowHandle(), SW_SHOW);
    auto* one = static_cast<FocusableText*>(screen.ObjectWithId(1));
    auto* two = static_cast<FocusableText*>(screen.ObjectWithId(2));
    auto* three = static_cast<FocusableText*>(screen.ObjectWithId(3));

    ASSERT_TRUE(screen.SetFocusObject(one, SelectNone));
    // The index is a position in the screen's object list, counted from 0, so object id 1 is at 0.
    EXPECT_EQ(screen.FocusIndex(), 0);
    EXPECT_EQ(GetFocus(), one->WindowHandle());
    EXPECT_EQ(one->Enable(0), 1);
    EXPECT_EQ(screen.FocusedObject(), nullptr);
    // The keyboard focus moves to the screen's own window, so keys still arrive there and not at a
    // disabled control. Hiding, further down, has the same effect.
    EXPECT_EQ(GetFocus(), screen.WindowHandle());
    EXPECT_FALSE(screen.SetFocusObject(one, SelectNone));  // disabled objects cannot take it

    ASSERT_TRUE(screen.SetFocusObject(two, SelectNone));
    two->Show(0);
    EXPECT_EQ(screen.FocusedObject(), nullptr);
    EXPECT_EQ(GetFocus(), screen.WindowHandle());

    // A refused move leaves the focus where it was.
    ASSERT_TRUE(screen.SetFocusObject(three, SelectNone));
    three->refuseToLeave = true;
    // Object 2 was hidden above and has to be shown again; otherwise its own CanFocus would refuse
    // the move and the veto of object 3 would go untested.
    two->Show(1);
    EXPECT_FALSE(screen.SetFocusObject(two, SelectNone));
    EXPECT_EQ(screen.FocusedObject(), three);
    EXPECT_EQ(screen.Click(two, ScrEvent{}), 1);  // the click is swallowed
    three->refuseToLeave = false;
    // With the veto gone the click moves the focus, and 0 lets it continue to the control.
    EXPECT_EQ(screen.Click(two, ScrEvent{}), 0);
    EXPECT_EQ(screen.FocusedObject(), two);
}

TEST_F(ObjectTest, ControlInputReachesTheScreenFirst) {
    RecordBuilder record;
    record.Header5(2, EveryScreen, "Input", 2);
    record.Object(7, 1, 5, 5, 20, 100, 0, 0, 0, 0, "One");
    record.Object(7, 2, 25, 5, 40, 100, 0, 0, 0, 0, "Two");
    MemoryBlock block(record.Bytes().data(), static_cast<std::uint32_t>(record.Size()));
    MemoryStream stream(block, MemoryStream::DefaultGrowStep);
    FocusScreen screen;
    ASSERT_TRUE(screen.Read(stream));
    ASSERT_TRUE(screen.Open());
    ShowWindow(screen.WindowHandle(), SW_SHOW);
    auto* one = static_cast<FocusableText*>(screen.ObjectWithId(1));
    auto* two = static_cast<FocusableText*>(screen.ObjectWithId(2));

    // A click on a control moves the focus to it, unless the holder refuses.
    ASSERT_TRUE(screen.SetFocusObject(one, SelectNone));
    one->refuseToLeave = true;
    // The message goes straight to the control's window, so it is the attached procedure that has
    // to ask the screen. The refusal keeps the focus on object 1.
    SendMessage(two->WindowHandle(), WM_LBUTTONDOWN, 0, MAKELPARAM(3, 3));
    EXPECT_EQ(screen.FocusedObject(), one);
    one->refuseToLeave = false;
    SendMessage(two->WindowHandle(), WM_LBUTTONDOWN, 0, MAKELPARAM(3, 3));
    EXPECT_EQ(screen.FocusedObject(), two);

    SendMessage(two->WindowHandle(), WM_CHAR, 'x', 0);
    // The screen did not consume this key, so the message returns 0; the next one is consumed and
    // returns 1. Both are logged as capitals with the Alt modifier.
    EXPECT_EQ(SendMessage(two->WindowHandle(), WM_SYSCHAR, 'q', 0), 0);
    EXPECT_EQ(SendMessage(two->WindowHandle(), WM_SYSCHAR, 'x', 0), 1);
    SendMessage(two->WindowHandle(), WM_KEYDOWN, VK_LEFT, 0);
    SendMessage(two->WindowHandle(), WM_KEYDOWN, VK_RETURN, 0);  // not a screen key
    // The four entries are x, Q, X and the left arrow. Enter is missing because the control does
    // not offer it to the screen.
    ASSERT_EQ(screen.keys.size(), 4u);
    EXPECT_EQ(screen.keys[0].character, 'x');
    EXPECT_EQ(screen.keys[1].character, 'Q');
    EXPECT_EQ(screen.keys[1].modifiers, EvAlt);
    // For an arrow key the character field holds the virtual key code, and arrowKey tells it apart
    // from a typed character with the same number.
    EXPECT_EQ(screen.keys[3].character, VK_LEFT);
    EXPECT_EQ(screen.keys[3].arrowKey, 1);
}

TEST_F(ObjectTest, EnableAndShowMirrorTheRequestInTheFlags) {
    RecordBuilder record;
    record.Header5(2, EveryScreen, "State", 1).Object(1, 1, 5, 5, 30, 80, 0, 0, 0, 0, "Go");
    Screen* screen = Load(record);
    ASSERT_NE(screen, nullptr);
    ScrShowScreen(screen, 1);
    ScreenObject* button = ScrFindObject(screen, 1);
    const HWND window = button->WindowHandle();
    // Paints both windows now, so that an update region found later can only come from the calls
    // under test.
    UpdateWindow(screen->WindowHandle());
    UpdateWindow(window);
    // Enabling an enabled object changes nothing and repaints nothing.
    EXPECT_EQ(button->Enable(1), 0);
    EXPECT_FALSE(GetUpdateRect(window, nullptr, FALSE));
    EXPECT_EQ(button->Enable(0), 1);
    EXPECT_TRUE(button->HasFlag(ObjDisabled));
    EXPECT_FALSE(IsWindowEnabled(window));
    // The control looks different when disabled, so the change must leave it waiting to be
    // repainted.
    EXPECT_TRUE(GetUpdateRect(window, nullptr, FALSE));
    ASSERT_TRUE(ScrShowObject(screen, 1, 0));
    EXPECT_TRUE(button->HasFlag(ObjHidden));
    EXPECT_FALSE(IsWindowVisible(window));
    ASSERT_TRUE(ScrShowObject(screen, 1, 1));
    EXPECT_FALSE(button->HasFlag(ObjHidden));
    EXPECT_TRUE(IsWindowVisible(window));
}

TEST_F(ObjectTest, AttachingRestoresTheProcedureWhenTheWindowIsDestroyed) {
    RecordBuilder record;
    record.Header5(2, EveryScreen, "Attach", 1).Object(7, 1, 5, 5, 20, 100, 0, 0, 0, 0, "Text");
    Screen* screen = Load(record);
    ASSERT_NE(screen, nullptr);
    ScreenObject* text = ScrFindObject(screen, 1);
    const HWND window = text->WindowHandle();
    // The window procedure has been replaced by ours, and the one it replaced is kept with the
    // window so that messages can be passed on to it.
    EXPECT_EQ(GetWindowProc(window), &SCRBUTTONPROC);
    const WNDPROC previous = PreviousProcedureOf(window);
    ASSERT_NE(previous, nullptr);
    // Detaching hands back the kept procedure and also removes the object link and the window
    // property, so nothing stays behind on the window.
    EXPECT_EQ(DetachControl(*text), previous);
    EXPECT_EQ(ObjectOfWindow(window), nullptr);
    EXPECT_FALSE(HasProp(window, ScrPropertyAtom(PropertyAtom::ProcedureLow)));
    // A detached control can be attached again. A second attach without a detach must fail,
    // because the procedure it would keep as the previous one is SCRBUTTONPROC itself.
    ASSERT_TRUE(AttachControl(*text));
    EXPECT_FALSE(AttachControl(*text));  // already attached
    EXPECT_EQ(ObjectOfWindow(window), text);
    EXPECT_EQ(GetWindowProc(window), &SCRBUTTONPROC);
}

TEST_F(ObjectTest, ThreeDimensionalSubclassingFollowsTheFlags) {
    RecordBuilder record;
    record.Header5(2, EveryScreen | Screen3D, "3D", 2);
    record.Object(7, 1, 5, 5, 20, 100, 0, 0, 0, 0, "Static");
    record.Object(9, 2, 25, 5, 99, 76, 0, 0, 0, 0, "Untitled").I16(1);
    ASSERT_TRUE(Ctl3dRegister(nullptr));
    // The library must be registered and the framework flag set before loading, since the 3D look
    // is settled while the screen is created.
    ScrSetFrameworkFlags(FlagCtl3d);
    Screen* screen = Load(record);
    ASSERT_NE(screen, nullptr);
    EXPECT_TRUE(screen->HasFlag(Screen3D));
    // The library's procedure now sits in front of ours on the static only.
    EXPECT_NE(GetWindowProc(ScrFindObject(screen, 1)->WindowHandle()), &SCRBUTTONPROC);
    EXPECT_EQ(GetWindowProc(ScrFindObject(screen, 2)->WindowHandle()), &SCRBUTTONPROC);
    // The screens are closed before the library is unregistered, as its procedure is still in use
    // on the static's window until then.
    ScrCloseAll(0);
    Ctl3dUnregister(nullptr);

    ScrSetFrameworkFlags(0);
    // The same record, loaded under another id with the framework flag off, loses Screen3D
    // although its header asks for it.
    m_resources.Add("SCRS", 3, record);
    m_resources.Install();
    Screen* flat = ScrLoadScreen(3, 0);
    ASSERT_NE(flat, nullptr);
    EXPECT_FALSE(flat->HasFlag(Screen3D));
}

}  // namespace
