#pragma once

#include <string>

#include "tests/support/CKTempDir.h"

// A file system of a test's own, mounted on a temporary folder and removed
// with it: a full one, where every byte written fails with "No space left on
// device", a read-only one, where nothing can be created, or an empty one
// that a test fills when it wants the disk to run out of space part way. Root writes
// into any folder whatever its permissions, so only a file system of its own
// makes these failures real for every user. Mounting it needs the right to
// mount (root); Mounted() says whether that was given, Why() why not.
class CKTinyFileSystem
{
public:
    enum class Kind { Full, ReadOnly, Empty };

    explicit CKTinyFileSystem(Kind kind);
    ~CKTinyFileSystem();
    CKTinyFileSystem(const CKTinyFileSystem&) = delete;
    CKTinyFileSystem& operator=(const CKTinyFileSystem&) = delete;

    bool Mounted() const { return mounted; }
    const std::string& Why() const { return why; }
    // The path of a file inside it, as UTF-8 text.
    std::string File(const std::string& name) const { return folder.File(name); }
    const std::filesystem::path& Folder() const { return folder.Path(); }

    // Writes a file until no byte more fits, then gives back room for about
    // leaveFree bytes (whole pages of the file system).
    void Fill(size_t leaveFree = 0);

private:
    CKTempDir folder;
    bool mounted = false;
    std::string why;
};
