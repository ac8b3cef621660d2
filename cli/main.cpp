// listxfr-convert [options] LIST INPUT OUTPUT: one conversion from a
// terminal; with the list all, every list the file holds into a folder.
#include <malloc.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <CLI/CLI.hpp>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <new>
#include <optional>
#include <string>
#include <vector>

#include "cli/TerminalSink.h"
#include "cli/check.h"
#include "cli/messages.h"
#include "cli/run_files.h"
#include "convert/AllListsRun.h"
#include "convert/ConversionReport.h"
#include "convert/ConversionTypes.h"
#include "convert/ExportFile.h"
#include "convert/FailureText.h"
#include "convert/ListKinds.h"
#include "convert/engine.h"
#include "support/NewFile.h"
#include "support/stop.h"
#include "support/text.h"

namespace {

// --item-accounts: the three numbers for every item, or each item's own.
constexpr const char* FixedItemAccounts = "fixed";
constexpr const char* OwnItemAccounts = "own";

struct Options {
    std::string list;
    std::string input;
    std::string output;
    bool jobCards = false;
    std::string assetAccount = DefaultAssetAccount;
    std::string incomeAccount = DefaultIncomeAccount;
    std::string costAccount = DefaultCostAccount;
    std::string itemAccounts = FixedItemAccounts;
    bool force = false;
    bool quiet = false;
    bool positional = false;
    bool uniqueNames = false;
    std::string report;
};

constexpr const char* AllLists = "all";
// OUTPUT that names standard output.
constexpr const char* StandardStream = "-";

std::vector<std::string> ListNames() {
    std::vector<std::string> names;
    for (int i = 0; i < ListKindCount; ++i) names.emplace_back(AllListKinds()[i].commandName);
    names.emplace_back(AllLists);
    return names;
}

std::string ListNamesText() {
    std::string text;
    for (int i = 0; i < ListKindCount; ++i) {
        text += AllListKinds()[i].commandName;
        // A comma follows every name but the last two, " or " joins those, and nothing follows the
        // last: three names a, b and c give "a, b or c".
        text += i + 2 < ListKindCount ? ", " : i + 1 < ListKindCount ? " or " : "";
    }
    return text + "; all: every list the file holds, into OUTPUT as a folder";
}

// An account number of the given first digit: D-NNNN.
std::string AccountValidator(char firstDigit, const std::string& value) {
    // The length is tested first, so the indexing that follows stays in range. With first digit 1,
    // "1-4100" passes, while "4-1100" fails on its first character and "1-41x0" in the digit loop.
    // An empty result is how a CLI11 validator says the value is good; other text is the error
    // shown.
    bool valid = value.size() == 6 && value[0] == firstDigit && value[1] == '-';
    for (std::size_t i = 2; valid && i < 6; ++i) valid = value[i] >= '0' && value[i] <= '9';
    if (valid) return {};
    return std::string("must be ") + firstDigit + "-NNNN (" + firstDigit + ", a dash and four digits)";
}

// CLI11 keeps the reference to value and writes to it while parsing, so the string must outlive
// the parse. The check runs then too, after this function has returned, which is why the lambda
// captures firstDigit by copy. It sees only values given on the command line, not the defaults.
void AddAccountOption(CLI::App& app, const char* name, std::string& value, char firstDigit,
                      const std::string& what) {
    app.add_option(name, value, what)
        ->type_name("N")
        ->check(CLI::Validator(
            [firstDigit](std::string& text) { return AccountValidator(firstDigit, text); },
            std::string(1, firstDigit) + "-NNNN"));
}

void BuildCommandLine(CLI::App& app, Options& options) {
    app.add_option("LIST", options.list, ListNamesText())->required()->check(CLI::IsMember(ListNames()));
    app.add_option("INPUT", options.input, "the IIF export to read (-: standard input)")->required();
    app.add_option("OUTPUT", options.output,
                   "the import file to write, - for standard output (with all: the folder to write into)")
        ->required();
    app.add_flag("--job-cards", options.jobCards, "customers: create cards for jobs (default: skip jobs)");
    AddAccountOption(app, "--asset-account", options.assetAccount, '1',
                     std::string("items: inventory asset account (default ") + DefaultAssetAccount + ")");
    AddAccountOption(app, "--income-account", options.incomeAccount, '4',
                     std::string("items: sales income account (default ") + DefaultIncomeAccount + ")");
    AddAccountOption(app, "--cost-account", options.costAccount, '5',
                     std::string("items: cost of sales account (default ") + DefaultCostAccount + ")");
    app.add_option("--item-accounts", options.itemAccounts,
                   "items: fixed gives every item the three accounts above; own gives each item the numbers "
                   "that the accounts list of the same export gives the accounts it names, the three above "
                   "standing in for names that list lacks (default fixed)")
        ->type_name("fixed|own")
        ->check(CLI::IsMember({FixedItemAccounts, OwnItemAccounts}));
    app.add_flag("--force", options.force, "replace OUTPUT (and the report) when it exists");
    app.add_flag("-q,--quiet", options.quiet, "no progress and no line count");
    app.add_flag("--positional", options.positional,
                 "read the list only at its fixed row and every value by its fixed position, as older "
                 "single-list exports hold them (no search, no column names, no quote, group or CR rules)");
    app.add_flag("--unique-names", options.uniqueNames,
                 "give a line whose name (item number, card name) an earlier line has the first free one: "
                 "the name, cut to fit, with \" 2\", \" 3\"... after it (accounts keep their names)");
    app.add_option("--report", options.report,
                   "write every record not converted and every value cut to FILE (with all: one per list, "
                   "FILE's name with the list's after it, beside its file)")
        ->type_name("FILE");
    app.set_version_flag("--version", LISTXFR_VERSION_TEXT);
    app.footer("listxfr-convert check PATH...: checks import files, or the *.txt files of folders, before the "
               "import; see listxfr-convert check --help.");
}

// Parses; -1 to go on, else the exit status. CLI11 reports through
// exceptions, so they are caught here and nowhere else.
int ParseCommandLine(CLI::App& app, int argc, char** argv) {
    // Help and version requests derive from ParseError in CLI11, so they must be caught before it;
    // otherwise asking for help would end with the usage error status.
    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp& help) {
        return app.exit(help);
    } catch (const CLI::CallForVersion& version) {
        return app.exit(version);
    } catch (const CLI::ParseError& error) {
        (void)app.exit(error);
        // The exit call above is made for the message it prints. CLI11's own error number is
        // dropped in favour of this program's status.
        return ExitUsage;
    }
    return -1;
}

