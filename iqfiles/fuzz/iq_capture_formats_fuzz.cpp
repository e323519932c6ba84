// Feeds arbitrary bytes to the SIQ, Xdat and Agilent binary readers, the
// input's two parts as header and data file. Only CKError may come out.
#include "iqfiles/CKAgilentBinFile.h"
#include "iqfiles/CKReadXdatFile.h"
#include "iqfiles/CKSIQFile.h"
#include "iqfiles/fuzz/IQFuzzFiles.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const IQFuzzInput input(data, size);
    const IQFuzzFiles& files = IQFuzzFiles::Get();
    const struct {
        const char* header;
        const char* data;
    } pairs[] = { { "f.siqh", "f.siqd" }, { "f.xhdr", "f.xdat" }, { "f.bin.txt", "f.bin" } };
    for (const auto& pair : pairs) {
        files.Write(pair.header, input.first);
        files.Write(pair.data, input.second);
    }
    CKSIQFile siq;
    siq.SetFileName(files.Wide("f.siqh").c_str());
    ReadInfoAndData(siq, input);
    CKReadXdatFile xdat;
    xdat.SetFileName(files.Wide("f.xhdr").c_str());
    ReadInfoAndData(xdat, input);
    CKAgilentBinFile agilent;
    agilent.SetFileName(files.Wide("f.bin").c_str());
    ReadInfoAndData(agilent, input);
    return 0;
}
