// Reads every embedded SCRS, SCRF and SCRB record back with the framework's
// own readers and checks it against the screen, font and picture tables.
#ifdef LISTXFR_HAVE_EMBEDDED_RESOURCES

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "objects/EditFieldObject.h"
#include "objects/FontObject.h"
#include "objects/PictureButtonObject.h"
#include "objects/PictureObject.h"
#include "objects/RadioButtonObject.h"
#include "objects/ScreenObject.h"
#include "platform/gdi.h"
#include "platform/kernel.h"
#include "resources/embedded.h"
#include "screen/Screen.h"
#include "screen/frame.h"
#include "screen_fixture.h"
#include "support/MemoryStream.h"
#include "support/memory.h"

namespace {

// A null kind belongs to an entry of a numeric type and must be ruled out before the comparison,
// which ignores case.
bool IsKind(const ResourceEntry& entry, const char* kind) {
    return entry.kind != nullptr && strcasecmp(entry.kind, kind) == 0;
}

// Searches the table from the front and returns a pointer to the entry itself, so the first match
// wins and a missing record gives null.
const ResourceEntry* FindEntry(const char* kind, int id) {
    int count = 0;
    const ResourceEntry* entries = ListxfrResources(&count);
    for (int i = 0; i < count; ++i) {
        if (IsKind(entries[i], kind) && entries[i].id == id) return &entries[i];
    }
    return nullptr;
}

// Ids come back in table order, not sorted. The tests compare them with fixed lists, so moving
// records within the table makes those tests fail even when nothing is missing.
std::vector<int> IdsOfKind(const char* kind) {
    int count = 0;
    const ResourceEntry* entries = ListxfrResources(&count);
    std::vector<int> ids;
    for (int i = 0; i < count; ++i) {
        if (IsKind(entries[i], kind)) ids.push_back(entries[i].id);
    }
    return ids;
}

// Reads one record with reader and checks that it ends where its bytes do.
template <typename Reader>
void ReadRecord(const char* kind, int id, Reader&& reader) {
    // A failed assertion here returns from this helper alone, so the calling test goes on with its
    // comparisons. The final position must equal the entry's size, which also catches a reader
    // that reports success but leaves the last bytes unread.
    const ResourceEntry* entry = FindEntry(kind, id);
    ASSERT_NE(entry, nullptr) << kind << " " << id;
    MemoryBlock block(entry->data, entry->size);
    MemoryStream stream(block, MemoryStream::DefaultGrowStep);
    ASSERT_TRUE(reader(stream));
    EXPECT_EQ(stream.Tell(), static_cast<int>(entry->size)) << "record ends early";
}

constexpr int None = -1;

// One object row: detail is the picture id, the edit field's maximum length
// or the radio button's group.
struct ObjectRow {
    int id;
    ObjectType type;
    ScrRect rect;
    int font;
    std::uint32_t flags;
    int mnemonic;
    const char* caption;  // null: empty; "*Talvero": must contain the word
    // Compared for picture buttons, radio buttons and edit fields; for the other types it is not
    // looked at.
    int detail = None;
    FieldKind fieldKind = FieldKind::Integer;
    // None leaves the border unchecked, as in the two edit fields of the Printing screen.
    int border = None;
};

struct ScreenRow {
    int id;
    const char* title;
    ScrRect rect;
    // In each row below, the limits are the height and width of rect, given twice: for screen 128,
    // 412 - 49 = 363 and 573 - 67 = 506.
    ScrRect limits;
    int kind;
    // One above the highest object id on the screen in each row: 20 for ids 1 to 19.
    int nextId;
    // -1 here or in the next field means that the screen has no such button, as on screen 128.
    int defaultId;
    int cancelId;
    std::uint32_t flags;
    // Must be in the order of the record, not of the ids, because objects are matched by index.
    std::vector<ObjectRow> objects;
};

constexpr ObjectType Edit = ObjectType::EditField;
constexpr ObjectType Push = ObjectType::PushButton;
constexpr ObjectType Radio = ObjectType::RadioButton;
constexpr ObjectType Static = ObjectType::StaticText;
constexpr ObjectType Check = ObjectType::CheckBox;
constexpr ObjectType Group = ObjectType::GroupBox;
constexpr ObjectType Picture = ObjectType::PictureButton;

// The caption "Untitled" is stored in the record of the picture buttons, so it is expected even
// though the picture is given by id.
ObjectRow PictureRow(int id, ScrRect rect, int picture) {
    return {id, Picture, rect, 0, 0, 0, "Untitled", picture};
}

ObjectRow Dot(int id, int top, int left) {
    // The casts are needed because brace initialisation refuses to narrow an int to the 16-bit
    // coordinates. A dot is 10 by 10 pixels; Dot(3, 53, 31) covers 53 to 63 down and 31 to 41
    // across.
    return {id, Static, {static_cast<std::int16_t>(top), static_cast<std::int16_t>(left),
                         static_cast<std::int16_t>(top + 10), static_cast<std::int16_t>(left + 10)},
            0, 0, 0, nullptr};
}

// One row for each SCRS record, with rectangles as top, left, bottom, right. The loading tests
// further down also use it to know which screens to load and how many objects a whole one has, so
// a new screen or object is entered here once.
std::vector<ScreenRow> ExpectedScreens() {
    std::vector<ScreenRow> screens;
    screens.push_back({128, "Talvero Conversion Utility", {49, 67, 412, 573}, {363, 506, 363, 506}, 3, 20, -1, -1, 0x00E6, {
        {8, Static, {40, 28, 96, 469}, 5, 0, 0, "Talvero/QuickBooks"},
        {9, Static, {96, 137, 133, 372}, 6, 0, 0, "Conversion Utility"},
        {1, Push, {322, 421, 348, 491}, 4, 0, 'Q', "&Quit"},
        {10, Static, {164, 85, 181, 421}, 3, 0, 0, "Once you have exported your QuickBooks  lists, Click the"},
        {11, Static, {181, 103, 198, 402}, 3, 0, 0, "button corresponding to the file you wish to convert."},
        {12, Group, {15, 15, 150, 491}, 3, 0, 0, "Welcome to"},
        {13, Group, {145, 15, 219, 491}, 0, 0, 0, nullptr},
        {14, Static, {47, 168, 60, 178}, 4, 0, 0, "\xAE"},
        {15, Static, {47, 420, 64, 430}, 4, 0, 0, "\xAE"},
        {16, Static, {158, 328, 170, 336}, 1, 0, 0, "\xAE"},
        PictureRow(2, {225, 15, 299, 86}, 1),
        {17, Edit, {-122, 10, -106, 80}, 0, 0, 0, nullptr, 25, FieldKind::Text, BorderNormal},
        PictureRow(7, {225, 420, 299, 491}, 2),
        PictureRow(6, {225, 339, 299, 410}, 3),
        PictureRow(5, {225, 258, 299, 329}, 4),
        PictureRow(4, {225, 177, 299, 248}, 5),
        PictureRow(3, {225, 96, 299, 167}, 6),
        {18, Static, {333, 15, 347, 250}, 1, 0, 0, "*Talvero"},
        {19, Static, {348, 15, 362, 253}, 1, 0, 0, "*QuickBooks"},
    }});
    screens.push_back({129, "Conversion Utility", {78, 182, 481, 618}, {403, 436, 403, 436}, 3, 11, 8, 7, 0x00E6, {
        {1, Static, {15, 15, 32, 421}, 4, 0, 0, "The job-tracking feature in Talvero is organized differently"},
        {2, Static, {37, 15, 54, 414}, 4, 0, 0, "than in QuickBooks.  In Talvero, a job is a separate entity"},
        {3, Static, {59, 15, 76, 392}, 4, 0, 0, "with an option to link to a customer.  In QuickBooks you"},
        {4, Static, {81, 15, 98, 400}, 4, 0, 0, "have to create a customer card before you create a job."},
        {5, Static, {150, 15, 167, 406}, 4, 0, 0, "As a part of this utility, you may choose whether to create"},
        {6, Static, {172, 15, 189, 383}, 4, 0, 0, "cards for jobs or not.  We recommend that you do not."},
        {7, Push, {362, 15, 388, 85}, 4, 0, 'C', "&Cancel"},
        {8, Push, {362, 351, 388, 421}, 4, 0, 'O', "&OK"},
        {9, Radio, {230, 105, 246, 330}, 4, ObjMarksModified, 0, "Do Not Create Cards for Jobs.", 0},
        {10, Radio, {255, 105, 271, 285}, 4, 0, 0, "Create Cards for Jobs.", 0},
    }});
    // Together these bits are 0x00040004, the value that the record of edit 7 holds.
    const std::uint32_t accountFlags = ObjMarksModified | FieldBlankZero;
    screens.push_back({130, "Item Accounts", {93, 203, 493, 643}, {400, 440, 400, 440}, 3, 16, 14, 13, 0x00E6, {
        {1, Static, {15, 15, 32, 424}, 4, 0, 0, "This utility will convert only inventory, part, and service item"},
        {2, Static, {37, 15, 54, 58}, 4, 0, 0, "types."},
        {3, Static, {86, 15, 103, 384}, 4, 0, 0, "Talvero needs to know the account numbers used for"},
        {4, Static, {108, 15, 125, 391}, 4, 0, 0, "tracking items.  You may choose to accept the defaults"},
        {5, Static, {130, 15, 147, 397}, 4, 0, 0, "below, or if you know your account numbers in Talvero,"},
        {6, Static, {152, 15, 169, 234}, 4, 0, 0, "you may change these defaults."},
        {7, Edit, {200, 290, 217, 322}, 3, accountFlags, 0, nullptr, 4, FieldKind::Integer, BorderNormal},
        {8, Edit, {227, 290, 244, 322}, 3, accountFlags, 0, nullptr, 4, FieldKind::Integer, BorderNormal},
        {9, Edit, {254, 290, 271, 322}, 3, accountFlags, 0, nullptr, 4, FieldKind::Integer, BorderNormal},
        {10, Static, {200, 41, 217, 283}, 4, 0, 0, "Asset Account for Item Inventory: 1-"},
        {11, Static, {227, 21, 244, 283}, 4, 0, 0, "Income Account for Tracking Sales: 4-"},
        {12, Static, {254, 110, 271, 283}, 4, 0, 0, "Cost of Sales Account: 5-"},
        {13, Push, {359, 15, 385, 85}, 4, 0, 'C', "&Cancel"},
        {14, Push, {359, 355, 385, 425}, 4, 0, 'O', "&OK"},
        {15, Check, {290, 41, 306, 425}, 4, 0, 'U', "&Use each item's own accounts from the export"},
    }});
    const std::uint32_t displayFlags = FieldReadOnly | FieldDisplayOnly;
    ScreenRow wait{7, "Wait Unknown", {229, 292, 352, 508}, {123, 216, 123, 216}, 2, 15, 14, 14, 0x0062, {
        {1, Edit, {15, 15, 32, 198}, 0, displayFlags, 0, nullptr, 26, FieldKind::Text, BorderNone}}};
    // The twelve dots take ids 2 to 13 and start 16 pixels apart, from 15 to 191, which leaves six
    // pixels between neighbours. They must be in before the row is pushed, since push_back copies
    // it.
    for (int dot = 0; dot < 12; ++dot) wait.objects.push_back(Dot(2 + dot, 53, 15 + 16 * dot));
    wait.objects.push_back({14, Push, {82, 73, 108, 143}, 0, 0, 0, "Stop"});
    screens.push_back(wait);
    screens.push_back({6, "Wait Known", {299, 404, 422, 620}, {123, 216, 123, 216}, 2, 4, 3, 3, 0x0062, {
        {1, Edit, {15, 15, 32, 198}, 0, displayFlags, 0, nullptr, 256, FieldKind::Text, BorderNone},
        {2, Edit, {50, 15, 67, 198}, 0, displayFlags, 0, nullptr, 26, FieldKind::Text, BorderNone},
        {3, Push, {82, 73, 108, 143}, 0, 0, 'S', "&Stop"},
    }});
    screens.push_back({5, "Error", {213, 225, 368, 575}, {155, 350, 155, 350}, 2, 8, 7, 6, 0x0062, {
        {1, Static, {15, 15, 31, 340}, 0, 0, 0, "This is a debugging version of the application."},
        {2, Group, {40, 15, 140, 125}, 0, 0, 0, "Select"},
        {3, Radio, {65, 25, 85, 113}, 0, 0, 0, "Debugger", 0},
        {4, Radio, {90, 25, 106, 95}, 0, 0, 0, "Screen", 0},
        {5, Radio, {110, 25, 130, 71}, 0, 0, 0, "File", 0},
        {6, Push, {115, 140, 139, 220}, 0, 0, 0, "Quit"},
        {7, Push, {115, 235, 139, 315}, 0, 0, 0, "Continue"},
    }});
    ScreenRow printing{2, "Printing", {247, 257, 335, 544}, {88, 287, 88, 287}, 3, 13, 1, 1, 0x0066, {
        {1, Push, {47, 202, 73, 272}, 0, 0, 0, "Stop"},
        {2, Edit, {15, 15, 32, 191}, 0, ObjDisabled, 0, nullptr, 25, FieldKind::Text},
        {3, Static, {15, 202, 32, 241}, 0, 0, 0, "Page:"},
        {4, Edit, {15, 247, 32, 275}, 0, ObjDisabled, 0, nullptr, 3, FieldKind::Integer}}};
    // Eight dots with ids 5 to 12, after the four objects above; the last one starts at 15 + 16 *
    // 7 = 127.
    for (int dot = 0; dot < 8; ++dot) printing.objects.push_back(Dot(5 + dot, 60, 15 + 16 * dot));
    screens.push_back(printing);
    return screens;
}

// A null expectation demands a null caption, not an empty string. A leading star asks only for the
// word after it, so "*QuickBooks" accepts any caption that contains QuickBooks; other captions
// must match to the letter, ampersand included.
void ExpectCaption(const ScreenObject& object, const char* expected) {
    if (expected == nullptr) {
        EXPECT_EQ(object.Caption(), nullptr);
    } else if (expected[0] == '*') {
        ASSERT_NE(object.Caption(), nullptr);
        EXPECT_NE(std::string(object.Caption()).find(expected + 1), std::string::npos) << object.Caption();
    } else {
        ASSERT_NE(object.Caption(), nullptr);
        EXPECT_STREQ(object.Caption(), expected);
    }
}

void ExpectObject(const ScreenObject& object, const ObjectRow& row) {
    SCOPED_TRACE("object " + std::to_string(row.id));
    EXPECT_EQ(object.Id(), row.id);
    EXPECT_EQ(object.TypeCode(), row.type);
    EXPECT_EQ(object.Rect(), row.rect);
    EXPECT_EQ(object.FontId(), row.font);
    EXPECT_EQ(object.Flags(), row.flags);
    EXPECT_EQ(object.Mnemonic(), row.mnemonic);
    // No row lists a resize mode, because the same value, 0, is expected of every object.
    EXPECT_EQ(object.ResizeModeCode(), 0);
    ExpectCaption(object, row.caption);
    switch (row.type) {
    case ObjectType::PictureButton:
        EXPECT_EQ(static_cast<const PictureButtonObject&>(object).PictureId(), row.detail);
        break;
    case ObjectType::RadioButton:
        EXPECT_EQ(static_cast<const RadioButtonObject&>(object).Group(), row.detail);
        break;
    case ObjectType::EditField: {
        const auto& field = static_cast<const EditFieldObject&>(object);
        EXPECT_EQ(field.MaxLength(), row.detail);
        EXPECT_EQ(field.Kind(), row.fieldKind);
        if (row.border != None) {
            EXPECT_EQ(field.Border(), row.border);
        }
        break;
    }
    default: break;
    }
}

TEST(EmbeddedResources, TheSevenScreensMatchTheirTables) {
    // The id list catches records that the table of screens does not know; the loop then finds
    // each record by id, so the two orders may differ.
    EXPECT_EQ(IdsOfKind("SCRS"), (std::vector<int>{2, 5, 6, 7, 128, 129, 130}));
    for (const ScreenRow& row : ExpectedScreens()) {
        SCOPED_TRACE("screen " + std::to_string(row.id));
        Screen screen;
        ReadRecord("SCRS", row.id, [&](ResourceStream& stream) { return screen.Read(stream); });
        EXPECT_EQ(screen.Version(), 5);
        EXPECT_STREQ(screen.Title(), row.title);
        EXPECT_EQ(screen.Rect(), row.rect);
        EXPECT_EQ(screen.Limits(), row.limits);
        EXPECT_EQ(screen.Kind(), row.kind);
        EXPECT_EQ(screen.NextObjectId(), row.nextId);
        EXPECT_EQ(screen.DefaultButtonId(), row.defaultId);
        EXPECT_EQ(screen.CancelButtonId(), row.cancelId);
        EXPECT_EQ(screen.Flags(), row.flags);
        // An assertion, since the loop asks the screen for as many objects as the table lists.
        ASSERT_EQ(screen.ObjectCount(), static_cast<int>(row.objects.size()));
        for (std::size_t i = 0; i < row.objects.size(); ++i) {
            ExpectObject(*screen.ObjectAt(static_cast<std::int16_t>(i)), row.objects[i]);
        }
    }
}

TEST(EmbeddedResources, FontsMatchTheirTable) {
    struct FontRow {
        int id;
        const char* face;
        int style;
        int height;
    };
    const FontRow fonts[] = {{1, "MS Sans Serif", 0, 11}, {2, "MS Sans Serif", 1, 11}, {3, "MS Sans Serif", 0, 13},
                             {4, "MS Sans Serif", 1, 13}, {5, "Times New Roman", 0, 48}, {6, "Times New Roman", 0, 32}};
    EXPECT_EQ(IdsOfKind("SCRF"), (std::vector<int>{1, 2, 3, 4, 5, 6}));
    for (const FontRow& row : fonts) {
        SCOPED_TRACE("font " + std::to_string(row.id));
        FontObject font;
        ReadRecord("SCRF", row.id, [&](ResourceStream& stream) { return font.Read(stream); });
        EXPECT_STREQ(font.Face(), row.face);
        EXPECT_EQ(font.Style(), row.style);
        EXPECT_EQ(font.Size(), row.height);
    }
}

TEST(EmbeddedResources, PicturesMatchTheirTable) {
    struct PictureRow {
        int id;
        const char* name;
        const char* fileName;
    };
    const PictureRow pictures[] = {{1, "Accounts", "account.bmp"},    {2, "Items", "items.bmp"},
                                   {3, "Other Names", "othname.bmp"}, {4, "Employees", "employee.bmp"},
                                   {5, "Vendors", "vendor.bmp"},      {6, "Customers", "customer.bmp"}};
    EXPECT_EQ(IdsOfKind("SCRB"), (std::vector<int>{1, 2, 3, 4, 5, 6}));
    for (const PictureRow& row : pictures) {
        SCOPED_TRACE("picture " + std::to_string(row.id));
        PictureObject picture;
        ReadRecord("SCRB", row.id, [&](ResourceStream& stream) { return picture.Read(stream); });
        EXPECT_STREQ(picture.Name(), row.name);
        EXPECT_STREQ(picture.FileName(), row.fileName);
    }
}

// Writing what was read gives the embedded bytes back.
template <typename Record>
void ExpectWrittenBack(const char* kind, int id) {
    // Reads the record into an object, writes that object to an empty block and compares the two
    // byte for byte, so a field that is read but not written, or a pad byte with another value,
    // shows up even if the reader would accept both.
    SCOPED_TRACE(std::string(kind) + " " + std::to_string(id));
    const ResourceEntry* entry = FindEntry(kind, id);
    ASSERT_NE(entry, nullptr);
    MemoryBlock source(entry->data, entry->size);
    MemoryStream reader(source, MemoryStream::DefaultGrowStep);
    Record record;
    ASSERT_TRUE(record.Read(reader));
    MemoryBlock target;
    MemoryStream writer(target, MemoryStream::DefaultGrowStep);
    ASSERT_TRUE(record.Write(writer));
    // Sizes must agree first: the buffer has entry->size bytes, and the read below fills it with
    // writer.Size() of them.
    ASSERT_EQ(writer.Size(), static_cast<int>(entry->size));
    std::vector<unsigned char> written(entry->size);
    // Writing left the position at the end, and ReadBytes starts from the current one.
    writer.Seek(0);
    ASSERT_TRUE(writer.ReadBytes(written.data(), writer.Size()));
    EXPECT_EQ(written, std::vector<unsigned char>(entry->data, entry->data + entry->size));
}

TEST(EmbeddedResources, WritingEveryRecordReproducesItsBytes) {
    for (int id : IdsOfKind("SCRS")) ExpectWrittenBack<Screen>("SCRS", id);
    for (int id : IdsOfKind("SCRF")) ExpectWrittenBack<FontObject>("SCRF", id);
    for (int id : IdsOfKind("SCRB")) ExpectWrittenBack<PictureObject>("SCRB", id);
}

TEST(EmbeddedResources, EveryTruncatedScreenRecordFailsToRead) {
    for (int id : IdsOfKind("SCRS")) {
        SCOPED_TRACE("screen " + std::to_string(id));
        const ResourceEntry* entry = FindEntry("SCRS", id);
        // Length 0 is included and the full size left out, as a record of full size is valid. Each
        // cut-off point must be refused, whether it falls in the header, a caption or a tail.
        for (std::uint32_t length = 0; length < entry->size; ++length) {
            MemoryBlock block(entry->data, length);
            MemoryStream stream(block, MemoryStream::DefaultGrowStep);
            Screen screen;
            EXPECT_FALSE(screen.Read(stream)) << "read with " << length << " bytes";
        }
    }
}

using EmbeddedScreens = FrameworkTest;

TEST_F(EmbeddedScreens, EveryScreenLoadsWithItsFontsAndPictures) {
    RegisterListxfrResources();
    ASSERT_TRUE(LoadFonts());
    ASSERT_TRUE(LoadPictures());
    EXPECT_EQ(FontTable().Count(), 7);
    EXPECT_EQ(PictureTable().Count(), 6);
    for (const ScreenRow& row : ExpectedScreens()) {
        SCOPED_TRACE("screen " + std::to_string(row.id));
        Screen* screen = ScrLoadScreen(row.id, 0);
        ASSERT_NE(screen, nullptr);
        for (std::int16_t i = 0; i < screen->ObjectCount(); ++i) {
            const ScreenObject* object = screen->ObjectAt(i);
            ASSERT_NE(object->WindowHandle(), nullptr) << "object " << object->Id();
            EXPECT_EQ(GetParent(object->WindowHandle()), screen->WindowHandle());
        }
    }
    // No screen is closed inside the loop, so all seven are open together and the registry counts
    // seven at the end.
    EXPECT_EQ(ScreenRegistry().Count(), 7);
}

// Every window there is: top-level ones and all their descendants.
int CountAllWindows() {
    // The counter's address travels through LPARAM. EnumWindows gives the top-level windows, and
    // EnumChildWindows walks all descendants of each, so no recursion is needed here.
    int count = 0;
    // Being static and constexpr, countOne can be called in visitTop without a capture; a
    // capturing lambda would not convert to the callback pointer that EnumWindows takes.
    static constexpr auto countOne = [](HWND, LPARAM data) -> BOOL {
        ++*reinterpret_cast<int*>(data);
        return TRUE;
    };
    auto visitTop = [](HWND window, LPARAM data) -> BOOL {
        countOne(window, data);
        EnumChildWindows(window, countOne, data);
        return TRUE;
    };
    EnumWindows(visitTop, reinterpret_cast<LPARAM>(&count));
    return count;
}

// The framework started as the program starts it, with its own window
// procedures, on the program's resources.
class StartedEmbeddedScreens : public ::testing::Test {
protected:
    // A fresh context comes first, so that the framework's state is this test's own. The platform
    // and the resource table are set up before ScrStartup runs on them, and a failed assertion
    // here skips the test body.
    void SetUp() override {
        m_context.Renew();
        ASSERT_TRUE(StartPlatformWith(BackendKind::Headless, 800, 600));
        RegisterListxfrResources();
        ScrSetInstance(GetModuleInstance(), nullptr, "", SW_SHOWDEFAULT);
        ASSERT_TRUE(ScrStartup());
    }
    // Undoes SetUp from the framework outward. The context is dropped while the platform still
    // runs, so that windows it may still hold can be destroyed, and the resource table is emptied
    // last.
    void TearDown() override {
        static_cast<void>(ScrShutdown());
        m_context.Drop();
        StopPlatform();
        RegisterResources(nullptr, 0);
    }