bool PathExists(const std::string& path) {
    struct stat info {};
    // lstat does not follow a symbolic link, so a link whose target is gone still counts as
    // existing and is not written through without --force.
    return ::lstat(path.c_str(), &info) == 0;
}

// Where the check of repeated names stopped; told even when quiet.
void ReportKeyCheckStopped(const ConversionProgress& progress) {
    const std::string stopped = KeyCheckStoppedText(progress.keys);
    if (!stopped.empty()) std::fprintf(stderr, "listxfr-convert: %s\n", stopped.c_str());
}

// Told even when quiet: records and values lost are never lost unseen.
void ReportLosses(const TerminalSink& sink, ListKind kind, const std::string& output, const Options& options) {
    const ConversionProgress& progress = sink.progress;
    const std::string found = ListFoundText(progress, kind);
    if (!found.empty()) std::fprintf(stderr, "listxfr-convert: %s\n", found.c_str());
    const std::string skipped = SkipSummary(progress.skipped);
    if (!skipped.empty()) std::fprintf(stderr, "listxfr-convert: %s\n", skipped.c_str());
    const std::string changed = ByteChangeSummary(progress.bytesChanged);
    if (!changed.empty()) std::fprintf(stderr, "listxfr-convert: %s\n", changed.c_str());
    if (progress.valuesCut > 0) {
        const bool one = progress.valuesCut == 1;
        std::fprintf(stderr, "listxfr-convert: %lld %s; the first is on line %lld of %s.\n",
                     static_cast<long long>(progress.valuesCut),
                     one ? "value did not fit its column and was cut" : "values did not fit their columns and were cut",
                     static_cast<long long>(progress.firstCutLine), output.c_str());
    }
    const std::string repeated = KeySummary(progress.keys, kind, options.uniqueNames);
    if (!repeated.empty()) std::fprintf(stderr, "listxfr-convert: %s\n", repeated.c_str());
    ReportKeyCheckStopped(progress);
}

bool Exists(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0;
}

std::string OutputName(const std::string& output) {
    return output == StandardStream ? std::string("standard output") : output;
}

