// What the readers and writers do with files that are not what they seem:
// FIFOs and folders under a reader's name, text files replaced behind a
// cached parse, and save targets that are links, read-only or special.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <vector>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "core/CKOutputFile.h"
#include "iqfiles/CKADIVSATxtFile.h"
#include "iqfiles/CKAgilentVSATxtFile.h"
#include "iqfiles/CKDataMgr.h"
#include "iqfiles/CKGenericTxtIQInputFile.h"
#include "iqfiles/CKIQBinFile.h"
#include "iqfiles/CKIQFileInfo.h"
#include "iqfiles/CKIQTxtFile.h"
#include "iqfiles/CKRSWvdhFile.h"
#include "iqfiles/CKWriteRSWvFile.h"
#include "iqfiles/tests/IQTestBytes.h"
#include "tests/support/CKTempDir.h"
#include "tests/support/CKWatchdog.h"

using iqtest::ErrorOf;
using iqtest::Wide;

namespace {

TEST(CKFileSafety, ReadersRefuseAFifoWithTheirOpenErrorAndNeverWait)
{
    // Opening a FIFO for reading would wait for a writer forever.
    CKWatchdog watchdog(30);
    CKTempDir dir;
    const struct {
        const char* name;
        int txtType;
        const char* message;
    } cases[] = {
        { "f.iqbin", DATAMGR_FILE_ADI_VSA_TXT, "Error opening IQ binary input file." },
        { "f.iqtxt", DATAMGR_FILE_ADI_VSA_TXT, "Error opening IQTxt input file." },
        { "f.wv", DATAMGR_FILE_ADI_VSA_TXT, "Error opening R&S wv file." },
        { "f.wvh", DATAMGR_FILE_ADI_VSA_TXT, "Error opening R&S wvh header file." },
        { "f.bin.txt", DATAMGR_FILE_AGILENT_BIN, "Error opening Agilent bin header file." },
        { "f.txt", DATAMGR_FILE_ADI_VSA_TXT, "Error opening ADI txt file." },
        { "g.txt", DATAMGR_FILE_GENERIC_TXT_TIQ, "Error opening input file." },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string name = dir.File(c.name);
        ASSERT_EQ(mkfifo(name.c_str(), 0600), 0);
        CKDataMgr manager;
        manager.SetTxtFileType(c.txtType);
        manager.SetFileName(Wide(name).c_str());
        EXPECT_EQ(ErrorOf([&] { manager.GetFileInfo(); }), c.message + ("\nFind-signal reference file: " + name));
    }
    // A folder under a reader's name is refused the same way.
    std::filesystem::create_directory(dir.Path() / "d.iqbin");
    CKDataMgr manager;
    manager.SetFileName(Wide(dir.File("d.iqbin")).c_str());
    EXPECT_EQ(ErrorOf([&] { manager.GetFileInfo(); }),
        "Error opening IQ binary input file.\nFind-signal reference file: " + dir.File("d.iqbin"));
}

// Replaces the file with other bytes of the same size and the same
// modification time, as a copy that keeps times would.
void ReplaceKeepingSizeAndTime(const std::string& name, const std::string& bytes)
{
    struct stat before;
    ASSERT_EQ(stat(name.c_str(), &before), 0);
    const std::string other = name + ".new";
    CKTempDir::WriteBytes(other, bytes);
    const timespec times[2] = { before.st_atim, before.st_mtim };
    ASSERT_EQ(utimensat(AT_FDCWD, other.c_str(), times, 0), 0);
    std::filesystem::rename(other, name);
}

TEST(CKFileSafety, ATextFileReplacedWithTheSameSizeAndTimeIsReadAgain)
{
    CKTempDir dir;
    const std::string name = dir.File("r.txt");

    CKTempDir::WriteBytes(name, "0,0.1,0.2\n0.001,0.3,0.4\n");
    CKGenericTxtIQInputFile generic;
    CKIQFileInfo info;
    generic.SetFileName(Wide(name).c_str());
    generic.lineFormat = 5;
    generic.blockRead = false;
    generic.GetFileInfo(&info);
    generic.ReadData();
    ASSERT_EQ(generic.GetData()[1].im, 0.4f);
    ReplaceKeepingSizeAndTime(name, "0,0.1,0.2\n0.001,0.3,0.7\n");
    generic.ReadData();
    EXPECT_EQ(generic.GetData()[1].im, 0.7f);

    CKTempDir::WriteBytes(name, "XDelta 1e-6\nY\n0.1 0.2\n0.3 0.4\n");
    CKAgilentVSATxtFile vsa;
    vsa.SetFileName(Wide(name).c_str());
    vsa.GetFileInfo(vsa.GetFileName().UTF8().c_str(), &info);
    vsa.ReadData();
    ASSERT_EQ(vsa.data->GetData()[1].im, 0.4f);
    ReplaceKeepingSizeAndTime(name, "XDelta 1e-6\nY\n0.1 0.2\n0.3 0.9\n");
    vsa.ReadHeader();
    vsa.ReadData();
    EXPECT_EQ(vsa.data->GetData()[1].im, 0.9f);
}

// Writes text through the output file; true when it was committed.
bool Save(const std::string& target, const std::string& text)
{
    CKOutputFile file;
    return file.Create(target) && file.Write(text) && file.Commit();
}

TEST(CKFileSafety, SavingOverALinkWritesTheFileItNames)
{
    CKTempDir dir;
    std::filesystem::create_directory(dir.Path() / "real");
    const std::string real = dir.File("real/data.iqtxt");
    CKTempDir::WriteBytes(real, "old");
    const std::string link = dir.File("link.iqtxt");
    std::filesystem::create_symlink("real/data.iqtxt", link);
    ASSERT_TRUE(Save(link, "new"));
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    EXPECT_EQ(CKTempDir::ReadBytes(real), "new");
    // Nothing is left behind in either folder.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path() / "real"), {}), 1);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), {}), 2);
}

// A link whose file does not exist yet is followed as a plain open for
// writing follows it, by every writer: the file it names is created and the
// link stays. A chain of links is followed to its end.
TEST(CKFileSafety, SavingOverADanglingLinkCreatesTheFileItNames)
{
    CKTempDir dir;
    std::filesystem::create_directory(dir.Path() / "real");
    CKCArrayTD array;
    const CKComplex samples[] = { { 1.0f, 0.0f }, { 0.0f, -1.0f } };
    array.Set(samples, 2, 1e6, 0.0);
    const struct {
        const char* name;
        std::vector<const char*> extensions; // the files one save writes
        std::function<void(const std::wstring&)> save;
    } writers[] = {
        { "a", { ".iqbin" }, [&](const std::wstring& name) {
             CKIQBinFile writer;
             writer.SetFileName(name.c_str());
             writer.WriteToFile(&array);
         } },
        { "b", { ".iqtxt" }, [&](const std::wstring& name) {
             CKIQTxtFile writer;
             writer.SetFileName(name.c_str());
             writer.WriteToFile(&array);
         } },
        { "c", { ".txt" }, [&](const std::wstring& name) {
             CKADIVSATxtFile writer;
             writer.SetFileName(name.c_str());
             writer.WriteToFile(&array);
         } },
        { "d", { ".wv" }, [&](const std::wstring& name) {
             CKWriteRSWvFile writer;
             writer.sampleRate = 1e6;
             writer.SetFileName(name.c_str());
             writer.WriteHeader();
             writer.WriteData(&array);
         } },
        { "e", { ".wvd", ".wvh" }, [&](const std::wstring& name) {
             CKRSWvdhFile writer;
             writer.sampleRate = 1e6;
             writer.scale = CKRSWvdhFile::ComputeScaleFactor(1.0f);
             writer.SetFileName(name.c_str());
             writer.WriteHeader();
             writer.WriteData(&array);
             writer.CloseDataFile();
         } },
    };
    for (const auto& w : writers) {
        SCOPED_TRACE(w.extensions[0]);
        for (const char* extension : w.extensions) {
            // link-x -> chain-x -> real/x, which does not exist.
            std::filesystem::create_symlink(std::string("real/") + w.name + extension,
                dir.Path() / (std::string("chain-") + w.name + extension));
            std::filesystem::create_symlink(std::string("chain-") + w.name + extension,
                dir.Path() / (std::string("link-") + w.name + extension));
        }
        w.save(Wide(dir.File(std::string("link-") + w.name + w.extensions[0])));
        for (const char* extension : w.extensions) {
            EXPECT_TRUE(std::filesystem::is_symlink(dir.Path() / (std::string("link-") + w.name + extension)));
            EXPECT_TRUE(std::filesystem::is_symlink(dir.Path() / (std::string("chain-") + w.name + extension)));
            EXPECT_GT(CKTempDir::ReadBytes(dir.Path() / "real" / (std::string(w.name) + extension)).size(), 0u)
                << extension;
        }
    }
    // Nothing but the saved files is left in either folder.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path() / "real"), {}), 6);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), {}), 13);

    // A link into a folder that does not exist: refused, the link kept.
    const std::string lost = dir.File("lost.iqbin");
    std::filesystem::create_symlink("nowhere/x.iqbin", lost);
    CKIQBinFile writer;
    writer.SetFileName(Wide(lost).c_str());
    EXPECT_EQ(ErrorOf([&] { writer.WriteToFile(&array); }),
        "Error creating the output IQ binary file.\nNo such file or directory.");
    EXPECT_TRUE(std::filesystem::is_symlink(lost));
}

TEST(CKFileSafety, ASavedFileKeepsTheModeOfTheFileItReplaces)
{
    CKTempDir dir;
    const std::string name = dir.File("shared.iqbin");
    for (mode_t mode : { 0640, 0604, 0660 }) {
        CKTempDir::WriteBytes(name, "old");
        ASSERT_EQ(chmod(name.c_str(), mode), 0);
        ASSERT_TRUE(Save(name, "new"));
        struct stat info;
        ASSERT_EQ(stat(name.c_str(), &info), 0);
        EXPECT_EQ(info.st_mode & 07777, mode);
    }
}

// A settings file saved by root through sudo stays its owner's, so that
// the owner's next save still may replace it.
TEST(CKFileSafety, ASavedFileKeepsTheOwnerAndGroupOfTheFileItReplaces)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "only root may give a file to another user";
    CKTempDir dir;
    const std::string name = dir.File("user.config");
    const struct {
        uid_t owner;
        gid_t group;
        mode_t mode;
    } cases[] = { { 1000, 1000, 0644 }, { 65534, 100, 0640 }, { 1234, 5678, 02664 } };
    for (const auto& c : cases) {
        CKTempDir::WriteBytes(name, "old");
        ASSERT_EQ(chown(name.c_str(), c.owner, c.group), 0);
        ASSERT_EQ(chmod(name.c_str(), c.mode), 0);
        ASSERT_TRUE(Save(name, "new"));
        struct stat info;
        ASSERT_EQ(stat(name.c_str(), &info), 0);
        EXPECT_EQ(info.st_uid, c.owner);
        EXPECT_EQ(info.st_gid, c.group);
        EXPECT_EQ(info.st_mode & 07777, c.mode);
        EXPECT_EQ(CKTempDir::ReadBytes(name), "new");
    }
}