    RenewableContext m_context;
};

// Each carried screen with its 1st, 2nd, 3rd... allocation refused, until a
// load needs no refusal: a null screen with nothing left, or a whole one.
TEST_F(StartedEmbeddedScreens, EveryScreenWithAnyAllocationRefusedLoadsWholeOrLeavesNothing) {
    for (const ScreenRow& row : ExpectedScreens()) {
        SCOPED_TRACE("screen " + std::to_string(row.id));
        // Let the platform make whatever it keeps for good first.
        ASSERT_NE(ScrLoadScreen(row.id, 12), nullptr);
        ScrCloseAll(0);
        // Blocks and windows are counted after a full load and close; counted earlier, whatever
        // the first load keeps for good would look like a leak in the attempts below.
        const std::int64_t liveBefore = MemLiveBlocks();
        const int windowsBefore = CountAllWindows();
        int refusedLoads = 0;
        // Attempt n refuses the nth allocation. A load that makes 40 of them, for example, meets a
        // refusal in attempts 1 to 40; attempt 41 meets none and ends the loop.
        for (int attempt = 1;; ++attempt) {
            SCOPED_TRACE("refused attempt " + std::to_string(attempt));
            MemSetFaultPlan(MemFaultPlan{attempt, -1, 0});
            Screen* screen = ScrLoadScreen(row.id, 12);
            // Read before the faults are cleared, while the count still belongs to this load.
            const bool refused = MemRefusedCount() > 0;
            MemClearFaults();
            // A null screen must be explained by a refusal. The reverse does not hold: a load may
            // survive a refused allocation, and then it has to be complete.
            if (screen == nullptr) {
                ++refusedLoads;
                EXPECT_TRUE(refused);
                EXPECT_EQ(ScreenRegistry().Count(), 0);
                EXPECT_EQ(CountAllWindows(), windowsBefore);
            } else {
                // Whole: registered, every object with its window.
                EXPECT_EQ(ScrIsScreen(screen), 1);
                EXPECT_EQ(ScreenRegistry().Count(), 1);
                EXPECT_EQ(screen->ObjectCount(), static_cast<std::int16_t>(row.objects.size()));
                for (std::int16_t i = 0; i < screen->ObjectCount(); ++i) {
                    EXPECT_NE(screen->ObjectAt(i)->WindowHandle(), nullptr) << "object " << i;
                }
                ScrCloseAll(0);
            }
            // Holds for both outcomes, since a whole screen has been closed by now: blocks and
            // windows are back where they started.
            EXPECT_EQ(MemLiveBlocks(), liveBefore);
            EXPECT_EQ(CountAllWindows(), windowsBefore);
            if (!refused || attempt > 10000) break;
        }
        // Were the fault plan to have no effect, the loop would end after one attempt and prove
        // nothing; this catches that.
        EXPECT_GT(refusedLoads, 3);
    }
}

// The box that a control's text is inked into, found by drawing the text
// as the control lays it out but without its clip, into a roomy bitmap.
struct TextInk {
    // right and bottom are exclusive. With no ink, left is not less than right.
    RECT ink{};                 // client coordinates; empty when nothing is inked
    std::vector<POINT> pixels;  // client coordinates
};

TextInk InkOf(HWND control, const std::string& text, RECT layout, UINT format) {
    // The drawing is shifted by Pad, so client point (0, 0) lands at (64, 64). Ink that strays
    // left of or above the control then still falls in the bitmap, and the extra 400 and 100
    // pixels catch it on the right and below.
    constexpr int Pad = 64;
    RECT client{};
    GetClientRect(control, &client);
    const int width = client.right + 2 * Pad + 400;
    const int height = client.bottom + 2 * Pad + 100;
    HDC screenDc = GetDC(nullptr);
    UniqueMemoryDC memory(CreateCompatibleDC(screenDc));
    UniqueGdiObject bitmap(CreateCompatibleBitmap(screenDc, width, height));
    ReleaseDC(nullptr, screenDc);
    TextInk result;
    if (!memory || bitmap.Get() == nullptr) return result;
    // Declared after the DC and the bitmap, so the selections end before those are deleted.
    ScopedSelect selectBitmap(memory.Get(), bitmap.Get());
    const HFONT font = reinterpret_cast<HFONT>(SendMessage(control, WM_GETFONT, 0, 0));
    ScopedSelect selectFont(memory.Get(), font);
    RECT all{0, 0, width, height};
    UniqueGdiObject white(CreateSolidBrush(RGB(255, 255, 255)));
    FillRect(memory.Get(), &all, static_cast<HBRUSH>(white.Get()));
    SetBkMode(memory.Get(), TRANSPARENT);
    SetTextColor(memory.Get(), RGB(0, 0, 0));
    layout = RECT{layout.left + Pad, layout.top + Pad, layout.right + Pad, layout.bottom + Pad};
    // DT_NOCLIP lets the text run past the layout rectangle; clipped text would fit by force, and
    // the comparison with the room could not fail.
    DrawText(memory.Get(), text.c_str(), -1, &layout, format | DT_NOCLIP);
    // Starts inside out, so the first inked pixel sets all four sides: one pixel at x = 5 gives
    // left 5 and right 6.
    result.ink = RECT{width, height, 0, 0};
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // The background is plain white, so pixels of any other shade, smoothed edges
            // included, belong to the text.
            if (GetPixel(memory.Get(), x, y) == RGB(255, 255, 255)) continue;
            result.pixels.push_back(POINT{x - Pad, y - Pad});
            result.ink.left = std::min<LONG>(result.ink.left, x - Pad);
            result.ink.top = std::min<LONG>(result.ink.top, y - Pad);
            result.ink.right = std::max<LONG>(result.ink.right, x - Pad + 1);
            result.ink.bottom = std::max<LONG>(result.ink.bottom, y - Pad + 1);
        }
    }
    return result;
}