// The file and cause of a failure, after its message; on stderr always.
void ReportFailure(const ConversionProgress& progress, const std::string& input, const std::string& output) {
    const bool exists = output != StandardStream && Exists(output);
    const std::string inputName = input == StandardStream ? std::string("standard input") : input;
    const std::string text = FailureText(progress.failure, inputName.c_str(), OutputName(output).c_str(), exists);
    if (!text.empty()) std::fprintf(stderr, "listxfr-convert: %s\n", text.c_str());
}


void Report(ConversionResult result, ListKind kind, const TerminalSink& sink, const Options& options) {
    char message[512];
    FormatResultMessage(result, kind, message, sizeof message);
    FILE* stream = IsConvertedResult(result) ? stdout : stderr;
    // Lines of the output itself may be on stdout.
    if (options.output == StandardStream) stream = stderr;
    std::fprintf(stream, "%s\n", message);
    if (result == ConversionResult::Failed || result == ConversionResult::OpenFailed) {
        ReportFailure(sink.progress, options.input, options.output);
        return;
    }
    ReportLosses(sink, kind, OutputName(options.output), options);
    if (options.quiet || sink.progress.outputOpened == 0) return;
    std::fprintf(stream, "%lld lines written to %s (%lld records).\n",
                 static_cast<long long>(sink.progress.linesWritten), OutputName(options.output).c_str(),
                 static_cast<long long>(sink.progress.recordsWritten));
}

// True means the caller must stop; the message has been printed by then. With --force the path is
// not even looked up.
bool RefuseExisting(const std::string& path, const Options& options) {
    if (options.force || !PathExists(path)) return false;
    std::fprintf(stderr, "listxfr-convert: %s exists; use --force to replace it\n", path.c_str());
    return true;
}

Placing PlacingFor(const Options& options) {
    return options.force ? Placing::ReplaceExisting : Placing::KeepExisting;
}

// The request's settings from the options.
ConversionResult MakeRequest(ConversionRequest& request, const Options& options, const std::string& output) {
    const ConversionResult result = SetRequestPaths(request, options.input.c_str(), output.c_str());
    if (result != ConversionResult::Converted) return result;
    request.jobCards = options.jobCards ? 1 : 0;
    request.readByPosition = options.positional ? 1 : 0;
    request.uniqueNames = options.uniqueNames ? 1 : 0;
    request.keepExisting = options.force ? 0 : 1;
    request.toStandardOutput = output == StandardStream ? 1 : 0;
    request.ownItemAccounts = options.itemAccounts == OwnItemAccounts ? 1 : 0;
    CopyText(request.assetAccount, RequestAccountSize, options.assetAccount.c_str());
    CopyText(request.incomeAccount, RequestAccountSize, options.incomeAccount.c_str());
    CopyText(request.costAccount, RequestAccountSize, options.costAccount.c_str());
    return ConversionResult::Converted;
}

// The run itself.
ConversionResult RunEngine(const ListKindInfo& info, const Options& options, const ExportFile& input,
                           const std::string& output, TerminalSink& sink) {
    ConversionRequest request;
    const ConversionResult result = MakeRequest(request, options, output);
    if (result != ConversionResult::Converted) return result;
    return CreateAndRunConverter(info.kind, request, input, sink);
}

// The report is written beside its path and put there only when the
// output was: a failed run leaves neither.
ConversionResult RunWithReport(const ListKindInfo& info, const Options& options, const ExportFile& input,
                               const std::string& output, const std::string& reportPath, TerminalSink& sink) {
    NewFile report;
    const int copy = report.Create(reportPath.c_str()) == 1 ? ::dup(report.Descriptor()) : -1;
    std::FILE* file = copy >= 0 ? ::fdopen(copy, "w") : nullptr;
    if (file == nullptr) {
        std::fprintf(stderr, "listxfr-convert: cannot write the report %s: %s\n", reportPath.c_str(),
                     std::strerror(errno));
        if (copy >= 0) ::close(copy);
        return ConversionResult::OpenFailed;
    }
    ReportWriter writer(file);
    sink.notes = &writer;
    ConversionResult result = RunEngine(info, options, input, output, sink);
    sink.notes = nullptr;
    const bool written = writer.Good() && std::fflush(file) == 0;
    std::fclose(file);
    // A run that put no output in place has nothing to report on.
    if (sink.progress.outputOpened == 0 || result == ConversionResult::Failed) return result;
    if (!written || report.Place(PlacingFor(options)) != 1) {
        std::fprintf(stderr, "listxfr-convert: the report %s could not be written: %s\n", reportPath.c_str(),
                     std::strerror(written ? errno : EIO));
        if (IsConvertedResult(result)) result = ConversionResult::Failed;
    }
    return result;
}

