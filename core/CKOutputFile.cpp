#include "core/CKOutputFile.h"

#include <atomic>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <mutex>
#include <set>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "core/CKCFormat.h"
#include "core/CKRegularFile.h"

namespace {

// As many links as the system follows in one path before it gives up.
constexpr int kMaxLinks = 40;

CKOutputFile::FaultHook& Hook()
{
    static CKOutputFile::FaultHook hook;
    return hook;
}

// The folder part of path, with its trailing '/'; empty for a bare name.
std::string FolderOf(const std::string& path)
{
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// The start of the hidden names of target's temporary files: ".vh-", a hash
// of the target's own name, "-". It ties a temporary that a killed process
// left behind to its target, and keeps the name short whatever the target's.
std::string HiddenPrefix(const std::string& target)
{
    uint64_t hash = 14695981039346656037ull;   // 64-bit FNV-1a of the name
    for (const char c : target.substr(target.rfind('/') + 1))
        hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211ull;
    return CKCFormat::Format(".vh-%016llx-", static_cast<unsigned long long>(hash));
}

// A short hidden name beside target that no other file of this process
// uses, so that a rename from it stays within one file system:
// HiddenPrefix, the process id, "-", a counter, ".tmp".
std::string HiddenName(const std::string& target)
{
    static std::atomic<unsigned> counter { 0 };
    return FolderOf(target) + HiddenPrefix(target)
        + CKCFormat::Format("%d-%u.tmp", static_cast<int>(getpid()), counter.fetch_add(1));
}

// The process that made the hidden file name, of target's prefix, has
// ended: the name's process id is not ours and names no running process.
bool IsLeftover(const std::string& name, const std::string& prefix)
{
    if (!name.starts_with(prefix) || !name.ends_with(".tmp"))
        return false;
    char* end = nullptr;
    const long pid = std::strtol(name.c_str() + prefix.size(), &end, 10);
    if (end == name.c_str() + prefix.size() || *end != '-' || pid <= 0 || pid == getpid())
        return false;
    return ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH;
}

// Gives the open file fd the owner and group where the process may: where
// the owner cannot be given, the group alone may be (one of the saver's own
// groups). False where neither: the file stays the saver's.
bool GiveOwnerAndGroup(int fd, uid_t owner, gid_t group)
{
    return fchown(fd, owner, group) == 0 || fchown(fd, static_cast<uid_t>(-1), group) == 0;
}

// Whether this process has yet to clear target's leftovers: true once per target.
bool FirstCommitOf(const std::string& target)
{
    static std::mutex mutex;
    static std::set<std::string> cleared;
    std::lock_guard lock(mutex);
    return cleared.insert(target).second;
}

// Removes the temporary files of target that a process killed while it
// saved target left behind (a new file not yet in place, an old one kept
// aside); they belong to a save that never ended, which the save just
// ended replaces. This process's own temporaries never outlive their save,
// so a folder is walked for them only once per target, however many saves
// follow (a folder may hold many thousands of files).
void RemoveLeftovers(const std::string& target)
{
    if (!FirstCommitOf(target))
        return;
    const std::string folder = FolderOf(target);
    const std::string prefix = HiddenPrefix(target);
    std::error_code error;
    for (std::filesystem::directory_iterator it(folder.empty() ? "." : folder, error), end; !error && it != end;
         it.increment(error)) {
        const std::string name = it->path().filename().string();
        if (IsLeftover(name, prefix))
            std::remove((folder + name).c_str());
    }
}

// Gives the file at from the name to, which must not exist yet: a second
// name where the file system has them (from stays), a rename where it has
// none. False, with errno EEXIST when to exists, when it cannot.
bool AddName(const std::string& from, const std::string& to)
{
    if (::link(from.c_str(), to.c_str()) == 0)
        return true;
    if (errno == EEXIST)
        return false;
    struct stat info;
    if (lstat(to.c_str(), &info) == 0) {
        errno = EEXIST;
        return false;
    }
    return std::rename(from.c_str(), to.c_str()) == 0;
}

// Follows the symbolic links from path as an open would, a relative link
// from its own folder, to the name of the file itself (which need not exist
// yet); false for a link that cannot be read and for a loop.
bool FollowLinks(std::string& path)
{
    for (int hop = 0; hop <= kMaxLinks; ++hop) {
        struct stat info;
        if (lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode))
            return true;
        std::error_code error;
        const std::string next = std::filesystem::read_symlink(path, error).string();
        if (error || next.empty()) {
            errno = error ? error.value() : ENOENT;
            return false;
        }
        path = next.front() == '/' ? next : FolderOf(path) + next;
    }
    errno = ELOOP;
    return false;
}

// The longest file name (in bytes) the folder of path takes.
size_t LongestNameIn(const std::string& path)
{
    const std::string folder = FolderOf(path);
    const long longest = ::pathconf(folder.empty() ? "." : folder.c_str(), _PC_NAME_MAX);
    return longest > 0 ? static_cast<size_t>(longest) : NAME_MAX;
}

// The name beside target under which an old file is kept: the target's name
// followed by ending. Where that would pass the longest name the folder
// takes, the stem (the name before its extension) gives up the bytes it
// must, whole UTF-8 characters only; the extension stays, so the kept copy
// still says what kind of file it was. A stem too short for that gives them
// up from the whole name.
std::string KeptName(const std::string& target, const std::string& ending)
{
    const size_t slash = target.rfind('/');
    const size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
    const std::string name = target.substr(nameStart);
    const size_t longest = LongestNameIn(target);
    if (name.size() + ending.size() <= longest)
        return target + ending;
    const size_t excess = name.size() + ending.size() - longest;
    const size_t dot = name.rfind('.');
    size_t stemEnd = dot != std::string::npos && dot > 0 ? dot : name.size();
    if (stemEnd <= excess)
        stemEnd = name.size();
    size_t cut = stemEnd > excess ? stemEnd - excess : 0;
    while (cut > 0 && (static_cast<unsigned char>(name[cut]) & 0xC0) == 0x80)
        --cut;   // never inside a character
    return target.substr(0, nameStart) + name.substr(0, cut) + name.substr(stemEnd) + ending;
}

} // namespace

