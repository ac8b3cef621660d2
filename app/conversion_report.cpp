#include "app/conversion_report.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdarg>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <string>

#include "app/string_ids.h"
#include "convert/ConversionReport.h"
#include "app/press_services.h"
#include "screen/messagebox.h"
#include "support/NewFile.h"
#include "support/text.h"

namespace {

constexpr int NoteSize = 2048;
constexpr int PartSize = 256;
constexpr int ReportPathSize = 4096;

std::string Text(int id) {
    char text[PartSize] = {};
    return ScrLoadText(id, text, sizeof text);
}

// The arguments are not checked against the loaded text, so a caller must pass what it expects:
// counts as long long, names as C strings. A part is held to PartSize.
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
    // lstat does not follow links, so a link whose target is gone still counts as a taken name.
    return ::lstat(path, &info) == 0;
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

}  // namespace

KeptReport::KeptReport(const char* outputPath) {
    char reportPath[ReportPathSize] = {};
    if (!ReportPathFor(outputPath, reportPath, sizeof reportPath)) {
        m_error = ENAMETOOLONG;
        m_folder = outputPath != nullptr ? outputPath : "";
        return;
    }
    m_path = reportPath;
    if (!CreateKeptFile()) {
        m_error = errno;
        return;
    }
    const int duplicate = ::dup(m_file.Descriptor());
    m_stream.reset(duplicate >= 0 ? ::fdopen(duplicate, "w") : nullptr);
    if (m_stream == nullptr) {
        m_error = errno;
        if (duplicate >= 0) ::close(duplicate);
        m_file.Discard();
        return;
    }
    m_writer.emplace(m_stream.get());
}

// Makes the unnamed file, and names where it is kept; false with errno set.
bool KeptReport::CreateKeptFile() {
    const char* temporary = std::getenv("TMPDIR");
    if (temporary != nullptr && temporary[0] == '/') {
        const std::string folder = temporary;
        if (m_file.Create((folder + "/listxfr-report").c_str()) == 1) {
            m_folder = folder;
            return true;
        }
    }
    const std::size_t slash = m_path.rfind('/');
    m_folder = slash == std::string::npos ? "." : slash == 0 ? "/" : m_path.substr(0, slash);
    if (m_file.Create(m_path.c_str()) != 1) return false;
    m_inPlace = true;
    return true;
}

void KeptReport::End() {
    if (m_stream == nullptr) return;
    const bool flushed = std::fflush(m_stream.get()) == 0;
    const int error = errno;
    m_whole = flushed && m_writer->Good() && std::ferror(m_stream.get()) == 0;
    if (!m_whole) m_error = flushed ? EIO : error;
    m_writer.reset();
    m_stream.reset();
    if (!m_whole) m_file.Discard();
}

int KeptReport::Save() {
    if (m_inPlace) return m_file.Place(Placing::KeepExisting);
    return CopyToPath();
}

// A report kept elsewhere is copied beside its path and put there whole,
// never over a file that appeared meanwhile. 1, or 0 with errno set.
int KeptReport::CopyToPath() {
    const std::string kept = "/proc/self/fd/" + std::to_string(m_file.Descriptor());
    const int source = ::open(kept.c_str(), O_RDONLY | O_CLOEXEC);
    if (source < 0) return 0;
    NewFile target;
    int placed = target.Create(m_path.c_str());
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
void SaveAndTell(KeptReport& report, PressServices& services) {
    const std::string shown = ShortenedPath(report.Path());
    const std::string text = report.Save() == 1
                                 ? Formatted(SavedText, shown.c_str())
                                 : Formatted(SaveFailedReasonText, shown.c_str(), ReasonText(errno).c_str());
    static_cast<void>(services.TellOutcome(MsgNote, text.c_str()));
}

// What the note says of the report: the question, or why there is none.
std::string ReportText(const KeptReport* report) {
    if (report == nullptr) return {};
    if (report->Whole()) return "\n\n" + Text(SaveQuestionText);
    if (report->Error() == 0) return {};
    return "\n\n" + Formatted(NotKeptText, ShortenedPath(report->Folder()).c_str(), ReasonText(report->Error()).c_str());
}

}  // namespace

bool ShowConvertedWithCounts(const ConversionProgress& progress, std::unique_ptr<KeptReport> report,
                             PressServices& services) {
    if (progress.skipped.total <= 0 && progress.valuesCut <= 0 && progress.bytesChanged.records <= 0 &&
        progress.keys.repeated <= 0 && progress.keys.uncheckedFrom <= 0) {
        return false;
    }
    char counts[NoteSize] = {};
    FormatConversionCounts(progress, counts, sizeof counts);
    const bool kept = report != nullptr && report->Whole();
    const std::string text = Text(ConvertedText) + "\n\n" + counts + ReportText(report.get());
    const int answer = services.TellOutcome(kept ? static_cast<std::uint16_t>(MsgYesNo | MsgSecondDefault | MsgNote) : MsgNote, text.c_str());
    if (kept && answer == MsgResultYes) SaveAndTell(*report, services);
    return true;
}
