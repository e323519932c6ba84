// Feeds arbitrary bytes to the text readers: Agilent and ADI VSA text, ADI
// DPG text in both modes and plain columns in every line format. Only
// CKError may come out.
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

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const IQFuzzInput input(data, size);
    const IQFuzzFiles& files = IQFuzzFiles::Get();
    files.Write("f.txt", input.contents);
    const std::wstring name = files.Wide("f.txt");
    CKIQFileInfo info;

    CKAgilentVSATxtFile agilent;
    Try([&] {
        agilent.SetFileName(name.c_str());
        agilent.GetFileInfo(agilent.GetFileName().UTF8().c_str(), &info);
        agilent.ReadData();
    });
    CKADIVSATxtFile adi;
    Try([&] {
        adi.SetFileName(name.c_str());
        adi.xDeltaMultiplier = input.blockRead ? 1e6 : 1.0;
        adi.GetFileInfo(adi.GetFileName().UTF8().c_str(), &info);
        adi.ReadData();
    });
    CKADIDpgTxtFile dpg;
    Try([&] {
        dpg.SetFileName(name.c_str());
        dpg.SetFileSampleRate(1e6);
        dpg.mode = input.blockRead ? 2 : 1;
        dpg.GetFileInfo(&info);
        dpg.ReadData();
    });
    CKGenericTxtIQInputFile columns;
    Try([&] {
        columns.SetFileName(name.c_str());
        columns.lineFormat = 1 + static_cast<int>(input.numSamplesToRead % 5);
        columns.GetFileInfo(&info);
        columns.blockRead = input.blockRead;
        columns.firstSample = static_cast<int32_t>(input.firstSample);
        columns.numSamplesToRead = input.numSamplesToRead;
        columns.ReadData();
    });
    return 0;
}