// One list into output: the engine's result, with the sink's counts.
ConversionResult RunList(const ListKindInfo& info, const Options& options, const ExportFile& input,
                         const std::string& output, const std::string& reportPath, TerminalSink& sink) {
    if (reportPath.empty()) return RunEngine(info, options, input, output, sink);
    return RunWithReport(info, options, input, output, reportPath, sink);
}

// The input, opened once for every list of the run (and copied once where
// it can be read only once); "-" is standard input. A path the request
// cannot hold is not opened: each run refuses it.
void OpenInput(const Options& options, ExportFile& input) {
    if (options.input == "-") {
        (void)input.OpenStandardInput();
    } else if (options.input.size() < static_cast<std::size_t>(RequestPathSize)) {
        (void)input.Open(options.input.c_str());
    }
}

// Exits 7 when two files of the run are one, or one to be written is no
// regular file, before anything is opened for writing.
bool RefuseRunFiles(const std::vector<RunFile>& files) {
    const std::string problem = CheckRunFiles(files);
    if (problem.empty()) return false;
    char message[512];
    FormatResultMessage(ConversionResult::OpenFailed, ListKind::Accounts, message, sizeof message);
    std::fprintf(stderr, "%s\nlistxfr-convert: %s\n", message, problem.c_str());
    return true;
}

// A stop by SIGTERM ends with its own status, as a shell reports it.
int ExitStatusOfRun(ConversionResult result) {
    if (result == ConversionResult::Canceled && StopSignal() == SIGTERM) return ExitTerminated;
    return ExitStatusOf(result);
}

ProgressDisplay DisplayFor(const Options& options) {
    // The test is on stderr, where the progress line is drawn, so redirecting stdout alone does
    // not hide it.
    return !options.quiet && ::isatty(STDERR_FILENO) ? ProgressDisplay::Shown : ProgressDisplay::Hidden;
}

int Convert(const Options& options) {
    const ListKindInfo* info = FindListKind(options.list.c_str());
    if (info == nullptr) return ExitUsage;
    if (options.output != StandardStream && RefuseExisting(options.output, options)) return ExitUsage;
    if (!options.report.empty() && RefuseExisting(options.report, options)) return ExitUsage;
    std::vector<RunFile> files = {{options.input, "the export", false}, {options.output, "the output", true}};
    if (!options.report.empty()) files.push_back({options.report, "the report", true});
    if (RefuseRunFiles(files)) return ExitStatusOf(ConversionResult::OpenFailed);
    ExportFile input;
    OpenInput(options, input);
    TerminalSink sink(DisplayFor(options));
    const ConversionResult result = RunList(*info, options, input, options.output, options.report, sink);
    sink.ClearLine();
    Report(result, info->kind, sink, options);
    return ExitStatusOfRun(result);
}

std::string JoinPath(const std::string& folder, const std::string& name) {
    // Avoids a doubled slash: "out" and "out/" both give "out/name". An empty folder gives the
    // bare name.
    if (folder.empty() || folder.back() == '/') return folder + name;
    return folder + "/" + name;
}

// The report of one list under all: FILE's name with the list's after it,
// in the folder: report.txt gives report-customers.txt.
std::string ListReportPath(const Options& options, const ListKindInfo& info) {
    if (options.report.empty()) return {};
    std::string name = options.report;
    const std::size_t slash = name.rfind('/');
    // The folder part goes before the dot is looked for, so a dot in a folder name is not taken
    // for an extension: "v1.2/report" gives "report-customers". Only the name of FILE is used, and
    // the result is put in the output folder.
    if (slash != std::string::npos) name = name.substr(slash + 1);
    const std::size_t dot = name.rfind('.');
    // Only the last dot starts the extension: "a.b.txt" gives "a.b-customers.txt". A leading dot
    // is part of the name, so ".log" gives ".log-customers".
    const std::string stem = dot == std::string::npos || dot == 0 ? name : name.substr(0, dot);
    const std::string extension = dot == std::string::npos || dot == 0 ? "" : name.substr(dot);
    return JoinPath(options.output, stem + "-" + info.commandName + extension);
}

// A list the file does not hold: its header row is nowhere in it.
bool NotInFile(ConversionResult result, const ConversionProgress& progress) {
    // A result of NotExportFile counts as absence only if no export header row was seen. With one
    // seen, ConvertAll treats it as a failure of that list.
    return result == ConversionResult::ListMissing ||
           (result == ConversionResult::NotExportFile && progress.exportHeaderRow == 0);
}

