// The resource generator stops the build on a bad source line and says
// which file and line it is.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

// A status of -1 means that the command could not be started or did not exit normally, so it
// matches neither the 0 nor the 1 the tests expect.
struct GeneratorRun {
    int status = -1;
    std::string output;
};

// Runs the generator in the scratch folder with the given arguments,
// capturing what it prints.
GeneratorRun RunGenerator(const std::string& arguments) {
    const std::string folder = LISTXFR_SCRATCH_DIR;
    // Changing into the scratch folder first makes bare names such as bad.src work, and messages
    // begin with that same bare name. The folder and program paths stand in single quotes, so they
    // must not hold one themselves; arguments is left unquoted for the shell to split into words.
    // Errors join the normal output, so one pipe captures both.
    const std::string command = "cd '" + folder + "' && '" LISTXFR_RCGEN "' --output out.cpp --bitmaps . " +
                                arguments + " 2>&1";
    GeneratorRun run;
    std::FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) return run;
    // A line longer than the buffer arrives in pieces, which the loop joins again.
    char buffer[512];
    while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) run.output += buffer;
    const int status = pclose(pipe);
    // pclose returns a wait status, not the exit code, so the code has to be taken out with the
    // wait macros.
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

// Creates the folder, so it has to run before RunGenerator changes into it. The temporary stream
// closes at the end of its statement, and the text is complete on disk before the generator reads
// it.
void WriteScratch(const std::string& name, const std::string& text) {
    std::filesystem::create_directories(LISTXFR_SCRATCH_DIR);
    std::ofstream(std::string(LISTXFR_SCRATCH_DIR) + "/" + name, std::ios::binary) << text;
}

constexpr const char* ScreenHeader =
    "screen 3\nversion 5\ntitle \"T\"\nrect 0 0 10 10\nlimits 10 10 10 10\n"
    "kind 2\nnextid 2\ndefault -1\ncancel -1\nflags 0x0062\n";

