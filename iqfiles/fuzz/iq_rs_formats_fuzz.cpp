// Feeds arbitrary bytes to the R&S readers: the whole input as a ".wv" file,
// and its two parts as a ".wvh" header and ".wvd" data. Only CKError may come out.
#include "iqfiles/CKReadRSWvFile.h"
#include "iqfiles/CKRSWvdhFile.h"
#include "iqfiles/fuzz/IQFuzzFiles.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const IQFuzzInput input(data, size);
    const IQFuzzFiles& files = IQFuzzFiles::Get();
    files.Write("f.wv", input.contents);
    CKReadRSWvFile wv;
    wv.SetFileName(files.Wide("f.wv").c_str());
    ReadInfoAndData(wv, input);

    files.Write("f.wvh", input.first);
    files.Write("f.wvd", input.second);
    CKRSWvdhFile wvdh;
    wvdh.SetFileName(files.Wide("f.wvh").c_str());
    ReadInfoAndData(wvdh, input);
    return 0;
}