// The lines that repeat a name, for the line of a list under all.
std::string RepeatedText(const KeyCounts& keys) {
    if (keys.repeated <= 0) return {};
    std::string text = ", " + std::to_string(keys.repeated) + " with a name of an earlier line";
    if (keys.renamed > 0) text += " (" + std::to_string(keys.renamed) + " renamed)";
    return text;
}

// The line of a list converted under all; records with bytes changed
// only where there are some.
void PrintConverted(const ListKindInfo& info, const std::string& output, const ConversionProgress& progress) {
    const std::int64_t changed = progress.bytesChanged.records;
    const std::string changedText = changed > 0 ? ", " + std::to_string(changed) + " with bytes changed" : "";
    std::printf("%s: converted into %s: %lld records written, %lld skipped, %lld cut%s%s.\n", info.displayName,
                output.c_str(), static_cast<long long>(progress.recordsWritten),
                static_cast<long long>(progress.skipped.total), static_cast<long long>(progress.valuesCut),
                changedText.c_str(), RepeatedText(progress.keys).c_str());
    std::fflush(stdout);
    ReportKeyCheckStopped(progress);
}

// One list of all: its sink, output and report, which is written as the
// report of the list alone is.
struct ListPart {
    const ListKindInfo* info = nullptr;
    std::string output;
    std::string reportPath;
    TerminalSink sink{ProgressDisplay::Hidden};
    NewFile report;
    std::FILE* file = nullptr;
    std::optional<ReportWriter> writer;
    // Why the report could not be begun, told in the list's turn.
    std::string reportError;
};

// False when the report cannot be begun: the list is then not run.
bool BeginReport(ListPart& part) {
    if (part.reportPath.empty()) return true;
    const int copy = part.report.Create(part.reportPath.c_str()) == 1 ? ::dup(part.report.Descriptor()) : -1;
    part.file = copy >= 0 ? ::fdopen(copy, "w") : nullptr;
    if (part.file == nullptr) {
        part.reportError = "listxfr-convert: cannot write the report " + part.reportPath + ": " + std::strerror(errno);
        if (copy >= 0) ::close(copy);
        return false;
    }
    part.sink.notes = &part.writer.emplace(part.file);
    return true;
}

// The report put in place where the list's output was.
ConversionResult FinishReport(ListPart& part, ConversionResult result, const Options& options) {
    if (part.file == nullptr) return result;
    part.sink.notes = nullptr;
    const bool written = part.writer->Good() && std::fflush(part.file) == 0;
    std::fclose(part.file);
    part.file = nullptr;
    if (part.sink.progress.outputOpened == 0 || result == ConversionResult::Failed) return result;
    if (!written || part.report.Place(PlacingFor(options)) != 1) {
        std::fprintf(stderr, "listxfr-convert: the report %s could not be written: %s\n", part.reportPath.c_str(),
                     std::strerror(written ? errno : EIO));
        if (IsConvertedResult(result)) result = ConversionResult::Failed;
    }
    return result;
}

// Every list in one reading of the file.
void RunEveryList(const Options& options, const ExportFile& input, ListPart (&parts)[ListKindCount],
                  ListRun (&runs)[ListKindCount]) {
    for (int i = 0; i < ListKindCount; ++i) {
        ListPart& part = parts[i];
        part.info = &AllListKinds()[i];
        part.output = JoinPath(options.output, part.info->defaultFile);
        part.reportPath = ListReportPath(options, *part.info);
        runs[i].sink = &part.sink;
        runs[i].run = BeginReport(part);
        if (!runs[i].run) runs[i].result = ConversionResult::OpenFailed;
        const ConversionResult made = MakeRequest(runs[i].request, options, part.output);
        if (made != ConversionResult::Converted) {
            runs[i].run = false;
            runs[i].result = made;
        }
    }
    TerminalSink display(DisplayFor(options));
    RunAllLists(runs, input, display);
    display.ClearLine();
}

