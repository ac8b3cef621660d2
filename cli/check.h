// listxfr-convert check PATH...: reads import files, and the *.txt files
// of folders, and tells one line per finding and a summary.
#pragma once

constexpr const char* CheckCommand = "check";

// argv[0] is "check"; the exit status: 0 nothing found, 1 something
// found (or the findings could not be written), 64 a usage error.
[[nodiscard]] int RunCheck(int argc, char** argv);
