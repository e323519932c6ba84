// Feeds arbitrary bytes to the text readers: Agilent and ADI VSA text, ADI
// DPG text in both modes and plain columns in every line format. Only
// CKError may come out.
//
// Inputs are short, but the readers change their ways on long lines (the
// 64 KB line limit) and on large files (parsed in ranges on several
// threads); the layout byte can stretch an input to reach both.
#include <string>

#include "core/CKError.h"
#include "iqfiles/CKADIDpgTxtFile.h"
#include "iqfiles/CKADIVSATxtFile.h"
#include "iqfiles/CKAgilentVSATxtFile.h"
#include "iqfiles/CKGenericTxtIQInputFile.h"
#include "iqfiles/CKIQFileInfo.h"
#include "iqfiles/fuzz/IQFuzzFiles.h"

template <class Call> void Try(Call call)
{
    try {
        call();
    } catch (CKError&) {
    }
}

namespace {

// Files of at least this size are parsed in ranges on several threads.
constexpr size_t kParallelBytes = (2u << 20) + 4096;
// Lines longer than this are refused.
constexpr size_t kLongLine = 65536;

// What a layout byte makes of an input; its high four bits choose (most
// inputs stay as they are, since stretched ones are slow to read):
// 4: a run of the contents' first byte inserted at their middle, its length
// around the line limit (low four bits: from 8 below it to 7 above it);
// 8: the contents repeated until the file is parsed in parallel, read by one
// of the readers that parse in ranges (low bits: which).
struct Layout
{
    explicit Layout(uint8_t layout)
        : longLine((layout >> 4) == 4), parallel((layout >> 4) == 8), low(layout & 0x0f)
    {
    }

    std::string Stretch(std::string_view contents) const
    {
        std::string text(contents);
        if (text.empty())
            return text;
        if (longLine)
            text.insert(text.size() / 2, kLongLine - 8 + low, text[0]);
        if (parallel) {
            const std::string once = text;
            while (text.size() < kParallelBytes)
                text += once;
        }
        return text;
    }

    // Whether the reader of this number (0 Agilent, 1 ADI, 2 columns, 3 DPG)
    // reads the file.
    bool Reads(int reader) const { return !parallel || reader == low % 3; }

    bool longLine;
    bool parallel;
    int low;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const IQFuzzInput input(data, size);
    const IQFuzzFiles& files = IQFuzzFiles::Get();
    const Layout layout(input.layout);
    files.Write("f.txt", layout.Stretch(input.contents));
    const std::wstring name = files.Wide("f.txt");
    CKIQFileInfo info;

    CKAgilentVSATxtFile agilent;
    if (layout.Reads(0))
        Try([&] {
            agilent.SetFileName(name.c_str());
            agilent.GetFileInfo(agilent.GetFileName().UTF8().c_str(), &info);
            agilent.ReadData();
        });
    CKADIVSATxtFile adi;
    if (layout.Reads(1))
        Try([&] {
            adi.SetFileName(name.c_str());
            adi.xDeltaMultiplier = input.blockRead ? 1e6 : 1.0;
            adi.GetFileInfo(adi.GetFileName().UTF8().c_str(), &info);
            adi.ReadData();
        });
    CKGenericTxtIQInputFile columns;
    if (layout.Reads(2))
        Try([&] {
            columns.SetFileName(name.c_str());
            columns.lineFormat = 1 + static_cast<int>(input.numSamplesToRead % 5);
            columns.GetFileInfo(&info);
            columns.blockRead = input.blockRead;
            columns.firstSample = static_cast<int32_t>(input.firstSample);
            columns.numSamplesToRead = input.numSamplesToRead;
            columns.ReadData();
        });
    CKADIDpgTxtFile dpg;
    if (layout.Reads(3))
        Try([&] {
            dpg.SetFileName(name.c_str());
            dpg.SetFileSampleRate(1e6);
            dpg.mode = input.blockRead ? 2 : 1;
            dpg.GetFileInfo(&info);
            dpg.ReadData();
        });
    return 0;
}
