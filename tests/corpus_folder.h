// Whether the folder of real exports is here. Tests that read it skip with
// a message where it is absent; CI (CI=true) always has it, so there an
// absent folder is a failure as well.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <algorithm>
#include <filesystem>
#include <vector>

inline bool CorpusIsMissing() {
    if (std::filesystem::is_directory(LISTXFR_CORPUS_DIR)) return false;
    const char* ci = std::getenv("CI");
    if (ci != nullptr && std::strcmp(ci, "true") == 0) {
        ADD_FAILURE() << "the corpus folder " << LISTXFR_CORPUS_DIR << " is absent, and CI needs it";
    }
    return true;
}

// The exports of a folder (its *.iif files), in name order, so that a
// failure names the same file on every machine.
inline std::vector<std::filesystem::path> IifFilesIn(const std::filesystem::path& folder) {
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (entry.path().extension() == ".iif") files.push_back(entry.path());
    }
    std::sort(files.begin(), files.end());
    return files;
}
