#include "app/conversion_report.h"

#include <sys/stat.h>

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>

#include "app/string_ids.h"
#include "convert/ConversionReport.h"
#include "app/mainscreen.h"
#include "screen/messagebox.h"
#include "support/NewFile.h"
#include "support/text.h"

namespace {


constexpr int NoteSize = 2048;
constexpr int PartSize = 256;

struct KeptReport {
    std::FILE* file = nullptr;
    ReportWriter* writer = nullptr;
    alignas(ReportWriter) unsigned char room[sizeof(ReportWriter)];
};
KeptReport g_report;

void DropKeptReport() {
    if (g_report.writer != nullptr) g_report.writer->~ReportWriter();
    g_report.writer = nullptr;
    if (g_report.file != nullptr) std::fclose(g_report.file);
    g_report.file = nullptr;
}

std::string Text(int id) {
    char text[PartSize] = {};
    return ScrLoadText(id, text, sizeof text);
}

std::string Formatted(int id, ...) {
    char text[PartSize] = {};
    std::va_list arguments;
    va_start(arguments, id);
    ScrFormatStringIdV(text, sizeof text, id, arguments);
    va_end(arguments);
    return text;
}

void AddPart(std::string& parts, const std::string& part) {
    if (!parts.empty()) parts += ", ";
    parts += part;
}

void AddTypes(std::string& parts, const SkipCounts& skipped, SkipReason reason, int firstId) {
    bool first = true;
    for (int i = 0; i < skipped.typeCount; ++i) {
        const SkippedType& type = skipped.types[i];
        if (type.reason != reason) continue;
        const std::string name = type.others             ? Text(OtherTypesText)
                                 : type.text[0] == '\0' ? Text(NoTypeText)
                                 : std::string(type.text) + (type.IsCut() ? "..." : "");  // whole in the report
        AddPart(parts, Formatted(first ? firstId : MoreTypeText, name.c_str(), static_cast<long long>(type.count)));
        first = false;
    }
}

// The lines that repeat a name of an earlier line, and where the check
// of them stopped, a sentence each.
void AddKeyCounts(std::string& text, const KeyCounts& keys) {
    if (keys.repeated > 0) {
        if (!text.empty()) text += "\n";
        text += Formatted(RepeatedNamesText, static_cast<long long>(keys.repeated));
    }
    if (keys.uncheckedFrom > 0) {
        if (!text.empty()) text += "\n";
        text += Formatted(NamesUncheckedText, static_cast<long long>(keys.uncheckedFrom),
                          static_cast<long long>(keys.held));
    }
}

bool Exists(const char* path) {
    struct stat info {};
    return ::lstat(path, &info) == 0;
}

// Copies the kept report to path, never over an existing file.
// Written beside path and put there whole, never over a file that
// appeared meanwhile.
bool SaveKeptReport(const char* path) {
    if (g_report.file == nullptr || std::fflush(g_report.file) != 0) return false;
    NewFile target;
    if (target.Create(path) != 1) return false;
    std::rewind(g_report.file);
    char block[65536];
    bool good = true;
    std::size_t got = 0;
    while (good && (got = std::fread(block, 1, sizeof block, g_report.file)) > 0) {
        good = WriteAll(target.Descriptor(), block, got);
    }
    good = good && !std::ferror(g_report.file);
    std::fseek(g_report.file, 0, SEEK_END);
    return good && target.Place(Placing::KeepExisting) == 1;
}

void ShowNote(std::uint16_t flags, const char* text) {
    NoteResultShown(text);
    static_cast<void>(ScrMessageBox(flags, text));
}

}  // namespace

RecordNotes* BeginKeptReport() {
    DropKeptReport();
    g_report.file = std::tmpfile();
    if (g_report.file == nullptr) return nullptr;
    g_report.writer = new (g_report.room) ReportWriter(g_report.file);
    return g_report.writer;
}

void EndKeptReport() {
    if (g_report.file != nullptr) std::fflush(g_report.file);
}

