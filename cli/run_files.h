// The files of one run of the converter, checked before anything is
// opened for writing: no two name the same file (also through links or
// another spelling of the path), and what is written over is a regular
// file or nothing yet.
#pragma once

#include <string>
#include <vector>

// A path of the run and what it is, for the messages: "the export",
// "the output", "the report".
struct RunFile {
    std::string path;
    const char* role;
    bool written;
};

// The first problem among files, as a message naming both paths when two
// are one file; empty when there is none. An unwritten file (the export)
// may be anything that can be read.
std::string CheckRunFiles(const std::vector<RunFile>& files);
