#include "app/conversion_report.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdarg>
#include <cstdlib>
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
constexpr int ReportPathSize = 4096;

// The report kept while a run goes on, as an unnamed file: in $TMPDIR
// when that is set and takes it, else beside the path it is saved under,
// so that saving only names it.
struct KeptReport {
    NewFile file;
    std::FILE* stream = nullptr;  // over a duplicate of the file's descriptor
    ReportWriter* writer = nullptr;
    alignas(ReportWriter) unsigned char room[sizeof(ReportWriter)];
    std::string path;    // where Yes saves it
    std::string folder;  // where it is kept
    bool inPlace = false;
    int error = 0;       // why there is no whole report; 0 while there is
    bool whole = false;
};
KeptReport g_report;

void CloseStream() {
    if (g_report.writer != nullptr) g_report.writer->~ReportWriter();
    g_report.writer = nullptr;
    if (g_report.stream != nullptr) std::fclose(g_report.stream);
    g_report.stream = nullptr;
}

void DropKeptReport() {
    CloseStream();
    g_report.file.Discard();
    g_report.path.clear();
    g_report.folder.clear();
    g_report.inPlace = false;
    g_report.error = 0;
    g_report.whole = false;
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

// An entry is kept on one line of the note: its spaces are non-breaking
// (0xA0 in the platform's code page), so the box wraps between entries.
void AddPart(std::string& parts, const std::string& part) {
    if (!parts.empty()) parts += ", ";
    for (const char c : part) parts += c == ' ' ? '\xa0' : c;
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

// A report kept elsewhere is copied beside its path and put there whole,
// never over a file that appeared meanwhile. 1, or 0 with errno set.
int CopyKeptReport() {
    const std::string kept = "/proc/self/fd/" + std::to_string(g_report.file.Descriptor());
    const int source = ::open(kept.c_str(), O_RDONLY | O_CLOEXEC);
    if (source < 0) return 0;
    NewFile target;
    int placed = target.Create(g_report.path.c_str());
    char block[65536];
    ssize_t got = 0;
    while (placed == 1 && (got = ::read(source, block, sizeof block)) != 0) {
        if (got < 0 && errno == EINTR) continue;
        placed = got > 0 && WriteAll(target.Descriptor(), block, static_cast<std::size_t>(got)) ? 1 : 0;
    }
    const int error = errno;
    ::close(source);
    if (placed == 1) return target.Place(Placing::KeepExisting);
    errno = error;
    return 0;
}

int SaveKeptReport() {
    if (g_report.inPlace) return g_report.file.Place(Placing::KeepExisting);
    return CopyKeptReport();
}

// Why a report is not there, as the note says it.
std::string ReasonText(int error) {
    switch (error) {
    case ENOSPC:
    case EDQUOT: return Text(NoRoomText);
    case EACCES:
    case EPERM: return Text(NoPermissionText);
    case EROFS: return Text(ReadOnlyPlaceText);
    case ENAMETOOLONG: return Text(NameTooLongReasonText);
    case EEXIST: return Text(AppearedText);
    default: return std::strerror(error);
    }
}

// A path for a note: a long one keeps its start and its end around "...",
// cut between characters.
std::string ShortenedPath(const std::string& path) {
    constexpr std::size_t Most = 120;
    constexpr std::size_t Head = 40;
    if (path.size() <= Most) return path;
    auto startsCharacter = [&path](std::size_t at) { return (static_cast<unsigned char>(path[at]) & 0xC0) != 0x80; };
    std::size_t head = Head;
    while (head > 0 && !startsCharacter(head)) --head;
    std::size_t tail = path.size() - (Most - Head - 3);
    while (tail < path.size() && !startsCharacter(tail)) ++tail;
    return path.substr(0, head) + "..." + path.substr(tail);
}

void ShowNote(std::uint16_t flags, const char* text) {
    NoteResultShown(text);
    static_cast<void>(ScrMessageBox(flags, text));
}

}  // namespace

namespace {

// Makes the unnamed file, and names where it is kept; false with errno set.
bool CreateKeptFile() {
    const char* temporary = std::getenv("TMPDIR");
    if (temporary != nullptr && temporary[0] == '/') {
        const std::string folder = temporary;
        if (g_report.file.Create((folder + "/listxfr-report").c_str()) == 1) {
            g_report.folder = folder;
            return true;
        }
    }
    const std::size_t slash = g_report.path.rfind('/');
    g_report.folder = slash == std::string::npos ? "." : slash == 0 ? "/" : g_report.path.substr(0, slash);
    if (g_report.file.Create(g_report.path.c_str()) != 1) return false;
    g_report.inPlace = true;
    return true;
}

}  // namespace

RecordNotes* BeginKeptReport(const char* outputPath) {
    DropKeptReport();
    char reportPath[ReportPathSize] = {};
    if (!ReportPathFor(outputPath, reportPath, sizeof reportPath)) {
        g_report.error = ENAMETOOLONG;
        g_report.folder = outputPath != nullptr ? outputPath : "";
        return nullptr;
    }
    g_report.path = reportPath;
    if (!CreateKeptFile()) {
        g_report.error = errno;
        return nullptr;
    }
    const int duplicate = ::dup(g_report.file.Descriptor());
    g_report.stream = duplicate >= 0 ? ::fdopen(duplicate, "w") : nullptr;
    if (g_report.stream == nullptr) {
        g_report.error = errno;
        if (duplicate >= 0) ::close(duplicate);
        g_report.file.Discard();
        return nullptr;
    }
    g_report.writer = new (g_report.room) ReportWriter(g_report.stream);
    return g_report.writer;
}

// Every write is checked: a report cut short (a full disk) is no report.
void EndKeptReport(ConversionResult result) {
    if (result != ConversionResult::EndOfInput) {
        DropKeptReport();
        return;
    }
    if (g_report.stream == nullptr) return;
    const bool flushed = std::fflush(g_report.stream) == 0;
    const int error = errno;
    g_report.whole = flushed && g_report.writer->Good() && std::ferror(g_report.stream) == 0;
    if (!g_report.whole) g_report.error = flushed ? EIO : error;
    CloseStream();
    if (!g_report.whole) g_report.file.Discard();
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

namespace {

constexpr std::size_t NameMost = 255;  // bytes of a name on disk

// The stem with its name part (from nameAt) cut to room bytes, between
// characters; empty when no part of the name would be left.
std::string FittedStem(const std::string& stem, std::size_t nameAt, std::size_t room) {
    if (stem.size() - nameAt <= room) return stem;
    std::size_t end = nameAt + room;
    while (end > nameAt && (static_cast<unsigned char>(stem[end]) & 0xC0) == 0x80) --end;
    return end > nameAt ? stem.substr(0, end) : std::string();
}

}  // namespace

bool ReportPathFor(const char* outputPath, char* destination, int size) {
    if (outputPath == nullptr || outputPath[0] == '\0') return false;
    const std::string path = outputPath;
    const std::size_t slash = path.rfind('/');
    const std::size_t nameAt = slash == std::string::npos ? 0 : slash + 1;
    const std::size_t dot = path.rfind('.');
    const bool hasExtension = dot != std::string::npos && (slash == std::string::npos || dot > slash + 1);
    const std::string stem = hasExtension ? path.substr(0, dot) : path;
    const std::string extension = hasExtension ? path.substr(dot) : ".txt";
    for (int number = 1; number < 1000; ++number) {
        const std::string suffix = number > 1 ? "-report-" + std::to_string(number) : "-report";
        // A long output name gives way at its end, so that the report's name fits.
        const std::size_t added = suffix.size() + extension.size();
        if (added >= NameMost) return false;
        const std::string fitted = FittedStem(stem, nameAt, NameMost - added);
        if (fitted.empty()) return false;
        const std::string candidate = fitted + suffix + extension;
        if (candidate.size() >= static_cast<std::size_t>(size)) return false;
        if (!Exists(candidate.c_str())) {
            CopyText(destination, size, candidate.c_str());
            return true;
        }
    }
    return false;
}

namespace {

// Yes saves the kept report; the note says where, or why not.
void SaveAndTell() {
    const std::string shown = ShortenedPath(g_report.path);
    if (SaveKeptReport() == 1) {
        ShowNote(MsgNote, Formatted(SavedText, shown.c_str()).c_str());
    } else {
        ShowNote(MsgNote, Formatted(SaveFailedReasonText, shown.c_str(), ReasonText(errno).c_str()).c_str());
    }
}

}  // namespace

bool ShowConvertedWithCounts(const ConversionProgress& progress, const char*) {
    if (progress.skipped.total <= 0 && progress.valuesCut <= 0 && progress.bytesChanged.records <= 0 &&
        progress.keys.repeated <= 0 && progress.keys.uncheckedFrom <= 0) {
        DropKeptReport();
        return false;
    }
    char counts[NoteSize] = {};
    FormatConversionCounts(progress, counts, sizeof counts);
    const bool kept = g_report.whole;
    std::string text = Text(ConvertedText) + "\n\n" + counts;
    if (kept) {
        text += "\n\n" + Text(SaveQuestionText);
    } else if (g_report.error != 0) {
        text += "\n\n" + Formatted(NotKeptText, ShortenedPath(g_report.folder).c_str(), ReasonText(g_report.error).c_str());
    }
    NoteResultShown(text.c_str());
    const int answer = ScrMessageBox(kept ? static_cast<std::uint16_t>(MsgYesNo | MsgSecondDefault | MsgNote) : MsgNote, text.c_str());
    if (kept && answer == MsgResultYes) SaveAndTell();
    DropKeptReport();
    return true;
}
