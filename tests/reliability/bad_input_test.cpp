// A table of bad inputs and bad paths run through listxfr-convert: each
// ends with its result and exit status, leaves the input's bytes as they
// were, and leaves either no output, a whole one, or one it reports as not
// converted.
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "reliability_fixture.h"

namespace {

namespace fs = std::filesystem;

// CheckOutput aside, a case is judged by its exit status and one of these texts, searched for as a
// substring of the run's output. In the table they go in pairs: 0 with ConvertedText, 1 with
// FailedText, 4 with NoCustomersText, 5 with NotExportText and 7 with OpenFailedText.
constexpr const char* ConvertedText = "The export file has been converted.";
constexpr const char* FailedText = "The Utility was unable to convert the export file.";
constexpr const char* NotExportText = "The file you have chosen is not a QuickBooks export file.";
constexpr const char* OpenFailedText = "There was a problem opening one fo the files.";
constexpr const char* NoCustomersText =
    "The file you have chosen does not contain QuickBooks Customers list information.";

// Both markers are negative so that they cannot be mistaken for a real line count in outputLines.
constexpr int NoOutput = -1;      // the output path must not exist afterwards
constexpr int OutputExisted = -2;  // the output path names the input or a folder

// The status stays at -1, which no case expects, when the program could not be started or waited
// for.
struct ProgramRun {
    int status = -1;
    std::string out;
    std::string err;
};

// Runs the converter with arguments, as the unprivileged user when asked
// (and when running as root), collecting its status and both streams.
ProgramRun RunProgram(const std::vector<std::string>& arguments, const fs::path& folder, bool unprivileged) {
    // The streams go to files rather than pipes, so a child that prints a lot cannot block while
    // the parent sits in waitpid.
    const fs::path outPath = folder / "stdout.txt";
    const fs::path errPath = folder / "stderr.txt";
    std::vector<char*> argv;
    std::string program = LISTXFR_CONVERT_PROGRAM;
    argv.push_back(program.data());
    // execv takes pointers to writable characters, so the arguments are copied. The copies must
    // not grow or go away once argv points into them.
    std::vector<std::string> copies = arguments;
    for (std::string& argument : copies) argv.push_back(argument.data());
    argv.push_back(nullptr);

    // argv is complete before the fork, which leaves the child only system calls to make before it
    // is replaced.
    const pid_t child = ::fork();
    if (child == 0) {
        const int out = ::open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int err = ::open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        // Statuses 120, 121 and 122 mark a failed set-up in the child: redirection, dropping
        // rights, exec. No case expects them, so such a failure shows as a wrong status. _exit
        // also keeps the child from flushing stdio buffers or running exit handlers inherited from
        // the test.
        if (out < 0 || err < 0 || ::dup2(out, 1) < 0 || ::dup2(err, 2) < 0) ::_exit(120);
        if (unprivileged && ::geteuid() == 0) {
            // The group goes first: once the user is no longer root, the process may not change
            // its group.
            if (::setgid(UnprivilegedUser) != 0 || ::setuid(UnprivilegedUser) != 0) ::_exit(121);
        }
        ::execv(argv[0], argv.data());
        ::_exit(122);
    }
    ProgramRun run;
    int status = 0;
    if (child < 0 || ::waitpid(child, &status, 0) != child) return run;
    // Death by a signal becomes 128 plus its number, so a segmentation fault (11) gives 139. The
    // highest status in the table is 64, so a crash cannot pass for an expected result.
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    // Read only after waitpid has returned, when the child has finished writing.
    run.out = ReadWholeFile(outPath);
    run.err = ReadWholeFile(errPath);
    return run;
}

std::string Repeat(const std::string& text, int count) {
    std::string repeated;
    // Reserved in one go, since the table repeats a 21-byte row a million times, about 21 MB.
    repeated.reserve(text.size() * static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) repeated += text;
    return repeated;
}

// The rows follow the customers head directly, so each must bring its own line end. With no rows
// the converter is still expected to succeed and write one line.
std::string CustomersExport(const std::string& rows) { return ExportHead(ListKind::Customers) + rows; }

std::string EveryByteValue() {
    std::string bytes;
    // Sixteen rounds of 256 values make 4096 bytes, line ends, NUL and Ctrl-Z among them.
    for (int round = 0; round < 16; ++round) {
        for (int value = 0; value < 256; ++value) bytes += static_cast<char>(value);
    }
    return bytes;
}

// Binary noise with no line end and no Ctrl-Z: one row far over the limit.
std::string NoiseWithoutLineEnd() {
    // The fixed seed gives the same noise on each run, so a failure can be repeated.
    std::mt19937 random(11);
    std::string bytes;
    // Only kept bytes count towards the size, so the row ends up exactly 9000 long whatever the
    // filter drops. The table already expects failure for a row of 8192.
    while (bytes.size() < 9000) {
        const char c = static_cast<char>(random() & 0xff);
        if (c != '\n' && c != '\r' && c != 26) bytes += c;
    }
    return bytes;
}

std::string CrOnlyLineEnds() {
    std::string text = CustomersExport("CUST\tAnn\nCUST\tBob\n");
    // The replacement runs over the finished text, so the head's own line ends become CR too and
    // no LF is left anywhere.
    for (char& c : text) {
        if (c == '\n') c = '\r';
    }
    return text;
}

// One row of the table: what Prepare builds, what the command line says, and what must come out.
// Prepare picks its set-up by comparing inputName and outputName with fixed names, so renaming a
// path in the table also changes what is built for it.
struct Case {
    const char* name;
    const char* list;
    std::string input;       // bytes of in.iif, written unless the case makes its own paths
    const char* inputName;   // the INPUT argument, relative to the case's folder
    std::string outputName;  // the OUTPUT argument
    bool force;
    bool unprivileged;
    int status;
    // Matched as a part of the stream, which is why the refusal without --force can give just one
    // word.
    const char* message;  // on stdout for status 0, else on stderr
    // The count includes the heading line: Ann and Bob make 3, and rows of another list add
    // nothing.
    int outputLines;      // whole lines expected in the output, or NoOutput / OutputExisted
    std::string mustContain = {};  // bytes the output must hold
};

std::vector<Case> Cases() {
    const std::string longName(5000, 'N');
    // Both names stay within the row limit, so only the field length is tested: tag, tab, 6000
    // letters, three tabs and Bill make 6012 characters. The row that must fail is built to the
    // exact edge instead, 5 + 8187 = 8192.
    const std::string overLongName(6000, 'L');
    return {
        {"every byte value", "customers", EveryByteValue(), "in.iif", "out.txt", false, false, 5,
         NotExportText, NoOutput},
        {"binary noise without a line end", "customers", NoiseWithoutLineEnd(), "in.iif", "out.txt",
         false, false, 1, FailedText, NoOutput},
        {"a megabyte of NUL bytes", "customers", std::string(1 << 20, '\0'), "in.iif", "out.txt",
         false, false, 1, FailedText, NoOutput},
        // Ends before the list's own header row: no file, and no success.
        {"a few NUL bytes", "customers", std::string(64, '\0'), "in.iif", "out.txt", false, false, 5,
         NotExportText, NoOutput},
        {"CR-only line ends, as classic Mac exports write", "customers", CrOnlyLineEnds(), "in.iif", "out.txt",
         false, false, 0, ConvertedText, 3, "Bob"},
        {"only the header rows", "customers",
         "!HDR\tPROD\tVER\nHDR\tQuickBooks\tVersion 4.0\n", "in.iif", "out.txt", false, false, 4,
         NoCustomersText, NoOutput},
        {"the header rows and the list's row", "customers", CustomersExport(""), "in.iif", "out.txt",
         false, false, 0, ConvertedText, 1},
        {"the list's row, then 10^6 empty rows", "customers", CustomersExport(std::string(1000000, '\n')),
         "in.iif", "out.txt", false, false, 0, ConvertedText, 1},
        {"the list's row, then 10^6 rows of another list", "customers",
         CustomersExport(Repeat("VEND\tAcme\t\t\tAcme Inc\n", 1000000)), "in.iif", "out.txt", false, false,
         0, ConvertedText, 1},
        {"another list's header row", "customers", ExportHead(ListKind::Vendors) + "VEND\tAcme\n", "in.iif",
         "out.txt", false, false, 4, NoCustomersText, NoOutput},
        {"Windows-1252 and UTF-8 bytes pass unchanged", "customers",
         CustomersExport("CUST\tAnn\nCUST\tCaf\xe9 \x80 Caf\xc3\xa9 \xf0\x9f\x98\x80\n"), "in.iif",
         "out.txt", false, false, 0, ConvertedText, 3, "\nCaf\xe9 \x80 Caf\xc3\xa9 \xf0\x9f\x98\x80\t"},
        {"a name of 5,000 characters", "customers", CustomersExport("CUST\t" + longName + "\t\t\tBill\n"),
         "in.iif", "out.txt", false, false, 0, ConvertedText, 2, "N\t\tBill\t"},
        {"a name past the field limit keeps later columns", "customers",
         CustomersExport("CUST\t" + overLongName + "\t\t\tBill\n"), "in.iif", "out.txt", false, false, 0,
         ConvertedText, 2, "L\t\tBill\t"},
        {"a row of 8192 characters after a record", "customers",
         CustomersExport("CUST\tAnn\nCUST\t" + std::string(8187, 'x') + "\nCUST\tBob\n"), "in.iif", "out.txt",
         false, false, 1, FailedText, NoOutput},
        {"a folder as input", "customers", "", "folder", "out.txt", false, false, 7, OpenFailedText, NoOutput},
        {"an input without read permission", "customers", CustomersExport("CUST\tAnn\n"), "locked.iif",
         "out.txt", false, true, 7, OpenFailedText, NoOutput},
        {"a folder as output", "customers", CustomersExport("CUST\tAnn\n"), "in.iif", "out-folder", true,
         false, 7, OpenFailedText, OutputExisted},
        {"an output path too long for the request", "customers", CustomersExport("CUST\tAnn\n"), "in.iif",
         "long/" + std::string(250, 'o') + "/" + std::string(250, 'o') + "/" + std::string(250, 'o') + "/" +
             std::string(250, 'o') + ".txt",
         false, false, 7, OpenFailedText, NoOutput},
        {"an output in a missing folder", "customers", CustomersExport("CUST\tAnn\n"), "in.iif",
         "missing/out.txt", false, false, 7, OpenFailedText, NoOutput},
        {"an output in a read-only folder", "customers", CustomersExport("CUST\tAnn\n"), "in.iif",
         "read-only/out.txt", false, true, 7, OpenFailedText, NoOutput},
        {"the input as its own output", "customers", CustomersExport("CUST\tAnn\n"), "in.iif", "in.iif", true,
         false, 7, OpenFailedText, OutputExisted},
        {"the input as output through a hard link", "customers", CustomersExport("CUST\tAnn\n"), "in.iif",
         "hard-link.iif", true, false, 7, OpenFailedText, OutputExisted},
        {"the input as output through a symbolic link", "customers", CustomersExport("CUST\tAnn\n"), "in.iif",
         "symbolic-link.iif", true, false, 7, OpenFailedText, OutputExisted},
        {"a hard link to the input, without --force", "customers", CustomersExport("CUST\tAnn\n"), "in.iif",
         "hard-link.iif", false, false, 64, "exists", OutputExisted},
    };
}

class BadInputTest : public ScratchFolderTest {
protected:
    // The case's own folder with its input, links and folders.
    fs::path Prepare(const Case& c, int index) {
        // Numbered folders keep the cases apart, so an output left by one cannot be taken for
        // another's.
        const fs::path folder = Path(std::to_string(index));
        fs::create_directories(folder);
        // Set explicitly because the umask may have narrowed it. The unprivileged user must be
        // able to work here, or a refusal would come from this folder and not from the path under
        // test.
        fs::permissions(folder, fs::perms::all);
        const std::string inputName = c.inputName;
        if (inputName == "folder") {
            fs::create_directory(folder / "folder");
        } else {
            WriteWholeFile(folder / inputName, c.input);
            // A fixed mode of 0644, whatever the umask, lets the unprivileged user read the input
            // when only the output should be refused.
            fs::permissions(folder / inputName, fs::perms::owner_read | fs::perms::owner_write |
                                                    fs::perms::group_read | fs::perms::others_read);
        }
        // Taken away after the write, which needs the permission. Root ignores these bits, hence
        // the unprivileged flag on this case.
        if (inputName == "locked.iif") fs::permissions(folder / inputName, fs::perms::none);
        const std::string outputName = c.outputName;
        // A hard link needs its target to exist, so the input is written first. Both names then
        // lead to the same file, which comparing paths as text would not reveal.
        if (outputName == "hard-link.iif") fs::create_hard_link(folder / inputName, folder / outputName);
        // The target is relative and resolves from the link's own folder, so the bare input name
        // is enough.
        if (outputName == "symbolic-link.iif") fs::create_symlink(inputName, folder / outputName);
        if (outputName == "out-folder") fs::create_directory(folder / outputName);
        // Every folder of the long path exists, so only its length can refuse it.
        if (outputName.rfind("long/", 0) == 0) fs::create_directories((folder / outputName).parent_path());
        if (outputName.rfind("read-only/", 0) == 0) {
            fs::create_directory(folder / "read-only");
            // Without write permission the folder can be entered and listed, but no file can be
            // created in it.
            fs::permissions(folder / "read-only", fs::perms::owner_read | fs::perms::owner_exec |
                                                      fs::perms::group_read | fs::perms::group_exec |
                                                      fs::perms::others_read | fs::perms::others_exec);
        }
        return folder;
    }
};

void CheckOutput(const Case& c, const fs::path& output) {
    // Where the path names the input, the caller's comparison of the input before and after covers
    // it.
    if (c.outputLines == OutputExisted) return;
    if (c.outputLines == NoOutput) {
        EXPECT_FALSE(fs::exists(output)) << "an output was left behind";
        // A refused run must not create the missing folder either. For outputs in other folders
        // the name comparison is false and this passes.
        EXPECT_FALSE(fs::exists(output.parent_path()) && output.parent_path().filename() == "missing");
        return;
    }
    // A failed assertion leaves only this function, so the remaining cases still run.
    ASSERT_TRUE(fs::exists(output));
    const std::string bytes = ReadWholeFile(output);
    std::int64_t lines = 0;
    // This call also fills lines, so it has to come before the count is compared.
    EXPECT_EQ(ImportFileProblem(bytes, lines), "");
    EXPECT_EQ(lines, c.outputLines);
    if (!c.mustContain.empty()) {
        EXPECT_NE(bytes.find(c.mustContain), std::string::npos);
    }
}

TEST_F(BadInputTest, EachEndsWithItsResultAndLeavesTheInputAlone) {
    const std::vector<Case> cases = Cases();
    // The scratch folder is opened as well, since the unprivileged user has to pass through it to
    // reach a case's folder.
    fs::permissions(m_folder, fs::perms::all);
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.name);
        const fs::path folder = Prepare(c, static_cast<int>(i));
        const fs::path input = folder / c.inputName;
        // False for the folder given as input, which has no bytes to hash or compare.
        const bool inputIsFile = fs::is_regular_file(input);
        struct stat before {};
        ::stat(input.c_str(), &before);
        const std::uint64_t hashBefore = inputIsFile ? HashFile(input) : 0;

