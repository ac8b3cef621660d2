// A file written under no name of its own (or a hidden one) in the folder
// of the path it is meant for, and put under that path only once it is
// whole: a failed or killed run never leaves a partial file under the
// path, and an earlier file of that name stays as it was. Owned by the
// writer of one output.
#pragma once

#include <cstddef>
#include <string>

// Writes all count bytes to descriptor, through interruptions and short
// writes; false with errno set when it cannot (ENOSPC for a write of 0).
[[nodiscard]] bool WriteAll(int descriptor, const char* bytes, std::size_t count);

enum class Placing {
    KeepExisting,     // refuse (EEXIST) a file that appeared meanwhile
    ReplaceExisting,  // take the place of a file of that name
};

class NewFile {
public:
    NewFile() = default;
    ~NewFile() { Discard(); }
    NewFile(const NewFile&) = delete;
    NewFile& operator=(const NewFile&) = delete;

    // Creates the file beside path (a link is followed to the file it
    // names). 1, or 0 with errno set.
    [[nodiscard]] int Create(const char* path);
    // Open for writing while the file is neither placed nor discarded.
    int Descriptor() const { return m_descriptor; }
    // Puts the file under its path and closes it. 1, or 0 with errno set
    // (EEXIST: a file of that name exists and placing keeps it); the file
    // is discarded then.
    [[nodiscard]] int Place(Placing placing);
    // Closes and removes the file; its path is left as it was.
    void Discard();

private:
    [[nodiscard]] bool CreateUnnamed(const std::string& folder);
    [[nodiscard]] bool CreateHidden(const std::string& folder, const std::string& name);
    [[nodiscard]] int PlaceUnnamed(Placing placing);
    [[nodiscard]] int PlaceHidden(Placing placing);
    [[nodiscard]] bool LinkUnnamedAs(const std::string& path) const;

    int m_descriptor = -1;
    std::string m_path;    // where the file goes
    std::string m_hidden;  // its hidden name, empty while it has none
};