std::string ClassOf(HWND window) {
    char name[32] = {};
    GetClassName(window, name, sizeof name);
    return name;
}

// The widest text a field of this kind and length holds.
std::string WidestValue(const EditFieldObject& field) {
    // An integer field of length 4 yields "8888". The empty result for text fields makes
    // TextLayout return false, so the test passes over them.
    switch (field.Kind()) {
        case FieldKind::Integer: return std::string(static_cast<std::size_t>(field.MaxLength()), '8');
        case FieldKind::Date: return "88/88/88";
        case FieldKind::Time: return "88:88 PM";
        case FieldKind::Number: return "8,888,888.88";
        default: return {};  // text scrolls inside its field
    }
}

// Where a control puts its text and how, and the room the text must stay
// in; false for controls that show no text of their own.
bool TextLayout(HWND control, const ScreenObject& object, std::string* text, RECT* layout, UINT* format, RECT* room) {
    // The outputs may be written even when the result is false, so the caller must go by the
    // result. layout is where the text is drawn and room is where its ink may fall; they differ
    // for push buttons.
    RECT client{};
    GetClientRect(control, &client);
    const std::string name = ClassOf(control);
    const LONG style = GetWindowLong(control, GWL_STYLE);
    char caption[256] = {};
    GetWindowText(control, caption, sizeof caption);
    *text = caption;
    *layout = client;
    *room = client;
    if (name == "STATIC") {
        *format = DT_LEFT | DT_WORDBREAK;
        return !text->empty();
    }
    if (name == "EDIT") {
        if (object.TypeCode() != ObjectType::EditField) return false;
        *text = WidestValue(static_cast<const EditFieldObject&>(object));
        // ES_LEFT is 0, so a left-aligned field leaves neither bit set and falls through to
        // DT_LEFT.
        const LONG align = style & static_cast<LONG>(ES_CENTER | ES_RIGHT);
        *format = DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | (align == ES_RIGHT ? DT_RIGHT : align == ES_CENTER ? DT_CENTER : DT_LEFT);
        *layout = RECT{client.left + 2, client.top, client.right - 2, client.bottom};
        *room = *layout;
        return !text->empty();
    }
    if (name != "BUTTON") return false;
    // The low four bits of a button's style hold its type; the other bits are flags that would
    // upset the comparisons.
    const LONG kind = style & 0x0F;
    if (kind == BS_OWNERDRAW || text->empty()) return false;
    if (kind == BS_GROUPBOX) {
        *format = DT_LEFT | DT_SINGLELINE;
        *layout = RECT{client.left + 8, client.top, client.right - 8, client.bottom};
        *room = *layout;
        return true;
    }
    // The caption is centred on the whole face but must stay three pixels from its edges: a face
    // of 70 by 26 leaves 64 by 20 for the ink.
    if (kind == BS_PUSHBUTTON || kind == BS_DEFPUSHBUTTON) {
        // Inside the frame and the two-pixel bevel.
        *format = DT_CENTER | DT_VCENTER | DT_SINGLELINE;
        *room = RECT{client.left + 3, client.top + 3, client.right - 3, client.bottom - 3};
        return true;
    }
    *format = DT_LEFT | DT_VCENTER | DT_SINGLELINE;
    layout->left += 13 + 4;  // the box or circle and the gap after it
    *room = *layout;
    return true;
}

