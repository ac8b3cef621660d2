/*
 * Goes through a run's paths in list order and returns the first problem as a message. For each
 * path, NotRegular tests what already stands there, then SameFile compares it with the paths
 * listed after it, so that each pair is met once. Nothing is opened or created here: the answers
 * come from stat and realpath alone.
 */
#include "cli/run_files.h"

#include <limits.h>
#include <stdlib.h>
#include <sys/stat.h>

namespace {

// The path's folder resolved, with its name: two spellings of one place
// give one text even before the file exists.
std::string Spelled(const std::string& path) {
    char resolved[PATH_MAX];
    if (::realpath(path.c_str(), resolved) != nullptr) return resolved;
    // The path itself does not resolve, so only its folder is. From /home/u, "out.txt" splits into
    // "." and "out.txt", and "../u/out.txt" into "../u" and "out.txt"; both give /home/u/out.txt.
    const std::size_t slash = path.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    if (::realpath(folder.c_str(), resolved) == nullptr) return path;
    return std::string(resolved) + "/" + name;
}

bool SameFile(const std::string& first, const std::string& second) {
    struct stat a {};
    struct stat b {};
    if (::stat(first.c_str(), &a) == 0 && ::stat(second.c_str(), &b) == 0) {
        // An inode number is unique only within its device, so both must match.
        return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
    }
    return Spelled(first) == Spelled(second);
}

std::string NotRegular(const RunFile& file) {
    struct stat info {};
    // A failed stat counts as nothing there yet, which is no problem for a file about to be
    // written.
    if (!file.written || file.path == "-" || ::stat(file.path.c_str(), &info) != 0) return {};
    if (S_ISREG(info.st_mode)) return {};
    const char* what = S_ISDIR(info.st_mode) ? "a folder" : "not a regular file";
    return std::string(file.role) + " " + file.path + " is " + what + "; nothing was written.";
}

}  // namespace

std::string CheckRunFiles(const std::vector<RunFile>& files) {
    for (std::size_t i = 0; i < files.size(); ++i) {
        const std::string problem = NotRegular(files[i]);
        if (!problem.empty()) return problem;
        for (std::size_t j = i + 1; j < files.size(); ++j) {
            if (files[i].path == "-" || files[j].path == "-") continue;
            if (!SameFile(files[i].path, files[j].path)) continue;
            return std::string(files[j].role) + " " + files[j].path + " is the same file as " + files[i].role + " " +
                   files[i].path + "; nothing was written.";
        }
    }
    return {};
}
