/*
 * Checks splitting a path into directory and file name, joining the two again, and adding a
 * trailing separator. The split keeps the slash on the directory side, so joining both parts must
 * give back the original text. The remaining tests probe buffer limits, where a result has to fit
 * together with its terminator or be reported with 0.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "support/paths.h"

namespace {

TEST(Paths, SplitAndJoinGiveThePathBack) {
    struct Case {
        const char* name;
        const char* path;
        const char* directory;
        const char* file;
    } const cases[] = {
        {"full path", "/data/lists/ACCOUNTS.IIF", "/data/lists/", "ACCOUNTS.IIF"},
        {"bare name", "ACCOUNTS.IIF", "", "ACCOUNTS.IIF"},
        {"root", "/x.iif", "/", "x.iif"},
        {"backslash is part of a name", "/data/a\\b.iif", "/data/", "a\\b.iif"},
        {"folder only", "/data/", "/data/", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        char directory[PathDirectorySize];
        char file[PathNameSize];
        EXPECT_EQ(PathDirectory(c.path, directory), 1);
        EXPECT_EQ(PathFileName(c.path, file), 1);
        EXPECT_STREQ(directory, c.directory);
        EXPECT_STREQ(file, c.file);
        char joined[PathDirectorySize];
        // ASSERT_EQ leaves the test on failure, so the joined buffer is not read unless the join
        // succeeded.
        ASSERT_EQ(JoinPath(directory, file, joined, sizeof joined), 1);
        EXPECT_STREQ(joined, c.path);
    }
}

TEST(Paths, LongFileNamesAreKeptWhole) {
    // A modern name far past the old 33 characters.
    const std::string name(255, 'n');
    const std::string path = "/data/" + name;
    char file[PathNameSize];
    // A name of 255 characters needs 256 bytes with its terminator and must come back uncut. One
    // more character makes the call return 0 instead of a shortened name.
    EXPECT_EQ(PathFileName(path.c_str(), file), 1);
    EXPECT_EQ(std::string(file), name);
    const std::string tooLong = "/data/" + std::string(256, 'n');
    EXPECT_EQ(PathFileName(tooLong.c_str(), file), 0);
    // The buffer starts with an 'x', so reading it back as empty proves the call wrote the
    // terminator. A null path counts as success with an empty name.
    char empty[PathNameSize] = {'x'};
    EXPECT_EQ(PathFileName(nullptr, empty), 1);
    EXPECT_STREQ(empty, "");
}

TEST(Paths, JoinRefusesWhatDoesNotFit) {
    const std::string directory = "/" + std::string(1000, 'd') + "/";
    const std::string name(21, 'n');  // 1002 + 21 = 1023 characters fit
    char out[1024];
    ASSERT_EQ(JoinPath(directory.c_str(), name.c_str(), out, sizeof out), 1);
    EXPECT_EQ(std::string(out), directory + name);
    // One more character makes 1024, which leaves no byte for the terminator. The buffer still
    // holds the previous join, so the empty result shows that a refusal clears it.
    EXPECT_EQ(JoinPath(directory.c_str(), (name + "x").c_str(), out, sizeof out), 0);
    EXPECT_STREQ(out, "");
}

TEST(Paths, TrailingSeparatorIsAddedOnceWhenThereIsRoom) {
    struct Case {
        const char* name;
        const char* path;
        int size;
        const char* expected;
    } const cases[] = {
        {"added", "/data", 16, "/data/"},
        {"already there", "/data/", 16, "/data/"},
        {"empty stays empty", "", 16, ""},
        {"no room", "/data", 6, "/data"},
        {"just room", "/data", 7, "/data/"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        char buffer[16] = {};
        std::strcpy(buffer, c.path);
        EnsureTrailingBackslash(buffer, c.size);
        EXPECT_STREQ(buffer, c.expected);
    }
}

TEST(Paths, DirectoryThatDoesNotFitIsReported) {
    const std::string path = "/" + std::string(30, 'd') + "/f";
    char small[16];
    // The directory part is 32 characters with both slashes, twice what the 16-byte buffer holds.
    EXPECT_EQ(PathDirectory(path.c_str(), small, sizeof small), 0);
}

}  // namespace
