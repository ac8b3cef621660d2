// Load, by hand (scripts/soak.sh): many conversions in a row in one run of
// the program, headless, each a press of a list button, both dialogs, the
// option screen, the wait window and the result's OK. Memory, open files
// and windows are measured at the start, after 100 and at the end; open
// files and windows must not grow, nor memory after the first hundred.
#include <dirent.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "conversion_fixture.h"

namespace {

struct Figures {
    long rssKb = 0;
    long peakKb = 0;
    int descriptors = 0;
    int windows = 0;
    std::int64_t blocks = 0;
};

long StatusField(const char* name) {
    FILE* status = std::fopen("/proc/self/status", "r");
    if (status == nullptr) return -1;
    char line[256];
    long value = -1;
    const std::size_t length = std::strlen(name);
    while (std::fgets(line, sizeof line, status) != nullptr) {
        if (std::strncmp(line, name, length) == 0 && line[length] == ':') value = std::atol(line + length + 1);
    }
    std::fclose(status);
    return value;
}

int OpenDescriptors() {
    DIR* folder = opendir("/proc/self/fd");
    if (folder == nullptr) return -1;
    int count = 0;
    while (const dirent* entry = readdir(folder)) count += entry->d_name[0] != '.' ? 1 : 0;
    closedir(folder);
    return count - 1;  // the listing's own descriptor
}

int CountAllWindows() {
    int count = 0;
    static constexpr auto countOne = [](HWND, LPARAM data) -> BOOL {
        ++*reinterpret_cast<int*>(data);
        return TRUE;
    };
    EnumWindows(
        [](HWND window, LPARAM data) -> BOOL {
            countOne(window, data);
            EnumChildWindows(window, countOne, data);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&count));
    return count;
}

// Closed screens wait for the main loop's next sweep, which a script that
// never lets the queue run dry puts off; sweep as that loop would.
Figures Measure() {
    ScrSweepScreens();
    return Figures{StatusField("VmRSS"), StatusField("VmHWM"), OpenDescriptors(), CountAllWindows(), MemLiveBlocks()};
}

void Print(const char* when, const Figures& f) {
    std::printf("%-16s VmRSS %6ld kB  VmHWM %6ld kB  descriptors %3d  windows %3d  blocks %lld\n", when, f.rssKb,
                f.peakKb, f.descriptors, f.windows, static_cast<long long>(f.blocks));
    std::fflush(stdout);
}

// Every list in turn, the option screens answered with their defaults;
// the items export has a name cut to its column, told in a second note.
struct ListPress {
    std::int16_t button;
    const char* fixture;
    Press::Option option;
    bool cutNote = false;
};
constexpr ListPress Lists[] = {
    {2, "accounts.iif", Press::Option::None},          {3, "customers.iif", Press::Option::JobCardsCreate},
    {4, "vendors.iif", Press::Option::None},           {5, "employees.iif", Press::Option::None},
    {6, "othernames.iif", Press::Option::None},        {7, "items.iif", Press::Option::ItemsDefault, true},
};

struct Soak {
    int conversions = 1000;
    std::string folder;
    Figures start, hundred, end;
    int done = 0;
    int converted = 0;
};
Soak g_soak;

void QueuePress(int index);

// The result is OK'd: the output is removed so that no replace question
// comes, and the next press is queued from here, so the script stays short.
void AfterPress(int index) {
    ++g_soak.done;
    // The test's own record must not grow with the run either.
    // A press whose run skipped or cut something shows its counts after the
    // same first sentence.
    const std::string sentence = std::string(Converted).substr(0, std::string(Converted).find("  "));
    for (const std::string& result : g_seen.results) g_soak.converted += result.rfind(sentence, 0) == 0 ? 1 : 0;
    g_seen = Seen{};
    const std::string output = g_soak.folder + "/out.txt";
    EXPECT_TRUE(Exists(output)) << "conversion " << index;
    std::remove(output.c_str());
    if (g_soak.done == 100) g_soak.hundred = Measure();
    if (index + 1 < g_soak.conversions) {
        QueuePress(index + 1);
        return;
    }
    ScriptCall([] {
        g_soak.end = Measure();
        ScriptAltKey('Q');
    });
}

void QueuePress(int index) {
    const ListPress& list = Lists[index % std::size(Lists)];
    static std::string input;
    input = g_soak.folder + "/" + list.fixture;
    ScriptPress(Press{list.button, input, "out.txt", list.option, true, Press::Stop::None, list.cutNote});
    static int next;
    next = index;
    ScriptCall([] { AfterPress(next); });
}

using SoakTest = ConversionTest;

TEST_F(SoakTest, ConversionsInARowDoNotGrowMemoryFilesOrWindows) {
    if (const char* count = std::getenv("LISTXFR_SOAK_CONVERSIONS")) g_soak.conversions = std::atoi(count);
    ASSERT_GT(g_soak.conversions, 100);
    g_soak.folder = m_folder;
    for (const ListPress& list : Lists) static_cast<void>(CopyIn(list.fixture));
    ScriptWaitVisible(MainTitle);
    ScriptCall([] {
        g_soak.start = Measure();
        QueuePress(0);
    });
    EXPECT_EQ(RunShell(GetModuleInstance(), nullptr, "", SW_SHOWDEFAULT), ShellOutcome::Finished);
    EXPECT_EQ(ScriptExhaustedCount(), 0);
    std::printf("%d conversions\n", g_soak.done);
    Print("start", g_soak.start);
    Print("after 100", g_soak.hundred);
    Print("end", g_soak.end);
    EXPECT_EQ(g_soak.done, g_soak.conversions);
    EXPECT_EQ(g_soak.converted, g_soak.conversions);
    EXPECT_EQ(g_soak.end.descriptors, g_soak.start.descriptors);
    EXPECT_EQ(g_soak.end.windows, g_soak.start.windows);
    EXPECT_EQ(g_soak.end.blocks, g_soak.start.blocks);
    // Allocator and platform caches settle within the first hundred.
    EXPECT_LE(g_soak.end.rssKb, g_soak.hundred.rssKb + 512);
}

}  // namespace
