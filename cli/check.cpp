/*
 * Runs the check command over files and folders and prints findings and a summary. RunCheck parses
 * the arguments and looks up every path first, so one that cannot be found ends the command before
 * anything is checked. A single CheckRun then takes the paths in order; folders and named files
 * both end in CheckFile, which reads the bytes, has CheckImportFile judge them, compares account
 * numbers within the folder and prints. The run shares the files seen, the accounts of each folder
 * and the counters between paths, so Finish must come last.
 */
#include "cli/check.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <CLI/CLI.hpp>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

#include "cli/import_check.h"
#include "cli/messages.h"

namespace {

// Also the status when the report cannot be written, so that a lost report does not look like a
// run without findings.
constexpr int ExitFound = 1;

// A file to check; named on the command line, or found in a folder.
struct Target {
    std::string path;
    // Decides what a file that is no import file means: a finding if named, a skip if found in a
    // folder.
    bool named;
};

// The accounts files of one folder and every number they hold.
struct FolderAccounts {
    // Names without their folder, used in messages; an empty list means that there is nothing to
    // compare items with.
    std::vector<std::string> files;
    std::unordered_set<std::string> numbers;
};

std::string JoinPath(const std::string& folder, const std::string& name) {
    if (folder.empty() || folder.back() == '/') return folder + name;
    return folder + "/" + name;
}

// "a.txt" gives ".", "/a.txt" gives "/", and "lists/a.txt" gives "lists", so the result can be
// opened as a folder.
std::string FolderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string NameOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool IsTextFileName(const char* name) {
    const std::size_t length = std::strlen(name);
    // The length test keeps the pointer inside the name and leaves out a file called just ".txt".
    return length > 4 && ::strcasecmp(name + length - 4, ".txt") == 0;
}

bool IsRegularFile(const std::string& path) {
    struct stat info {};
    // stat follows symbolic links, so a link to a regular file counts as one.
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

// The regular *.txt files of folder (any case of .txt, not in its
// subfolders), sorted; false with errno set when it cannot be read.
[[nodiscard]] bool ListTextFiles(const std::string& folder, std::vector<std::string>& paths) {
    DIR* directory = ::opendir(folder.c_str());
    if (directory == nullptr) return false;
    while (const dirent* entry = ::readdir(directory)) {
        if (!IsTextFileName(entry->d_name)) continue;
        const std::string path = JoinPath(folder, entry->d_name);
        if (IsRegularFile(path)) paths.push_back(path);
    }
    ::closedir(directory);
    // readdir promises no order; sorting keeps the report the same from run to run.
    std::sort(paths.begin(), paths.end());
    return true;
}

// The whole file; false with errno set.
[[nodiscard]] bool ReadWholeFile(const std::string& path, std::string& bytes) {
    const int descriptor = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0) return false;
    char chunk[65536];
    for (;;) {
        const ssize_t count = ::read(descriptor, chunk, sizeof chunk);
        // A signal may interrupt the read before any byte arrives; that is no failure, so it is
        // tried again.
        if (count < 0 && errno == EINTR) continue;
        if (count <= 0) {
            // close may change errno, and the caller prints it, so the value of the failed read is
            // put back. A count of 0 is the end of the file and gives true.
            const int error = errno;
            ::close(descriptor);
            errno = error;
            return count == 0;
        }
        bytes.append(chunk, static_cast<std::size_t>(count));
    }
}

class CheckRun {
public:
    void CheckPath(const std::string& path);
    int Finish();

private:
    void CheckFolder(const std::string& folder);
    [[nodiscard]] bool CheckFile(const Target& target);
    void CheckAccountUses(const std::string& path, const FileCheck& check, std::vector<Finding>& findings);
    const FolderAccounts& AccountsOf(const std::string& folder);
    void Print(const std::string& path, std::vector<Finding>& findings);
    [[nodiscard]] bool IsNew(const std::string& path);