TEST(CKFileSafety, TargetsThatAreNoRegularFilesAreRefused)
{
    CKWatchdog watchdog(30);
    CKTempDir dir;
    std::filesystem::create_directory(dir.Path() / "folder");
    const std::string fifo = dir.File("pipe");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const struct {
        std::string target;
        const char* cause;
    } cases[] = {
        { dir.File("folder"), "Is a directory." },
        { fifo, "Not a regular file." },
        { "/dev/null", "Not a regular file." },
    };
    for (const auto& c : cases) {
        CKOutputFile file;
        EXPECT_FALSE(file.Create(c.target)) << c.target;
        EXPECT_EQ(file.Failure("Error.").GetMessageUTF8(), std::string("Error.\n") + c.cause) << c.target;
    }
    EXPECT_TRUE(std::filesystem::is_fifo(fifo));
    EXPECT_TRUE(std::filesystem::is_directory(dir.Path() / "folder"));
}

// Runs check as a user without the right to override file permissions (in a
// child process when this one runs as root); true when check passed.
template <class Check>
bool AsUnprivilegedUser(const std::filesystem::path& folder, Check check)
{
    if (geteuid() != 0)
        return check();
    std::filesystem::permissions(folder, std::filesystem::perms::all);
    const pid_t child = fork();
    if (child == 0) {
        const bool dropped = setgid(65534) == 0 && setuid(65534) == 0;
        _exit(dropped && check() ? 0 : 1);
    }
    int status = 0;
    return child > 0 && waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

TEST(CKFileSafety, AReadOnlyTargetIsRefusedWithTheWritersOpenError)
{
    CKTempDir dir;
    const std::string name = dir.File("kept.iqbin");
    CKTempDir::WriteBytes(name, "old");
    ASSERT_EQ(chmod(name.c_str(), 0444), 0);
    const bool refused = AsUnprivilegedUser(dir.Path(), [&] {
        CKCArrayTD array;
        const CKComplex samples[] = { { 1.0f, 0.0f } };
        array.Set(samples, 1, 1e6, 0.0);
        CKIQBinFile writer;
        writer.SetFileName(Wide(name).c_str());
        return ErrorOf([&] { writer.WriteToFile(&array); })
            == "Error creating the output IQ binary file.\nPermission denied.";
    });
    EXPECT_TRUE(refused);
    EXPECT_EQ(CKTempDir::ReadBytes(name), "old");
}

// A file the user may write, in a folder that takes no new file: a save
// writes its new file beside the old one, so it is refused, and the error
// names the folder and says why.
TEST(CKFileSafety, AWritableFileInAFolderThatTakesNoNewFileIsRefusedNamingTheFolder)
{
    CKTempDir dir;
    const std::filesystem::path locked = dir.Path() / "locked";
    std::filesystem::create_directory(locked);
    const std::string name = (locked / "shared.config").string();
    CKTempDir::WriteBytes(name, "old");
    ASSERT_EQ(chmod(name.c_str(), 0666), 0);
    ASSERT_EQ(chmod(locked.c_str(), 0555), 0);
    const bool refused = AsUnprivilegedUser(dir.Path(), [&] {
        CKOutputFile file;
        return !file.Create(name)
            && file.Failure("Error opening settings file.").GetMessageUTF8()
            == "Error opening settings file.\nPermission denied.\nA save writes its new file beside the old one, "
               "and this folder takes no new file: " + locked.string() + "/";
    });
    ASSERT_EQ(chmod(locked.c_str(), 0755), 0);
    EXPECT_TRUE(refused);
    EXPECT_EQ(CKTempDir::ReadBytes(name), "old");
}

} // namespace