void CKOutputFile::SetFaultHookForTests(FaultHook hook)
{
    Hook() = std::move(hook);
}

bool CKOutputFile::Fault(std::string_view step, const std::string& target)
{
    if (!Hook() || !Hook()(step, target))
        return false;
    errno = EIO;   // as the failing call would have set it
    return true;
}

bool CKOutputFile::ResolveTarget(const std::string& utf8Target, std::string& resolved, std::optional<OldFile>& old)
{
    resolved = utf8Target;
    old.reset();
    if (!FollowLinks(resolved))
        return false;
    // Probes the target as opening it for writing would, without truncating
    // it or waiting on a FIFO; a missing target is simply created.
    const int probe = CKRegularFile::Open(resolved.c_str(), O_WRONLY);
    if (probe < 0)
        return errno == ENOENT;
    struct stat info;
    if (fstat(probe, &info) == 0)
        old = OldFile { info.st_mode & 07777, info.st_uid, info.st_gid };
    ::close(probe);
    return true;
}

bool CKOutputFile::Create(const std::string& utf8Target)
{
    Discard();
    keptOldFile.clear();
    refusingFolder.clear();
    failure = 0;
    std::string resolved;
    std::optional<OldFile> old;
    if (!ResolveTarget(utf8Target, resolved, old) || !CreateTemporary(resolved)) {
        NoteFailure(errno);
        return false;
    }
    if (old && !TakeOver(*old)) {
        NoteFailure(errno);
        Discard();
        return false;
    }
    return true;
}

bool CKOutputFile::CreateTemporary(const std::string& resolved)
{
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::string name = HiddenName(resolved);
        const int opened = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (opened >= 0) {
            fd = opened;
            failed = false;
            tempName = name;
            target = resolved;
            return true;
        }
        if (errno != EEXIST)
            break;
    }
    if (errno == EACCES || errno == EPERM) {
        const int refusal = errno;
        refusingFolder = FolderOf(resolved);
        if (refusingFolder.empty())
            refusingFolder = std::filesystem::current_path().string() + "/";
        errno = refusal;
    }
    return false;
}

bool CKOutputFile::TakeOver(const OldFile& old)
{
    GiveOwnerAndGroup(fd, old.owner, old.group);
    // After the owner, whose change clears the set-id bits.
    return fchmod(fd, old.mode) == 0;
}

bool CKOutputFile::Write(const void* data, size_t bytes)
{
    if (fd < 0 || failed)
        return false;
    const auto* in = static_cast<const char*>(data);
    size_t done = 0;
    while (done < bytes) {
        const ssize_t put = ::write(fd, in + done, bytes - done);
        if (put < 0 && errno == EINTR)
            continue;
        if (put <= 0) {
            NoteFailure(put < 0 ? errno : EIO);
            failed = true;
            return false;
        }
        done += static_cast<size_t>(put);
    }
    return true;
}