    // Keyed by the folder as FolderOf spells it. A map keeps its entries in place, so the
    // reference AccountsOf returns stays valid when other folders are added.
    std::map<std::string, FolderAccounts> m_accounts;
    // Device and inode name the file itself, so two spellings of a path, or a link and its target,
    // count as one.
    std::set<std::pair<dev_t, ino_t>> m_seen;
    long long m_checked = 0;
    long long m_skipped = 0;
    long long m_findings = 0;
};

// The same file named twice, or named and found in its folder, is checked once.
bool CheckRun::IsNew(const std::string& path) {
    struct stat info {};
    // Counts as new so that CheckFile goes on to report why the file cannot be read.
    if (::stat(path.c_str(), &info) != 0) return true;
    return m_seen.emplace(info.st_dev, info.st_ino).second;
}

void CheckRun::CheckPath(const std::string& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) {
        CheckFolder(path);
        return;
    }
    // The result matters to CheckFolder alone; for a named file it is true in every case.
    if (IsNew(path)) (void)CheckFile({path, true});
}

void CheckRun::CheckFolder(const std::string& folder) {
    std::vector<std::string> paths;
    std::vector<Finding> findings;
    if (!ListTextFiles(folder, paths)) {
        findings.push_back({FindingKind::Unreadable, 0, {}, std::string("cannot be read: ") + std::strerror(errno)});
        Print(folder, findings);
        return;
    }
    // In the loop the check stands left of "|| held", so it runs for every file. The other way
    // round, the first import file would stop the rest from being checked.
    bool held = false;
    for (const std::string& path : paths) {
        // A file named before counts as held: it was checked already.
        held = (IsNew(path) ? CheckFile({path, false}) : true) || held;
    }
    if (held) return;
    findings.push_back({FindingKind::NoImportFiles, 0, {},
                        "holds no import file this program writes (its *.txt files; subfolders are not read)"});
    Print(folder, findings);
}

// False for a file of a folder that is no import file, which is skipped.
bool CheckRun::CheckFile(const Target& target) {
    std::string bytes;
    std::vector<Finding> findings;
    if (!ReadWholeFile(target.path, bytes)) {
        // An unreadable file counts as checked, and the true result keeps CheckFolder from also
        // saying that the folder holds no import file.
        ++m_checked;
        findings.push_back({FindingKind::Unreadable, 0, {}, std::string("cannot be read: ") + std::strerror(errno)});
        Print(target.path, findings);
        return true;
    }
    FileCheck check = CheckImportFile(bytes);
    // Other text files in a folder (reports, notes) are told, not found fault with.
    if (!check.isImportFile && !target.named) {
        ++m_skipped;
        std::printf("%s: not a Talvero import file this program writes; skipped\n", target.path.c_str());
        return false;
    }
    ++m_checked;
    if (!check.isImportFile) {
        check.findings.push_back({FindingKind::NotImportFile, 0, {},
                                  bytes.empty() ? "is empty; an import file begins with its header line"
                                                : "not a Talvero import file this program writes (its first line "
                                                  "is no header line of one)"});
    }
    // For a file that is no import file the list of account uses is empty, so this adds nothing.
    CheckAccountUses(target.path, check, check.findings);
    Print(target.path, check.findings);
    return true;
}

// Reads the folder on the first request and keeps the result. The entry is made before the
// listing, so a folder that cannot be listed is remembered as having no accounts. This reading is
// apart from CheckFile: it prints nothing, counts nothing and leaves m_seen alone.
const FolderAccounts& CheckRun::AccountsOf(const std::string& folder) {
    const auto found = m_accounts.find(folder);
    if (found != m_accounts.end()) return found->second;
    FolderAccounts& accounts = m_accounts[folder];
    std::vector<std::string> paths;
    if (!ListTextFiles(folder, paths)) return accounts;
    for (const std::string& path : paths) {
        std::string bytes;
        // Passed over without a word here; CheckFile reports such a file when it is itself among
        // those checked.
        if (!ReadWholeFile(path, bytes)) continue;
        const FileCheck check = CheckImportFile(bytes);
        if (!check.isImportFile || check.kind != ListKind::Accounts) continue;
        accounts.files.push_back(NameOf(path));
        accounts.numbers.insert(check.accountNumbers.begin(), check.accountNumbers.end());
    }
    return accounts;
}

