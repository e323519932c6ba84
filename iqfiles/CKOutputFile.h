#pragma once

#include <string>
#include <string_view>

// A file written safely: the data go to a temporary file beside the target,
// which replaces the target only when Commit succeeds. A file that is never
// committed (a failed write, an early error) is removed, and whatever the
// target held before stays as it was.
class CKOutputFile
{
public:
    CKOutputFile() = default;
    ~CKOutputFile() { Discard(); }
    CKOutputFile(const CKOutputFile&) = delete;
    CKOutputFile& operator=(const CKOutputFile&) = delete;

    // Creates the temporary file for the target named in UTF-8; false on failure.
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
    int fd = -1;
    bool failed = false;
    std::string tempName;
    std::string target;
};