// The text of one object as it would be inked, in the screen's client
// coordinates.
struct PlacedText {
    const ScreenObject* object;
    RECT rect;  // the control's rectangle on the screen
    std::vector<POINT> ink;
};

bool Inside(const RECT& r, POINT p) { return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom; }

// Statics fill their whole rectangle, so one drawn over another (a mark
// over a title) must leave the other's letters alone and keep a gap.
void ExpectMarksClearOfTheirNeighbours(const std::vector<PlacedText>& texts) {
    // Two pixels count as near when they are less than three apart both across and down; three or
    // more in either direction is enough.
    constexpr int Gap = 3;
    for (const PlacedText& below : texts) {
        for (const PlacedText& above : texts) {
            if (&below == &above || below.object->TypeCode() != ObjectType::StaticText ||
                above.object->TypeCode() != ObjectType::StaticText)
                continue;
            // On screen 128, object 14 at 47, 168, 60, 178 lies inside title 8 at 40, 28, 96, 469
            // and is checked; object 16 starts at 158, above the top of text 10 at 164, and is
            // skipped.
            const RECT& a = above.rect;
            const RECT& b = below.rect;
            // Only a small static lying inside a larger one.
            if (a.left < b.left || a.top < b.top || a.right > b.right || a.bottom > b.bottom) continue;
            SCOPED_TRACE("object " + std::to_string(above.object->Id()) + " over object " + std::to_string(below.object->Id()));
            int covered = 0;
            int near = 0;
            for (POINT p : below.ink) {
                // covered counts the lower text's pixels anywhere under the mark's rectangle, as
                // the mark's background would wipe them out; near compares ink with ink.
                covered += Inside(a, p) ? 1 : 0;
                for (POINT q : above.ink) near += std::abs(p.x - q.x) < Gap && std::abs(p.y - q.y) < Gap ? 1 : 0;
            }
            EXPECT_EQ(covered, 0);
            EXPECT_EQ(near, 0);
        }
    }
}