// What all tells of one list; false once a stop ended it. told: the
// stop was told already.
bool TellList(ListPart& part, ConversionResult result, const Options& options, int& held, int& status,
              bool& told) {
    const ListKindInfo& info = *part.info;
    const ConversionProgress& progress = part.sink.progress;
    if (!part.reportError.empty()) std::fprintf(stderr, "%s\n", part.reportError.c_str());
    result = FinishReport(part, result, options);
    if (result == ConversionResult::Canceled) {
        if (!told || progress.outputOpened != 0) {
            std::printf("%s: canceled; %lld lines written to %s.\n", info.displayName,
                        static_cast<long long>(progress.linesWritten), part.output.c_str());
        }
        told = true;
        status = ExitStatusOfRun(result);
        return false;
    }
    if (NotInFile(result, progress)) {
        std::printf("%s: not in the file.\n", info.displayName);
        return true;
    }
    ++held;
    if (IsConvertedResult(result)) {
        PrintConverted(info, part.output, progress);
        return true;
    }
    char message[512];
    FormatResultMessage(result, info.kind, message, sizeof message);
    std::fflush(stdout);
    std::fprintf(stderr, "%s: failed: %s\n", info.displayName, message);
    ReportFailure(progress, options.input, part.output);
    if (status == ExitConverted) status = ExitStatusOf(result);
    return true;
}

int ConvertAll(const Options& options) {
    struct stat folder {};
    if (::stat(options.output.c_str(), &folder) != 0 || !S_ISDIR(folder.st_mode)) {
        std::fprintf(stderr, "listxfr-convert: %s is not a folder\n", options.output.c_str());
        return ExitUsage;
    }
    // Nothing is written unless every file may be.
    std::vector<RunFile> files = {{options.input, "the export", false}};
    for (int i = 0; i < ListKindCount; ++i) {
        const ListKindInfo& info = AllListKinds()[i];
        const std::string output = JoinPath(options.output, info.defaultFile);
        if (RefuseExisting(output, options)) return ExitUsage;
        files.push_back({output, "the output", true});
        const std::string report = ListReportPath(options, info);
        if (!report.empty() && RefuseExisting(report, options)) return ExitUsage;
        if (!report.empty()) files.push_back({report, "the report", true});
    }
    if (RefuseRunFiles(files)) return ExitStatusOf(ConversionResult::OpenFailed);
    ExportFile input;
    OpenInput(options, input);
    ListPart parts[ListKindCount];
    ListRun runs[ListKindCount];
    RunEveryList(options, input, parts, runs);
    int status = ExitConverted;
    int held = 0;
    bool exportHeader = false;
    bool canceled = false;
    // A stop ends every list still reading at once: each that has its file
    // tells it, and the first tells it when none has.
    bool told = false;
    for (int i = 0; i < ListKindCount; ++i) {
        if (runs[i].result == ConversionResult::Canceled && parts[i].sink.progress.outputOpened != 0) told = true;
    }
    for (int i = 0; i < ListKindCount; ++i) {
        exportHeader = exportHeader || parts[i].sink.progress.exportHeaderRow != 0;
        if (!TellList(parts[i], runs[i].result, options, held, status, told)) canceled = true;
    }
    if (canceled || held > 0) return status;
    // A file that holds no list at all and has no HDR rows is no export.
    char message[512];
    const ConversionResult result = exportHeader ? ConversionResult::ListMissing : ConversionResult::NotExportFile;
    if (exportHeader) {
        CopyText(message, sizeof message, "The file you have chosen holds none of the lists.");
    } else {
        FormatResultMessage(result, ListKind::Accounts, message, sizeof message);
    }
    std::fprintf(stderr, "%s\n", message);
    return ExitStatusOf(result);
}

}  // namespace

// Left to escape: CLI11's errors in declaring options, a bug that any run
// meets at once; its parse errors are caught where the line is parsed.
int main(int argc, char** argv) {  // NOLINT(bugprone-exception-escape)
#if defined(__GLIBC__)
    // The large blocks of a run (buffers, pieces, key tables) go back to
    // the system when freed, rather than staying in glibc's heap for
    // blocks that no later part of the run asks for.
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
#endif
    try {
        // check only reads: an interrupt ends it as it ends any reader.
        if (argc >= 2 && std::strcmp(argv[1], CheckCommand) == 0) return RunCheck(argc - 1, argv + 1);
        TerminalSink::InstallInterruptHandler();
        CLI::App app("Converts a QuickBooks IIF list export into a Talvero import file.",
                     "listxfr-convert");
        Options options;
        BuildCommandLine(app, options);
        const int status = ParseCommandLine(app, argc, argv);
        if (status >= 0) return status;
        return options.list == AllLists ? ConvertAll(options) : Convert(options);
    } catch (const std::bad_alloc&) {
        std::fputs("listxfr-convert: out of memory\n", stderr);
        return ExitFailed;
    }
}
