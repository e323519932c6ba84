#pragma once

#include <filesystem>
#include <string>

// A fresh temporary folder for one test, removed with everything in it when
// the object goes.
class CKTempDir
{
public:
    CKTempDir();
    ~CKTempDir();
    CKTempDir(const CKTempDir&) = delete;
    CKTempDir& operator=(const CKTempDir&) = delete;

    const std::filesystem::path& Path() const { return path; }
    // The path of a file inside the folder, as UTF-8 text.
    std::string File(const std::string& name) const;

    // Whole-file helpers for byte-exact checks.
    static std::string ReadBytes(const std::filesystem::path& file);
    static void WriteBytes(const std::filesystem::path& file, const std::string& bytes);

private:
    std::filesystem::path path;
};
