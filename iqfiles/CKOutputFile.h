#pragma once

#include <string>
#include <string_view>
#include <sys/types.h>

// A file written safely: the data go to a temporary file beside the target,
// which replaces the target only when Commit succeeds. A file that is never
// committed (a failed write, an early error) is removed, and whatever the
// target held before stays as it was.
//
// The target is treated as a plain open for writing would treat it: a
// symbolic link is followed (the file it names is replaced, the link stays),
// a file that cannot be opened for writing (read-only, a folder) or that is
// not a regular file is refused, and the replacement keeps the permissions
// of the file it replaces.
class CKOutputFile
{
public:
    CKOutputFile() = default;
    ~CKOutputFile() { Discard(); }
    CKOutputFile(const CKOutputFile&) = delete;
    CKOutputFile& operator=(const CKOutputFile&) = delete;

    // Creates the temporary file for the target named in UTF-8; false when
    // it cannot, or when the target is refused.
    bool Create(const std::string& utf8Target);
    bool IsOpen() const { return fd >= 0; }

    // Appends the bytes; false (and the file marked failed) when not all are written.
    bool Write(const void* data, size_t bytes);
    bool Write(std::string_view text) { return Write(text.data(), text.size()); }

    // Flushes, closes and renames over the target; false (nothing replaced)
    // when any write failed or the file cannot be completed.
    bool Commit();
    // Closes and removes the temporary file.
    void Discard();

private:
    // The file to replace (symbolic links followed) and the permissions its
    // replacement gets (all ones for a new file); false when the target
    // cannot be written.
    static bool ResolveTarget(const std::string& utf8Target, std::string& resolved, mode_t& mode);

    int fd = -1;
    bool failed = false;
    std::string tempName;
    std::string target;
};
