#pragma once

#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <sys/types.h>

#include "core/CKError.h"

// A file written safely: the data go to a temporary file beside the target,
// which replaces the target only when Commit succeeds. A file that is never
// committed (a failed write, an early error) is removed, and whatever the
// target held before stays as it was.
//
// The target is treated as a plain open for writing would treat it: a
// symbolic link is followed, to its end through a chain of links (the file
// it names is replaced, or created when it does not exist yet; the link
// stays), a file that cannot be opened for writing (read-only, a folder) or
// that is not a regular file is refused, and the replacement keeps the
// permissions of the file it replaces, and its owner and group where the
// process may give them (root saving a user's file leaves it the user's).
// The temporary file needs a folder that takes new files: a target that may
// be written in a folder that may not is refused with a line that says so.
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

    // Flushes, closes and puts the file in place as a new file, which never
    // replaces one: false (nothing replaced, EEXIST noted) when a file of the
    // target's name exists by then, of whatever kind, and when the file
    // cannot be completed.
    bool CommitNew();

    // Flushes, closes and renames over the target; false (nothing replaced)
    // when any write failed or the file cannot be completed.
    bool Commit();
    // Commits the open files of a set that belong together (a header and the
    // data it describes): all of them or none. Every file is put on the disk
    // before the first target is replaced, and a target replaced before a
    // later one fails gets its old file back (or is removed when it had
    // none); an old file that cannot be put back is kept beside its target
    // under a name that no later save removes (KeptOldFile). Returns the first file that failed, or null when every
    // target was replaced; every file is closed either way. Once every
    // target is replaced, the temporary files that a process killed while
    // it saved one of them left behind are removed, the first time this
    // process replaces that target (later commits do not walk the folder).
    static const CKOutputFile* CommitTogether(std::initializer_list<CKOutputFile*> files);
    // Closes and removes the temporary file.
    void Discard();
    // The error a writer raises when this file failed: message (with code),
    // then the system's cause of the first failure of Create, Write or a
    // commit ("No space left on device." on a full disk) when it gave one,
    // and for a folder that takes no new file a line naming that folder.
    // Whoever knows what the file is for adds the line that names it.
    CKError Failure(const char* message, int code = CKERR_NONE) const;
    // After a failed CommitTogether: where the target's old file is kept
    // when it could not be put back ("<target>.kept", the stem shortened
    // where that name would be too long); empty when it is back in place.
    const std::string& KeptOldFile() const { return keptOldFile; }

    // For tests: called before each step of a commit, "sync" (the data put
    // on the disk), "rename" (the target replaced) and "restore" (the old
    // file put back after a later target failed), with the target's
    // name; true makes that step fail as a failing system call would. An
    // empty hook (the default) fails nothing. Set it only while no file is
    // being committed.
    using FaultHook = std::function<bool(std::string_view step, const std::string& target)>;
    static void SetFaultHookForTests(FaultHook hook);

private:
    static bool Fault(std::string_view step, const std::string& target);

    // What a replacement keeps of the file it replaces.
    struct OldFile {
        mode_t mode;
        uid_t owner;
        gid_t group;
    };
    // The file to replace (symbolic links followed) and what its replacement
    // keeps of it (nothing for a new file); false when the target cannot be
    // written.
    static bool ResolveTarget(const std::string& utf8Target, std::string& resolved, std::optional<OldFile>& old);
    // Creates the temporary file beside target; false when none can be made.
    bool CreateTemporary(const std::string& resolved);
    // Gives the open temporary file the permissions, owner and group of old.
    bool TakeOver(const OldFile& old);
    // Puts the data on the disk and closes the temporary file; false (and
    // the temporary removed) when that fails.
    bool Complete();
    // Keeps the target's present file under a hidden name (backup), empty
    // when there is none; false when it cannot be kept.
    bool KeepOldTarget(std::string& backup) const;
    // Puts back what KeepOldTarget kept (removes the target when it kept
    // nothing); keeps it in keptOldFile when it cannot be put back.
    void RestoreOldTarget(const std::string& backup);
    // Gives an old file that could not be put back a name beside the target
    // that no cleaning of leftovers takes for a temporary: the target's name
    // with ".kept" (".kept-2" ... when that is taken), its stem shortened
    // where the name would be too long for the folder. Returns its name, the
    // hidden one where no new name can be given.
    std::string KeepAside(const std::string& backup) const;

    // Keeps the first failure's error number (errno; EIO where a write
    // wrote nothing without one; CKError::kNotRegularFile for a target that
    // is not a regular file).
    void NoteFailure(int errorNumber);

    int fd = -1;
    bool failed = false;
    int failure = 0;
    std::string tempName;
    std::string target;
    std::string keptOldFile;
    // The folder that refused the temporary file, empty when none did.
    std::string refusingFolder;
};
