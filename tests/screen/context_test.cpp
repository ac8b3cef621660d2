// The framework context: a fresh one sees nothing of the one it covers and
// gives it back whole, and a dropped one deletes what it still holds as
// its own screens would be deleted in it.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>

#include "fresh_context.h"
#include "platform/window.h"
#include "screen/modal.h"
#include "screen/resource_tables.h"
#include "screen/screens.h"
#include "screen_fixture.h"
#include "screen/framework.h"
#include "support/memory.h"

namespace {

constexpr std::uint32_t EveryScreen = 0x0002;
constexpr int MdiScreenId = 10;
constexpr int PopupScreenId = 11;

class FrameworkContextTest : public FrameworkTest {
protected:
    void SetUp() override {
        FrameworkTest::SetUp();
        RecordBuilder mdi;
        mdi.Header5(0, EveryScreen, "Child", 0);
        m_resources.Add("SCRS", MdiScreenId, mdi);
        RecordBuilder popup;
        popup.Header5(2, EveryScreen, "Popup", 0);
        m_resources.Add("SCRS", PopupScreenId, popup);
        m_resources.Install();
    }
};

TEST_F(FrameworkContextTest, AFreshContextSeesNothingOfTheOneItCoversAndGivesItBack) {
    const HWND frame = ScrFrameWindow();
    const HWND client = ScrMdiClient();
    Screen* outer = ScrLoadScreen(PopupScreenId, 4);
    ASSERT_NE(outer, nullptr);
    ScrShowModeless(outer);
    ASSERT_EQ(ScrModalDepth(), 1);
    {
        const FreshContext fresh;
        EXPECT_EQ(ScreenRegistry().Count(), 0);
        EXPECT_EQ(ScrIsScreen(outer), 0);
        EXPECT_EQ(ScrModalDepth(), 0);
        EXPECT_EQ(ModalStack().Count(), 0);
        EXPECT_EQ(ScrFrameWindow(), nullptr);
        EXPECT_EQ(ScrMdiClient(), nullptr);
        EXPECT_EQ(ScrPropertyAtom(PropertyAtom::ObjectLow), 0);
        EXPECT_STREQ(ScrScreenClassName(), "");
        EXPECT_EQ(FontTable().Count(), 0);
        EXPECT_EQ(&ScrContext(), &fresh.Get());
    }
    EXPECT_EQ(ScrIsScreen(outer), 1);
    EXPECT_EQ(ScrModalDepth(), 1);
    EXPECT_EQ(ModalStack().Top(), outer->WindowHandle());
    EXPECT_EQ(ScrFrameWindow(), frame);
    EXPECT_EQ(ScrMdiClient(), client);
    EXPECT_NE(ScrPropertyAtom(PropertyAtom::ObjectLow), 0);
    ScrHideModeless(outer);
}

// A child window is destroyed through the MDI client of its own context,
// which the covered context does not have.
TEST_F(FrameworkContextTest, ADroppedContextDeletesItsScreensInItself) {
    const HWND frame = ScrFrameWindow();
    const HWND client = ScrMdiClient();
    const FreshContext covered;
    const std::int64_t liveBefore = MemLiveBlocks();
    std::optional<FreshContext> dropped;
    dropped.emplace();
    ScrSetFrameWindows(frame, client);
    ScrSetClassNames("LISTXFR");
    Screen* child = ScrLoadScreen(MdiScreenId, 12);
    ASSERT_NE(child, nullptr);
    const HWND window = child->WindowHandle();
    ASSERT_TRUE(IsWindow(window));
    dropped.reset();
    EXPECT_EQ(&ScrContext(), &covered.Get());
    EXPECT_FALSE(IsWindow(window));
    EXPECT_EQ(MemLiveBlocks(), liveBefore);
}

}  // namespace
