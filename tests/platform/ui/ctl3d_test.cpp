/*
 * Checks the Ctl3d calls for registration, control colours and subclassing. Registration comes
 * first: while it is refused or absent the other calls fail. Once it holds, a button gets a
 * face-coloured brush and a subclassed field gets a sunken frame painted on its parent.
 */
#include "fixture.h"
#include "platform/ctl3d.h"
#include "platform/kernel.h"

namespace {

class Ctl3dTest : public UiTest {
protected:
    // Registration and refusal outlast a test, and a failed ASSERT skips the rest of its body, so
    // both are reset here before the base class cleans up.
    void TearDown() override {
        Ctl3dUnregister(nullptr);
        Ctl3dRefuseRegistration(FALSE);
        UiTest::TearDown();
    }
};

TEST_F(Ctl3dTest, PlatformReportsThreeDimensionalControls) {
    // 3.90 or later: the framework then leaves the 3D look to our controls.
    const DWORD version = GetVersion();
    // The low word holds the major version in its low byte and the minor in its high byte. For
    // example, 0x5F03 reads as 3.95.
    const int major = LOWORD(version) & 0xFF;
    const int minor = LOWORD(version) >> 8;
    EXPECT_TRUE(major > 3 || (major == 3 && minor >= 90)) << major << "." << minor;
}

TEST_F(Ctl3dTest, RegistrationMayFailAndThenNothingWorks) {
    Ctl3dRefuseRegistration(TRUE);
    EXPECT_FALSE(Ctl3dRegister(nullptr));
    EXPECT_FALSE(Ctl3dIsRegistered());
    HWND button = Child("BUTTON", "Go", BS_PUSHBUTTON, 10, 10, 60, 20, 1);
    HDC dc = GetDC(button);
    EXPECT_EQ(Ctl3dCtlColorEx(WM_CTLCOLOR, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(button)), nullptr);
    ReleaseDC(button, dc);
    EXPECT_FALSE(Ctl3dSubclassCtl(button));
    EXPECT_FALSE(Ctl3dColorChange());
    EXPECT_FALSE(Ctl3dUnregister(nullptr));
    // Once the refusal is lifted the same calls succeed, so an earlier failure leaves nothing
    // behind.
    Ctl3dRefuseRegistration(FALSE);
    EXPECT_TRUE(Ctl3dRegister(nullptr));
    EXPECT_TRUE(Ctl3dIsRegistered());
    EXPECT_TRUE(Ctl3dUnregister(nullptr));
    EXPECT_FALSE(Ctl3dIsRegistered());
}

TEST_F(Ctl3dTest, ControlColoursAreButtonFaceForButtonsAndStatics) {
    ASSERT_TRUE(Ctl3dRegister(nullptr));
    HWND button = Child("BUTTON", "Box", BS_CHECKBOX, 10, 10, 100, 20, 1);
    HWND edit = Child("EDIT", "", 0, 10, 40, 100, 20, 2);
    HDC dc = GetDC(button);
    // An unlikely colour is set first, so the check below passes just when the call itself changed
    // it.
    SetBkColor(dc, RGB(1, 2, 3));
    HBRUSH brush = Ctl3dCtlColorEx(WM_CTLCOLOR, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(button));
    ASSERT_NE(brush, nullptr);
    EXPECT_EQ(GetBkColor(dc), GetSysColor(COLOR_BTNFACE));
    LOGBRUSH described{};
    ASSERT_GT(GetObject(brush, sizeof described, &described), 0);
    EXPECT_EQ(described.lbColor, GetSysColor(COLOR_BTNFACE));
    // A field gets no brush, which leaves its colours to the caller.
    EXPECT_EQ(Ctl3dCtlColorEx(WM_CTLCOLOR, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(edit)), nullptr);
    ReleaseDC(button, dc);
    // A colour change gives a brush of the new face colour.
    const int index = COLOR_BTNFACE;
    const COLORREF grey = RGB(200, 200, 200);
    SetSysColors(1, &index, &grey);
    EXPECT_TRUE(Ctl3dColorChange());
    dc = GetDC(button);
    // The brush is requested again after the change, because the handle from before stood for the
    // old face colour.
    brush = Ctl3dCtlColorEx(WM_CTLCOLOR, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(button));
    ASSERT_GT(GetObject(brush, sizeof described, &described), 0);
    EXPECT_EQ(described.lbColor, grey);
    ReleaseDC(button, dc);
}

TEST_F(Ctl3dTest, SubclassedFieldIsFramedSunkenAndStillWorks) {
    ASSERT_TRUE(Ctl3dRegister(nullptr));
    HWND edit = Child("EDIT", "", ES_AUTOHSCROLL, 40, 40, 120, 20, 2);
    ASSERT_TRUE(Ctl3dSubclassCtl(edit));
    // Subclassing a control a second time also reports success.
    EXPECT_TRUE(Ctl3dSubclassCtl(edit));
    UpdateWindow(m_parent);
    Pump();
    // The field covers 40 to 159 across and 40 to 59 down. The frame lies two pixels deep outside
    // it, so it is read from the parent: 38 is the outer line, 39 the inner one, and (161, 61) the
    // outer corner at the lower right.
    EXPECT_EQ(ClientPixel(m_parent, 38, 38), Pixel(GetSysColor(COLOR_BTNSHADOW)));
    EXPECT_EQ(ClientPixel(m_parent, 39, 39), Pixel(GetSysColor(COLOR_WINDOWFRAME)));
    EXPECT_EQ(ClientPixel(m_parent, 161, 61), Pixel(GetSysColor(COLOR_BTNHIGHLIGHT)));
    SetFocus(edit);
    ScriptType("ok");
    Pump();
    EXPECT_EQ(Text(edit), "ok");
    // TearDown unregisters before the base class cleans up, so the subclassed field is removed
    // while registration still holds.
    DestroyWindow(edit);
}

}  // namespace