// Runs the generator once per faulty source and compares the start of its output. Faults that show
// only at the end of the source, such as an open popup or missing pixel rows, are expected with
// the file name but no line number.
TEST(Generator, BadSourceLinesFailWithFileAndLine) {
    struct Case {
        const char* name;
        const char* option;
        std::string text;
        const char* expected;  // the start of the message
    };
    const Case cases[] = {
        {"unknown object type", "--screen", std::string(ScreenHeader) + "button 1 0 0 5 5 0 0 - 0 \"x\"\n",
         "bad.src:11: error: \"button\" is no screen keyword or object type"},
        {"object type code 2 has no name", "--screen", std::string(ScreenHeader) + "2 1 0 0 5 5 0 0 - 0 \"x\"\n",
         "bad.src:11: error:"},
        {"resize mode above 8", "--screen", std::string(ScreenHeader) + "push 1 0 0 5 5 0 0 - 9 \"x\"\n",
         "bad.src:11: error: \"9\" is outside 0 to 8"},
        {"coordinate beyond 16 bits", "--screen", std::string(ScreenHeader) + "push 1 0 0 40000 5 0 0 - 0 \"x\"\n",
         "bad.src:11: error: \"40000\" is outside -32768 to 32767"},
        {"lower-case mnemonic", "--screen", std::string(ScreenHeader) + "push 1 0 0 5 5 0 0 q 0 \"&quit\"\n",
         "bad.src:11: error: a mnemonic is one upper-case letter or digit"},
        {"edit field without its length", "--screen", std::string(ScreenHeader) + "edit 1 0 0 5 5 0 0 - 0 \"\" kind=text\n",
         "bad.src:11: error: the tail needs length="},
        {"tail that belongs to another class", "--screen", std::string(ScreenHeader) + "push 1 0 0 5 5 0 0 - 0 \"x\" group=0\n",
         "bad.src:11: error: \"group\" does not belong to this object"},
        {"duplicate object id", "--screen",
         std::string(ScreenHeader) + "push 1 0 0 5 5 0 0 - 0 \"x\"\npush 1 0 0 5 5 0 0 - 0 \"y\"\n",
         "bad.src:12: error: object id 1 is used twice"},
        {"unterminated caption", "--screen", std::string(ScreenHeader) + "push 1 0 0 5 5 0 0 - 0 \"x\n",
         "bad.src:11: error: a quoted text has no closing quote"},
        {"caption over 255 characters", "--screen",
         std::string(ScreenHeader) + "static 1 0 0 5 5 0 0 - 0 \"" + std::string(256, 'a') + "\"\n",
         "bad.src:11: error: a caption over 255 characters"},
        {"font the fonts do not hold", "--screen", std::string(ScreenHeader) + "push 1 0 0 5 5 7 0 - 0 \"x\"\n",
         "bad.src:11: error: there is no SCRF 7"},
        {"string with an unknown escape", "--strings", "1 \"LISTXFR\"\n\n2 \"a\\qb\"\n",
         "bad.src:3: error: unknown escape \\q"},
        {"string id given twice", "--strings", "1 \"a\"\n1 \"b\"\n", "bad.src:2: error: resource 6 1 is also defined at bad.src:1"},
        {"character outside the code page", "--strings", "1 \"\xE2\x82\xAC\"\n", "bad.src:1: error: a character outside Latin-1"},
        {"font style above 7", "--fonts", "font 1 \"MS Sans Serif\" 8 11\n", "bad.src:1: error: \"8\" is outside 0 to 7"},
        {"menu item without an id", "--menu", "1 MENU\nPOPUP \"&File\"\n    MENUITEM \"E&xit\"\nEND\n",
         "bad.src:3: error: expected POPUP"},
        {"popup left open", "--menu", "1 MENU\nPOPUP \"&File\"\n    MENUITEM \"E&xit\", 1032\n",
         "bad.src: error: a POPUP without its END"},
        {"virtual key without VIRTKEY", "--accelerators", "1 ACCELERATORS\nVK_DELETE, 1034, SHIFT\n",
         "bad.src:2: error: a VK_ key needs VIRTKEY"},
        {"pixel row of the wrong width", "--bitmap", "bitmap 1 3 2\ncolour . silver\npixels\n...\n..\n",
         "bad.src:5: error: a row of 2 pixels, not 3"},
        {"pixel outside the legend", "--bitmap", "bitmap 1 3 1\ncolour . silver\npixels\n.x.\n",
         "bad.src:4: error: 'x' is not in the legend"},
        {"picture short of rows", "--bitmap", "bitmap 1 3 2\ncolour . silver\npixels\n...\n",
         "bad.src: error: the picture has 3 of its 6 pixels"},
    };
    // Defines font 1 alone, which gives the case asking for font 7 a font list that lacks it. The
    // file stays the same for all cases, while bad.src is rewritten for each.
    WriteScratch("fonts.src", "font 1 \"MS Sans Serif\" 0 11\n");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteScratch("bad.src", c.text);
        // The font style case passes --fonts twice, first with the good file and then with the bad
        // one.
        const GeneratorRun run = RunGenerator(std::string("--fonts fonts.src ") + c.option + " bad.src");
        EXPECT_EQ(run.status, 1);
        // rfind with position 0 can match only at the very start, so the error must be the first
        // thing printed. The whole output is shown on failure.
        EXPECT_EQ(run.output.rfind(c.expected, 0), 0u) << run.output;
    }
}

TEST(Generator, GoodSourcesWriteTheTable) {
    WriteScratch("good.src", std::string(ScreenHeader) + "push 1 0 0 5 5 0 0 - 0 \"x\"\n");
    // A table left by an earlier run would satisfy the last check even if this run wrote nothing.
    std::filesystem::remove(std::string(LISTXFR_SCRATCH_DIR) + "/out.cpp");
    const GeneratorRun run = RunGenerator("--screen good.src");
    EXPECT_EQ(run.status, 0) << run.output;
    // Standard error is captured as well, so a good build must print no warnings either.
    EXPECT_EQ(run.output, "");
    EXPECT_TRUE(std::filesystem::exists(std::string(LISTXFR_SCRATCH_DIR) + "/out.cpp"));
}

}  // namespace
