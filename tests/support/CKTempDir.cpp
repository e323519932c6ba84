/*
 * Creates a uniquely named folder under the system temporary directory and deletes it recursively
 * on destruction. File joins names onto the folder's path, and the static helpers read or write
 * whole files in binary mode.
 */
#include "tests/support/CKTempDir.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <system_error>

CKTempDir::CKTempDir()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "vh-test-XXXXXX").string();
    // mkdtemp fills in the XXXXXX inside the string's own buffer, so the created path is read back
    // from pattern.
    if (mkdtemp(pattern.data()) == nullptr)
        throw std::runtime_error("cannot create a temporary folder");
    path = pattern;
}

CKTempDir::~CKTempDir()
{
    // The error_code form of remove_all keeps a failed removal from throwing out of the
    // destructor.
    std::error_code ignored;
    std::filesystem::remove_all(path, ignored);
}

std::string CKTempDir::File(const std::string& name) const
{
    return (path / name).string();
}

std::string CKTempDir::ReadBytes(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    if (!in)
        throw std::runtime_error("cannot open " + file.string());
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void CKTempDir::WriteBytes(const std::filesystem::path& file, const std::string& bytes)
{
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out)
        throw std::runtime_error("cannot write " + file.string());
}
