#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "core/CKError.h"
#include "core/CKUtf8.h"
#include "iqfiles/CKIQFileInfo.h"

// Files for the reader fuzz targets: a private folder, removed at exit, into
// which each input is written; and the cutting of one input into a
// companion-file pair and a block request.
class IQFuzzFiles
{
public:
    static IQFuzzFiles& Get()
    {
        static IQFuzzFiles files;
        return files;
    }

    // Writes bytes to name in the folder; returns the full path.
    std::string Write(const std::string& name, std::string_view bytes) const
    {
        const std::string path = folder + "/" + name;
        std::ofstream(path, std::ios::binary | std::ios::trunc).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        return path;
    }
    std::wstring Wide(const std::string& name) const { return CKUtf8::Decode(folder + "/" + name); }

    ~IQFuzzFiles()
    {
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }

private:
    IQFuzzFiles()
    {
        char pattern[] = "/tmp/vh-iqfuzz-XXXXXX";
        if (mkdtemp(pattern) == nullptr)
            std::abort();
        folder = pattern;
    }
    std::string folder;
};

// An input cut into the parts the targets use: the first byte chooses a
// block request, the second the length of the first file (in units of 4
// bytes), the rest is the file contents.
struct IQFuzzInput
{
    IQFuzzInput(const uint8_t* data, size_t size)
    {
        const std::string_view all(reinterpret_cast<const char*>(data), size);
        const uint8_t choice = size > 0 ? data[0] : 0;
        const uint8_t split = size > 1 ? data[1] : 0;
        layout = split;
        contents = all.substr(std::min<size_t>(size, 2));
        first = contents.substr(0, std::min<size_t>(contents.size(), 4u * split));
        second = contents.substr(first.size());
        blockRead = (choice & 1) != 0;
        firstSample = static_cast<int8_t>(choice) / 2;
        numSamplesToRead = (choice >> 2) * 7;
    }

    // Gives reader the block request of this input.
    template <class Reader> void RequestBlock(Reader& reader) const
    {
        reader.blockRead = blockRead;
        reader.firstSample = firstSample;
        reader.numSamplesToRead = numSamplesToRead;
    }

    uint8_t layout;            // the second byte, for targets that use no file pair
    std::string_view contents; // the whole input after the two choice bytes
    std::string_view first;    // a header file
    std::string_view second;   // its data file
    bool blockRead;
    int64_t firstSample;
    int32_t numSamplesToRead;
};

// The information, then the block request of input, of a reader whose name is
// set. Only CKError may come out of either: it ends the reading quietly.
template <class Reader> void ReadInfoAndData(Reader& reader, const IQFuzzInput& input)
{
    CKIQFileInfo info;
    try {
        reader.GetFileInfo(&info);
        input.RequestBlock(reader);
        reader.ReadData();
    } catch (CKError&) {
    }
}