        std::vector<std::string> arguments = {"-q"};
        if (c.force) arguments.push_back("--force");
        arguments.push_back(c.list);
        arguments.push_back(input.string());
        arguments.push_back((folder / c.outputName).string());
        const ProgramRun run = RunProgram(arguments, folder, c.unprivileged);

        EXPECT_EQ(run.status, c.status) << "stdout: " << run.out << "\nstderr: " << run.err;
        // Success is reported on stdout and failure on stderr, so the message is looked for only
        // where it belongs.
        const std::string& stream = c.status == 0 ? run.out : run.err;
        EXPECT_NE(stream.find(c.message), std::string::npos) << "stdout: " << run.out << "\nstderr: " << run.err;
        // The success message goes to stdout: a failed run prints nothing there.
        if (c.status != 0) {
            EXPECT_EQ(run.out, "") << "a failed run was reported on stdout";
        }
        if (inputIsFile) {
            // Gives the locked input its read bit back for hashing. A mode change moves the file's
            // change time, not its modification time, so the checks below are unaffected.
            fs::permissions(input, fs::perms::owner_read, fs::perm_options::add);
            struct stat after {};
            ::stat(input.c_str(), &after);
            EXPECT_EQ(HashFile(input), hashBefore) << "the input's bytes changed";
            EXPECT_EQ(after.st_size, before.st_size);
            // The modification time, down to the nanosecond, catches an input rewritten with
            // identical bytes, which hash and size would miss.
            EXPECT_EQ(after.st_mtim.tv_sec, before.st_mtim.tv_sec);
            EXPECT_EQ(after.st_mtim.tv_nsec, before.st_mtim.tv_nsec);
        }
        CheckOutput(c, folder / c.outputName);
    }
}

}  // namespace