// Only where the folder has an accounts file: the items' numbers must be in it.
void CheckRun::CheckAccountUses(const std::string& path, const FileCheck& check, std::vector<Finding>& findings) {
    // Tested first so that a file without account uses does not cause its whole folder to be read.
    if (check.accountUses.empty()) return;
    const FolderAccounts& accounts = AccountsOf(FolderOf(path));
    if (accounts.files.empty()) return;
    std::string files;
    for (std::size_t i = 0; i < accounts.files.size(); ++i) {
        // Three names get the separators "", ", " and " or ", as in "a.txt, b.txt or c.txt".
        files += (i == 0 ? "" : i + 1 < accounts.files.size() ? ", " : " or ") + accounts.files[i];
    }
    for (const AccountUse& use : check.accountUses) {
        // An exact comparison of whole texts: neither side is cut to a column width or changed in
        // case.
        if (accounts.numbers.count(use.number) > 0) continue;
        findings.push_back({FindingKind::MissingAccount, use.line, use.column,
                            QuotedForMessage(use.number) + " is no account number in " + files});
    }
}

void CheckRun::Print(const std::string& path, std::vector<Finding>& findings) {
    // Missing accounts are added after all other findings, so sorting brings them to their lines.
    // A stable sort keeps findings of one line in the order they were made.
    std::stable_sort(findings.begin(), findings.end(),
                     [](const Finding& a, const Finding& b) { return a.line < b.line; });
    for (const Finding& finding : findings) {
        std::string where = path;
        if (finding.line > 0) where += ":" + std::to_string(finding.line);
        if (!finding.column.empty()) where += ": " + finding.column;
        std::printf("%s: %s\n", where.c_str(), finding.what.c_str());
    }
    m_findings += static_cast<long long>(findings.size());
}

int CheckRun::Finish() {
    std::printf("%lld %s checked", m_checked, m_checked == 1 ? "file" : "files");
    if (m_skipped > 0) std::printf(", %lld skipped (not import files)", m_skipped);
    std::printf(", %lld %s.\n", m_findings, m_findings == 1 ? "finding" : "findings");
    // Output is buffered, so a full disk may show only at the flush; ferror also tells of a write
    // that failed earlier.
    if (std::fflush(stdout) != 0 || std::ferror(stdout) != 0) {
        std::fprintf(stderr, "listxfr-convert check: the findings could not be written: %s\n", std::strerror(errno));
        return ExitFound;
    }
    return m_findings > 0 ? ExitFound : ExitConverted;
}

// -1 to go on, else the exit status; CLI11 reports through exceptions.
int ParseCheckLine(CLI::App& app, int argc, char** argv) {
    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp& help) {
        // CallForHelp is itself a ParseError, so it must be caught first. For help, exit prints
        // the text and returns 0, which ends the command as a success.
        return app.exit(help);
    } catch (const CLI::ParseError& error) {
        (void)app.exit(error);
        // Takes the place of CLI11's own error codes, which differ by kind of error.
        return ExitUsage;
    }
    return -1;
}

}  // namespace

int RunCheck(int argc, char** argv) {
    CLI::App app("Checks Talvero import files, as this program writes them, before the import: one line per "
                 "finding (FILE:LINE: COLUMN: what), then a summary. Exits 0 when it finds nothing, 1 when it "
                 "finds something.",
                 "listxfr-convert check");
    std::vector<std::string> paths;
    app.add_option("PATH", paths, "an import file, or a folder whose *.txt files are checked (not its subfolders)")
        ->required();
    const int status = ParseCheckLine(app, argc, argv);
    if (status >= 0) return status;
    for (const std::string& path : paths) {
        struct stat info {};
        if (::stat(path.c_str(), &info) == 0) continue;
        std::fprintf(stderr, "listxfr-convert check: %s: %s\n", path.c_str(), std::strerror(errno));
        return ExitUsage;
    }
    CheckRun run;
    for (const std::string& path : paths) run.CheckPath(path);
    return run.Finish();
}
