#pragma once

#include <cstdio>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "core/CKError.h"
#include "core/CKOutputFile.h"
#include "core/CKRect.h"


// The settings file that every component saves itself to and recalls itself
// from. The file is text: the line "Settings File v1", then one line per value,
// "key = value", with CR LF line ends and UTF-8 text. Numbers are written and
// read in the "C" locale:
//
//     bool, int   "%d"            MainWindow:Visible = 1
//     float       "%e"            Spectrum:Span = 2.000000e+07
//     double      "%e"            Instrument:Frequency = 2.412346e+09
//     string      "\"%s\""        DataManager:Input file = "/data/burst.iqbin"
//     rectangle   "%d %d %d %d"   MainWindow:Rect = top left bottom right
//
// A value is looked up by the first line whose key part (the text before the
// first '=', blanks trimmed) contains the key; a missing or unreadable value
// makes GetValue return false and leaves the caller's value as it was. A
// number is read from the start of the value, as "%d" and "%lf" read it
// (white space, a sign, digits): a value that does not begin with a number,
// such as a quoted text, is unreadable. Only a regular file is a settings
// file: a FIFO, a device or a folder is refused at once. A key
// or string value that holds a line break is refused, since it would break the
// file into lines that are not its own. An exhausted heap is reported as
// CKERR_ALLOC_MEMORY.
//
// Saving: whoever starts a save names the file and calls BeginSave, then
// every component appends its values with SetValue, and EndSave puts the
// whole in the file's place; the file holds either what it held before or
// every value of the save, never a part. Recalling: a component
// calls ExtractSection with its key prefix and SetUseSectionCache(true), reads
// its values with GetValue, and calls SetUseSectionCache(false) at the end,
// on the error path too.
//
// One object (g_pAppSettings) serves the whole program; each call is atomic,
// and Lock/Unlock (or std::lock_guard) hold it for a whole save or recall.
class CKAppSettings
{
public:
    // The longest text FindValueString hands out: room for a quoted value as
    // long as a Linux path (4095 bytes) with its " = " and line feed.
    static constexpr size_t kMaxValueLength = 4095 + 6;

    struct FileCloser
    {
        void operator()(std::FILE* file) const { std::fclose(file); }
    };
    using FilePtr = std::unique_ptr<std::FILE, FileCloser>;

    // The path (UTF-8) of the file that later calls read and write; a null
    // path is ignored.
    void SetFileName(const char* path);
    void SetFileName(const std::string& path);

    // Creates or empties the file and writes its first line.
    void ResetContents();

    // A save as one whole. BeginSave writes the first line to a new file
    // beside the named one, and the values of SetValue go there until the
    // step that EndSave returns puts that file in the named file's place.
    // The first value that cannot be written fails the save: its error is
    // thrown, the values after it are skipped without an error, and what was
    // written is removed, so that the named file stays as it was and the
    // failure is reported once.
    //
    // EndSave ends the save's writing and returns the step that puts the
    // file in place: it puts the data on the disk and renames, which may
    // take long on a busy disk, so it is meant to run off the user-interface
    // thread, and throws the error of a save that cannot be put in place.
    // It is empty for a failed save and when no save was begun. FailSave
    // fails a save that cannot be completed (a part of it will never come):
    // what it wrote is removed, later values are skipped, and it returns
    // the error that says so, with cause and the file's name (none when the
    // save had failed already). DiscardSave removes what a save wrote (a
    // save abandoned before any part of it was asked for).
    void BeginSave();
    std::function<void()> EndSave();
    std::optional<CKError> FailSave(const std::string& cause);
    void DiscardSave();

    // Appends one "key = value" line. The string form writes nothing for a
    // null text.
    void SetValue(const wchar_t* key, bool value);
    void SetValue(const wchar_t* key, int value);
    void SetValue(const wchar_t* key, float value);
    void SetValue(const wchar_t* key, double value);
    void SetValue(const wchar_t* key, const wchar_t* value);
    void SetValue(const wchar_t* key, const CKRect& value);
    // Any other pointer (a narrow string above all) would silently be saved as a bool.
    template <typename T>
    void SetValue(const wchar_t* key, const T* value) = delete;

    // True and the value stored when the key is found and its value reads;
    // false and the value untouched otherwise. The string forms empty their
    // output first; an empty saved string counts as not found. The buffer form
    // stores at most size - 1 characters and a zero.
    bool GetValue(const wchar_t* key, bool& value);
    bool GetValue(const wchar_t* key, int& value);
    bool GetValue(const wchar_t* key, float& value);
    bool GetValue(const wchar_t* key, double& value);
    bool GetValue(const wchar_t* key, std::wstring& value);
    bool GetValue(const wchar_t* key, wchar_t* value, int size);
    bool GetValue(const wchar_t* key, CKRect& value);

    // The text that follows the key in the first line whose key part contains
    // it (" = ", the value and the line feed), at most kMaxValueLength characters. False
    // for a null or empty key and when no line contains it.
    bool FindValueString(const wchar_t* key, std::wstring& value);

    // Reads every line whose key part contains prefix into the section cache
    // (a null or empty prefix only empties it). The cache holds 65536
    // characters, counting a zero after each line.
    void ExtractSection(const wchar_t* prefix);
    // Refuses a file whose first line is not "Settings File v1" (a byte-order
    // mark and blanks at the line's end aside) with a message naming it; the
    // values themselves are read from any file. Only the start of the file
    // is read, however long its first line. A recall checks this before
    // anything takes a value, so that a file of another kind changes nothing.
    void RequireSettingsFile();

    // While set, FindValueString searches the section cache instead of the file.
    void SetUseSectionCache(bool use);

    // A recursive lock held by components for a whole save or recall.
    void Lock();
    void Unlock();
    void lock() { Lock(); }
    void unlock() { Unlock(); }

    FilePtr OpenFileForReading();
    FilePtr OpenFileForAppending();

private:
    // Opening and writing fail with the cause and the file's name on the
    // lines after the message.
    FilePtr OpenFile(const char* mode);
    void WriteText(std::FILE* file, const std::string& text) const;
    CKError FileError(const char* message, int errorNumber) const;
    bool FindNumberText(const wchar_t* key, std::string& text);
    // Appends the line of key and the value text that valueText() makes.
    template <typename ValueText>
    void AppendLine(const wchar_t* key, ValueText valueText);
    // Stores in value what parse(text, read) reads into read, only when it succeeds.
    template <typename T, typename Parse>
    bool GetNumber(const wchar_t* key, T& value, Parse parse);
    bool FindInSection(const std::wstring& key, std::wstring& value) const;
    bool FindInFile(const std::wstring& key, std::wstring& value);

    // The new file of a save under way, and whether a value of it failed.
    struct Save {
        CKOutputFile file;
        bool failed = false;
    };
    void WriteToSave(const std::string& line);

    bool useSectionCache = false;
    std::optional<std::string> fileName;
    std::shared_ptr<Save> save;
    std::vector<std::wstring> sectionCache; // the lines, each with its line feed
    std::recursive_mutex mutex;
};

// The one settings object of the program, shared by every thread.
extern CKAppSettings* const g_pAppSettings;
