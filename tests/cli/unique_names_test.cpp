// Lines that repeat a name of an earlier line, from the outside: told on
// stderr (quiet or not) and in all's line for the list, each in the
// report with the row of the first, and renamed only when asked.
#include <filesystem>
#include <string>

#include "cli_fixture.h"
#include "convert/KeyTable.h"

namespace {

namespace fs = std::filesystem;

const std::string Doors = Header + "!INVITEM\tNAME\tINVITEMTYPE\n"
                                   "INVITEM\tWood Door:Exterior\tPART\nINVITEM\tMetal Door:Exterior\tPART\n"
                                   "!ACCNT\tNAME\tACCNTTYPE\nACCNT\tAuto:Fuel\tEXP\nACCNT\tTruck:Fuel\tEXP\n";

// Three runs read the same export. The first only tells of the repeat, and its output is kept in
// told as the measure for the second run, which renames.
TEST_F(CliTest, TellsOfRepeatedNamesAndRenamesThemWhenAsked) {
    WriteWholeFile(Path("in.iif"), Doors);
    Outcome run = Convert({"-q", "--report", Path("told.txt"), "items", Path("in.iif"), Path("told-items.txt")});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.err.find("listxfr-convert: 1 line repeats a name of an earlier line (--unique-names renames it).\n"),
              std::string::npos)
        << run.err;
    EXPECT_EQ(ReadWholeFile(Path("told.txt")),
              "LINE\tNAME\tWHAT\tVALUE\n"
              "5\tMetal Door:Exterior\tduplicate: ITEMNO, as on line 4\tExterior\n");
    const std::string told = ReadWholeFile(Path("told-items.txt"));
    // The inner find gives the first row that starts with Exterior, and the outer one starts a
    // character past it, so only a second such row passes. With no row at all npos + 1 wraps to 0,
    // and the outer find fails too.
    EXPECT_NE(told.find("\r\nExterior\t", told.find("\r\nExterior\t") + 1), std::string::npos) << told;

    run = Convert({"--unique-names", "--report", Path("renamed.txt"), "items", Path("in.iif"), Path("items.txt")});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.err.find("listxfr-convert: 1 line repeats a name of an earlier line and was renamed.\n"),
              std::string::npos)
        << run.err;
    EXPECT_EQ(ReadWholeFile(Path("renamed.txt")),
              "LINE\tNAME\tWHAT\tVALUE\n"
              "5\tMetal Door:Exterior\trenamed: ITEMNO, as on line 4\tExterior 2\n");
    std::string renamed = ReadWholeFile(Path("items.txt"));
    const std::size_t second = renamed.find("\r\nExterior 2\t");
    ASSERT_NE(second, std::string::npos) << renamed;
    // second stands on the CR before the row, so + 2 skips CR LF, and 10 is the length of
    // "Exterior 2". Once the old key is back, the whole file must equal that of the first run.
    renamed.replace(second + 2, 10, "Exterior");
    EXPECT_EQ(renamed, told) << "only the key was to change";

    // Accounts keep their names: their numbers tell them apart.
    run = Convert({"--unique-names", "accounts", Path("in.iif"), Path("accounts.txt")});
    EXPECT_EQ(run.status, 0) << run.err;
    // The full stop right after "line" tells this message from the two above, which go on with the
    // hint or with "and was renamed".
    EXPECT_NE(run.err.find("listxfr-convert: 1 line repeats a name of an earlier line.\n"), std::string::npos)
        << run.err;
    // The text starts in the first Fuel row and runs over its line end into the next one, so it
    // also proves that the two rows stand side by side with the same name.
    EXPECT_NE(ReadWholeFile(Path("accounts.txt")).find("\tFuel\t\t\t\t\r\n6-1101\tFuel\t"), std::string::npos);
}

// A repeat is counted but not skipped: both records of each list are written and the run still
// ends with status 0.
TEST_F(CliTest, AllCountsRepeatedNamesInTheLineOfTheirList) {
    WriteWholeFile(Path("in.iif"), Doors);
    fs::create_directory(Path("told"));
    Outcome run = Convert({"all", Path("in.iif"), Path("told")});
    EXPECT_EQ(run.status, 0) << run.err;
    // The closing slash lets the same string serve in the expected message and as the front of the
    // paths read below.
    const std::string told = Path("told") + "/";
    EXPECT_NE(run.out.find("Accounts: converted into " + told +
                           "accounts.txt: 2 records written, 0 skipped, 0 cut, 1 with a name of an earlier line.\n"),
              std::string::npos)
        << run.out;
    EXPECT_NE(run.out.find("Items: converted into " + told +
                           "items.txt: 2 records written, 0 skipped, 0 cut, 1 with a name of an earlier line.\n"),
              std::string::npos)
        << run.out;

    fs::create_directory(Path("renamed"));
    run = Convert({"--unique-names", "all", Path("in.iif"), Path("renamed")});
    EXPECT_EQ(run.status, 0) << run.err;
    const std::string renamed = Path("renamed") + "/";
    EXPECT_NE(run.out.find("Items: converted into " + renamed +
                           "items.txt: 2 records written, 0 skipped, 0 cut, 1 with a name of an earlier line "
                           "(1 renamed).\n"),
              std::string::npos)
        << run.out;
    // The option reaches the items only, so the accounts must be the same bytes with it and
    // without it.
    EXPECT_EQ(ReadWholeFile(told + "accounts.txt"), ReadWholeFile(renamed + "accounts.txt"));
    EXPECT_NE(ReadWholeFile(renamed + "items.txt").find("\r\nExterior 2\t"), std::string::npos);
}

// Past the names the check holds, the run says where it stopped checking.
TEST_F(CliTest, TellsWhereTheCheckOfNamesStopped) {
    std::string rows = Header + "!INVITEM\tNAME\tINVITEMTYPE\n";
    for (int i = 0; i <= KeyTable::MostKeys; ++i) rows += "INVITEM\tI" + std::to_string(i) + "\tSERV\n";
    WriteWholeFile(Path("in.iif"), rows);
    Outcome run = Convert({"-q", "items", Path("in.iif"), Path("items.txt")});
    EXPECT_EQ(run.status, 0) << run.err;
    // The whole of stderr is compared, so a message about repeats, or any other, would fail here.
    EXPECT_EQ(run.err, "listxfr-convert: Items list read by column names from line 3.\n"
                       "listxfr-convert: names were not checked for repeats from line " +
                           std::to_string(4 + KeyTable::MostKeys) + " of the export on: the check held " +
                           std::to_string(KeyTable::MostKeys) + " names.\n");
    fs::create_directory(Path("out"));
    run = Convert({"all", Path("in.iif"), Path("out")});
    EXPECT_EQ(run.status, 0) << run.err;
    // Only the words before the line number are held to here, not where the check stopped.
    EXPECT_NE(run.err.find("names were not checked for repeats from line "), std::string::npos) << run.err;
}

}  // namespace