bool CKOutputFile::Commit()
{
    return fd >= 0 && CommitTogether({ this }) == nullptr;
}

const CKOutputFile* CKOutputFile::CommitTogether(std::initializer_list<CKOutputFile*> files)
{
    std::vector<CKOutputFile*> open;
    for (CKOutputFile* file : files)
        if (file->IsOpen())
            open.push_back(file);
    const auto failWith = [&open](const CKOutputFile* culprit) {
        for (CKOutputFile* file : open)
            file->Discard();
        return culprit;
    };
    for (CKOutputFile* file : open)
        if (!file->Complete())
            return failWith(file);
    // Each target replaced keeps its old file until the last one is in
    // place; the last needs none, since nothing can fail after it.
    std::vector<std::string> backups;
    for (CKOutputFile* file : open) {
        std::string backup;
        const bool kept = file == open.back() || file->KeepOldTarget(backup);
        if (kept && !Fault("rename", file->target) && std::rename(file->tempName.c_str(), file->target.c_str()) == 0) {
            file->tempName.clear();
            backups.push_back(std::move(backup));
            continue;
        }
        file->NoteFailure(errno);
        if (!backup.empty())
            file->RestoreOldTarget(backup);
        for (size_t i = backups.size(); i-- > 0;)
            open[i]->RestoreOldTarget(backups[i]);
        return failWith(file);
    }
    for (const std::string& backup : backups)
        if (!backup.empty())
            std::remove(backup.c_str());
    for (const CKOutputFile* file : open)
        RemoveLeftovers(file->target);
    return nullptr;
}

bool CKOutputFile::Complete()
{
    const bool synced = !failed && !Fault("sync", target) && ::fsync(fd) == 0;
    if (!synced)
        NoteFailure(errno);
    const bool closed = ::close(fd) == 0;
    if (!closed)
        NoteFailure(errno);
    fd = -1;
    if (synced && closed)
        return true;
    Discard();
    return false;
}

void CKOutputFile::NoteFailure(int errorNumber)
{
    if (failure == 0)
        failure = errorNumber;
}

CKError CKOutputFile::Failure(const char* message, int code) const
{
    CKError error(message, code);
    error.AddCauseLine(failure);
    if (!refusingFolder.empty())
        error.AddMessageLine("A save writes its new file beside the old one, and this folder takes no new file: "
            + refusingFolder);
    return error;
}

bool CKOutputFile::KeepOldTarget(std::string& backup) const
{
    backup.clear();
    struct stat info;
    if (lstat(target.c_str(), &info) != 0)
        return errno == ENOENT;
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::string name = HiddenName(target);
        // A second name keeps the old file in place; where the file system
        // has no second names, the old file moves aside until the new one is in.
        if (AddName(target, name)) {
            backup = name;
            return true;
        }
        if (errno != EEXIST)
            return false;
    }
    return false;
}

void CKOutputFile::RestoreOldTarget(const std::string& backup)
{
    if (backup.empty()) {
        std::remove(target.c_str());
        return;
    }
    // Renaming a second name over the first of the same file changes
    // nothing, so the second name is removed as well. When the old file
    // cannot be put back, its hidden name is its only name: it is kept.
    if (!Fault("restore", target) && std::rename(backup.c_str(), target.c_str()) == 0)
        std::remove(backup.c_str());
    else
        keptOldFile = KeepAside(backup);
}

std::string CKOutputFile::KeepAside(const std::string& backup) const
{
    for (int n = 1; n <= 100; ++n) {
        const std::string name = KeptName(target, n == 1 ? std::string(".kept") : CKCFormat::Format(".kept-%d", n));
        if (AddName(backup, name)) {
            std::remove(backup.c_str());   // its second name; gone already after a rename
            return name;
        }
        if (errno != EEXIST)
            break;
    }
    return backup;
}

void CKOutputFile::Discard()
{
    if (fd >= 0)
        ::close(fd);
    fd = -1;
    if (!tempName.empty())
        std::remove(tempName.c_str());
    tempName.clear();
}

bool CKOutputFile::CommitNew()
{
    if (fd < 0 || !Complete())
        return false;
    // The target's name is given only where no file has it (in one step
    // where the file system has second names), so a file that took the
    // name since Create is never replaced.
    const bool added = AddName(tempName, target);
    if (!added)
        NoteFailure(errno);
    Discard();   // the hidden name, a second one once the file is in place
    return added;
}
