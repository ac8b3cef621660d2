#include "app/exportcheck.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "app/outputcheck.h"
#include "app/string_ids.h"
#include "convert/engine.h"

namespace {

// The check shows no window: its progress goes nowhere.
class QuietSink final : public ProgressSink {
public:
    void ReportProgress(const ProgressStatusInfo&) override {}
};

int RefuseUnreadable(const char* path, int error, char* message, int size) {
    if (error == EACCES || error == EPERM) return Refuse(message, size, ExportNotReadableText, path);
    return Refuse(message, size, ExportUnreadableText, path, std::strerror(error));
}

// Read, not only looked at: a file of /proc has no size and still holds
// something.
int CheckReadable(const char* path, char* message, int size) {
    struct stat info {};
    if (::stat(path, &info) != 0) return RefuseUnreadable(path, errno, message, size);
    if (!S_ISREG(info.st_mode)) return Refuse(message, size, ExportNotPlainText, path);
    const int descriptor = ::open(path, O_RDONLY | O_NOCTTY | O_CLOEXEC);
    if (descriptor < 0) return RefuseUnreadable(path, errno, message, size);
    char first = 0;
    ssize_t got = -1;
    do {
        got = ::read(descriptor, &first, 1);
    } while (got < 0 && errno == EINTR);
    const int error = errno;
    ::close(descriptor);
    if (got < 0) return RefuseUnreadable(path, error, message, size);
    if (got == 0) return Refuse(message, size, ExportEmptyText, path);
    return 1;
}

}  // namespace

int CheckExportFile(const char* exportPath, ListKind kind, char* message, int size) {
    if (message == nullptr || size <= 0) return 0;
    message[0] = '\0';
    if (exportPath == nullptr || CheckReadable(exportPath, message, size) == 0) return 0;
    QuietSink sink;
    const ConversionResult found = FindExportList(kind, exportPath, sink);
    if (found == ConversionResult::NotExportFile) return Refuse(message, size, NotExportFileResultText);
    if (found == ConversionResult::ListMissing) {
        return Refuse(message, size, ListMissingResultText, ListDisplayName(kind));
    }
    return 1;
}
