// listxfr-convert [options] LIST INPUT OUTPUT: one conversion from a terminal.
#include <sys/stat.h>
#include <unistd.h>

#include <CLI/CLI.hpp>
#include <cstdio>
#include <map>
#include <new>
#include <string>

#include "cli/TerminalSink.h"
#include "cli/messages.h"
#include "convert/ConversionTypes.h"
#include "convert/engine.h"
#include "support/text.h"

namespace {

struct Options {
    std::string list;
    std::string input;
    std::string output;
    bool jobCards = false;
    std::string assetAccount = "1-4100";
    std::string incomeAccount = "4-1100";
    std::string costAccount = "5-5100";
    bool force = false;
    bool quiet = false;
};

ListKind KindOfList(const std::string& list) {
    static const std::map<std::string, ListKind> kinds = {
        {"accounts", ListKind::Accounts},      {"customers", ListKind::Customers},
        {"vendors", ListKind::Vendors},        {"employees", ListKind::Employees},
        {"other-names", ListKind::OtherNames}, {"items", ListKind::Items},
    };
    const auto found = kinds.find(list);
    return found != kinds.end() ? found->second : ListKind::Accounts;
}

// An account number of the given first digit: D-NNNN.
std::string AccountValidator(char firstDigit, const std::string& value) {
    bool valid = value.size() == 6 && value[0] == firstDigit && value[1] == '-';
    for (std::size_t i = 2; valid && i < 6; ++i) valid = value[i] >= '0' && value[i] <= '9';
    if (valid) return {};
    return std::string("must be ") + firstDigit + "-NNNN (" + firstDigit + ", a dash and four digits)";
}

void AddAccountOption(CLI::App& app, const char* name, std::string& value, char firstDigit,
                      const char* what) {
    app.add_option(name, value, what)
        ->type_name("N")
        ->check(CLI::Validator(
            [firstDigit](std::string& text) { return AccountValidator(firstDigit, text); },
            std::string(1, firstDigit) + "-NNNN"));
}

void BuildCommandLine(CLI::App& app, Options& options) {
    app.add_option("LIST", options.list, "accounts, customers, vendors, employees, other-names or items")
        ->required()
        ->check(CLI::IsMember({"accounts", "customers", "vendors", "employees", "other-names", "items"}));
    app.add_option("INPUT", options.input, "the IIF export to read")->required();
    app.add_option("OUTPUT", options.output, "the import file to write")->required();
    app.add_flag("--job-cards", options.jobCards, "customers: create cards for jobs (default: skip jobs)");
    AddAccountOption(app, "--asset-account", options.assetAccount, '1',
                     "items: inventory asset account (default 1-4100)");
    AddAccountOption(app, "--income-account", options.incomeAccount, '4',
                     "items: sales income account (default 4-1100)");
    AddAccountOption(app, "--cost-account", options.costAccount, '5',
                     "items: cost of sales account (default 5-5100)");
    app.add_flag("--force", options.force, "replace OUTPUT when it exists");
    app.add_flag("-q,--quiet", options.quiet, "no progress and no line count");
    app.set_version_flag("--version", LISTXFR_VERSION_TEXT);
}

// Parses; -1 to go on, else the exit status. CLI11 reports through
// exceptions, so they are caught here and nowhere else.
int ParseCommandLine(CLI::App& app, int argc, char** argv) {
    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp& help) {
        return app.exit(help);
    } catch (const CLI::CallForVersion& version) {
        return app.exit(version);
    } catch (const CLI::ParseError& error) {
        (void)app.exit(error);
        return ExitUsage;
    }
    return -1;
}

bool PathExists(const std::string& path) {
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0;
}

void Report(ConversionResult result, ListKind kind, const TerminalSink& sink, const Options& options) {
    char message[512];
    FormatResultMessage(result, kind, message, sizeof message);
    FILE* stream = IsConvertedResult(result) ? stdout : stderr;
    std::fprintf(stream, "%s\n", message);
    // The import format's widths are fixed; what they cut is told even when
    // quiet, so that no name is shortened unseen.
    if (sink.progress.valuesCut > 0) {
        const bool one = sink.progress.valuesCut == 1;
        std::fprintf(stderr, "listxfr-convert: %lld %s; the first is on line %lld of %s.\n",
                     static_cast<long long>(sink.progress.valuesCut),
                     one ? "value did not fit its column and was cut" : "values did not fit their columns and were cut",
                     static_cast<long long>(sink.progress.firstCutLine), options.output.c_str());
    }
    if (options.quiet || sink.progress.outputOpened == 0) return;
    std::fprintf(stream, "%lld lines written to %s (%lld records).\n",
                 static_cast<long long>(sink.progress.linesWritten), options.output.c_str(),
                 static_cast<long long>(sink.progress.recordsWritten));
}

int Convert(const Options& options) {
    const ListKind kind = KindOfList(options.list);
    if (!options.force && PathExists(options.output)) {
        std::fprintf(stderr, "listxfr-convert: %s exists; use --force to replace it\n",
                     options.output.c_str());
        return ExitUsage;
    }
    ConversionRequest request;
    ConversionResult result = SetRequestPaths(request, options.input.c_str(), options.output.c_str());
    const ProgressDisplay display =
        !options.quiet && ::isatty(STDERR_FILENO) ? ProgressDisplay::Shown : ProgressDisplay::Hidden;
    TerminalSink sink(display);
    if (result == ConversionResult::Converted) {
        request.jobCards = options.jobCards ? 1 : 0;
        CopyText(request.assetAccount, RequestAccountSize, options.assetAccount.c_str());
        CopyText(request.incomeAccount, RequestAccountSize, options.incomeAccount.c_str());
        CopyText(request.costAccount, RequestAccountSize, options.costAccount.c_str());
        result = CreateAndRunConverter(kind, request, sink);
    }
    sink.ClearLine();
    Report(result, kind, sink, options);
    return ExitStatusOf(result);
}

}  // namespace

int main(int argc, char** argv) {
    TerminalSink::InstallInterruptHandler();
    try {
        CLI::App app("Converts a QuickBooks IIF list export into a Talvero import file.",
                     "listxfr-convert");
        Options options;
        BuildCommandLine(app, options);
        const int status = ParseCommandLine(app, argc, argv);
        if (status >= 0) return status;
        return Convert(options);
    } catch (const std::bad_alloc&) {
        std::fputs("listxfr-convert: out of memory\n", stderr);
        return ExitFailed;
    }
}
