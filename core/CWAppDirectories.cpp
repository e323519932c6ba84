#include "core/CWAppDirectories.h"

#include <cstdlib>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "core/CKError.h"

namespace {

// The user's home folder from the password database, for when HOME is unset.
std::string PasswdHome()
{
    long size = sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(size > 0 ? static_cast<size_t>(size) : 16384);
    passwd entry {};
    passwd* found = nullptr;
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || found == nullptr
        || found->pw_dir == nullptr)
        return std::string();
    return found->pw_dir;
}

std::string ConfigHome()
{
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    if (xdg != nullptr && xdg[0] == '/')
        return xdg;
    const char* home = std::getenv("HOME");
    const std::string homeFolder = home != nullptr && home[0] != '\0' ? std::string(home) : PasswdHome();
    if (homeFolder.empty())
        throw CKError("Error getting the user's configuration folder.");
    return homeFolder + "/.config";
}

// Creates folder and any missing parent with mode 0700; failures (a folder
// that exists already above all) are left for the first file access to report.
void MakeFolders(const std::string& folder)
{
    for (size_t slash = folder.find('/', 1); slash != std::string::npos; slash = folder.find('/', slash + 1))
        mkdir(folder.substr(0, slash).c_str(), 0700);
    mkdir(folder.c_str(), 0700);
}

} // namespace

void CWAppDirectories::Initialize()
{
    try {
        userDirectory.reset();
        const std::string folder = ConfigHome() + "/Velcor Systems/Velcor Halvery";
        MakeFolders(folder);
        userDirectory = folder + "/";
    } catch (CKError& e) {
        e.AddTrace("CWAppDirectories::Initialize");
        throw;
    }
}

const std::string& CWAppDirectories::GetUserDirectory()
{
    if (!userDirectory)
        throw CKError("Programming error: CWAppDirectories::Initialize() must be called during application start up.",
            "CWAppDirectories::GetUserDirectory");
    return *userDirectory;
}