void FormatConversionCounts(const ConversionProgress& progress, char* destination, int size) {
    const SkipCounts& skipped = progress.skipped;
    auto count = [&skipped](SkipReason reason) {
        return static_cast<long long>(skipped.byReason[static_cast<int>(reason)]);
    };
    std::string text;
    if (skipped.total > 0) {
        std::string parts;
        if (count(SkipReason::EmptyName) > 0) AddPart(parts, Formatted(EmptyNameText, count(SkipReason::EmptyName)));
        if (count(SkipReason::Job) > 0) AddPart(parts, Formatted(JobsText, count(SkipReason::Job)));
        AddTypes(parts, skipped, SkipReason::AccountType, AccountTypeText);
        AddTypes(parts, skipped, SkipReason::ItemType, ItemTypeText);
        if (count(SkipReason::GroupMember) > 0) AddPart(parts, Formatted(GroupMembersText, count(SkipReason::GroupMember)));
        if (count(SkipReason::AboveHeader) > 0) AddPart(parts, Formatted(AboveHeaderText, count(SkipReason::AboveHeader)));
        char sentence[NoteSize] = {};
        char format[PartSize] = {};
        ScrLoadText(NotConvertedText, format, sizeof format);
        // The format is the program's own resource, with %lld and %s.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
        std::snprintf(sentence, sizeof sentence, format, static_cast<long long>(skipped.total), parts.c_str());
#pragma GCC diagnostic pop
        text += sentence;
    }
    if (progress.valuesCut > 0) {
        if (!text.empty()) text += "\n";
        text += Formatted(ValuesCutText, static_cast<long long>(progress.valuesCut),
                          static_cast<long long>(progress.firstCutLine));
    }
    const BytesChanged& changed = progress.bytesChanged;
    if (changed.records > 0) {
        if (!text.empty()) text += "\n";
        text += Formatted(BytesChangedText, static_cast<long long>(changed.records),
                          static_cast<long long>(changed.nulAsSpace), static_cast<long long>(changed.controlZDropped));
    }
    AddKeyCounts(text, progress.keys);
    CopyText(destination, size, text.c_str());
}

bool ReportPathFor(const char* outputPath, char* destination, int size) {
    if (outputPath == nullptr || outputPath[0] == '\0') return false;
    const std::string path = outputPath;
    const std::size_t slash = path.rfind('/');
    const std::size_t dot = path.rfind('.');
    const bool hasExtension = dot != std::string::npos && (slash == std::string::npos || dot > slash + 1);
    const std::string stem = hasExtension ? path.substr(0, dot) : path;
    const std::string extension = hasExtension ? path.substr(dot) : ".txt";
    for (int number = 1; number < 1000; ++number) {
        char candidate[4096];
        const int length = number > 1 ? std::snprintf(candidate, sizeof candidate, "%s-report-%d%s", stem.c_str(),
                                                      number, extension.c_str())
                                      : std::snprintf(candidate, sizeof candidate, "%s-report%s", stem.c_str(),
                                                      extension.c_str());
        if (length < 0 || length >= size || length >= static_cast<int>(sizeof candidate)) return false;
        if (!Exists(candidate)) {
            CopyText(destination, size, candidate);
            return true;
        }
    }
    return false;
}

bool ShowConvertedWithCounts(const ConversionProgress& progress, const char* outputPath) {
    if (progress.skipped.total <= 0 && progress.valuesCut <= 0 && progress.bytesChanged.records <= 0 &&
        progress.keys.repeated <= 0 && progress.keys.uncheckedFrom <= 0) {
        return false;
    }
    char counts[NoteSize] = {};
    FormatConversionCounts(progress, counts, sizeof counts);
    const bool kept = g_report.file != nullptr;
    std::string text = Text(ConvertedText) + "\n\n" + counts;
    if (kept) text += "\n\n" + Text(SaveQuestionText);
    NoteResultShown(text.c_str());
    const int answer = ScrMessageBox(kept ? static_cast<std::uint16_t>(MsgYesNo | MsgSecondDefault | MsgNote) : MsgNote, text.c_str());
    if (!kept || answer != MsgResultYes) return true;
    char reportPath[1024] = {};
    if (ReportPathFor(outputPath, reportPath, sizeof reportPath) && SaveKeptReport(reportPath)) {
        ShowNote(MsgNote, Formatted(SavedText, reportPath).c_str());
    } else {
        ShowNote(MsgNote, Formatted(SaveFailedText, reportPath[0] != '\0' ? reportPath : outputPath).c_str());
    }
    return true;
}