// Every static, button and group caption, and the widest value of every
// number, date and time field, is inked inside its control as our fonts
// draw it: nothing is clipped, and a field shows its whole value without
// scrolling it.
TEST_F(StartedEmbeddedScreens, EveryTextFitsItsControl) {
    for (const ScreenRow& row : ExpectedScreens()) {
        SCOPED_TRACE("screen " + std::to_string(row.id));
        Screen* screen = ScrLoadScreen(row.id, 12);
        ASSERT_NE(screen, nullptr);
        std::vector<PlacedText> placed;
        for (std::int16_t i = 0; i < screen->ObjectCount(); ++i) {
            const ScreenObject& object = *screen->ObjectAt(i);
            HWND control = object.WindowHandle();
            std::string text;
            RECT layout{};
            RECT room{};
            UINT format = 0;
            if (!TextLayout(control, object, &text, &layout, &format, &room)) continue;
            SCOPED_TRACE("object " + std::to_string(object.Id()) + " \"" + text + "\"");
            const TextInk drawn = InkOf(control, text, layout, format);
            const RECT& ink = drawn.ink;
            // With no ink the box is inside out, and the four comparisons below would mean
            // nothing.
            ASSERT_LT(ink.left, ink.right);
            EXPECT_GE(ink.left, room.left);
            EXPECT_GE(ink.top, room.top);
            EXPECT_LE(ink.right, room.right);
            EXPECT_LE(ink.bottom, room.bottom);
            // The extent is the width by which the text advances, blank space at its sides
            // included, so it can exceed the ink. It has to fit as well for the field to show the
            // value unscrolled.
            if (ClassOf(control) == "EDIT") {
                HDC dc = GetDC(control);
                ScopedSelect font(dc, reinterpret_cast<HFONT>(SendMessage(control, WM_GETFONT, 0, 0)));
                SIZE size{};
                GetTextExtentPoint32(dc, text.c_str(), static_cast<int>(text.size()), &size);
                ReleaseDC(control, dc);
                EXPECT_LE(size.cx, room.right - room.left);
            }
            RECT frame{};
            GetWindowRect(control, &frame);
            // The frame is placed by the window's corner and the ink by the origin of the client
            // area, as the two differ when the control has a border.
            POINT corner{frame.left, frame.top};
            ScreenToClient(screen->WindowHandle(), &corner);
            POINT origin{0, 0};
            ClientToScreen(control, &origin);
            ScreenToClient(screen->WindowHandle(), &origin);
            PlacedText placedText{&object, RECT{corner.x, corner.y, corner.x + (frame.right - frame.left), corner.y + (frame.bottom - frame.top)}, {}};
            for (POINT p : drawn.pixels) placedText.ink.push_back(POINT{p.x + origin.x, p.y + origin.y});
            placed.push_back(std::move(placedText));
        }
        // Must come before ScrCloseAll, because placed holds pointers to the screen's objects.
        ExpectMarksClearOfTheirNeighbours(placed);
        ScrCloseAll(0);
    }
}

}  // namespace

#endif
