// Feeds arbitrary bytes to the ".iqbin" and ".iqtxt" readers: header, then a
// whole-file or block read. Only CKError may come out.
#include "core/CKError.h"
#include "iqfiles/CKIQBinFile.h"
#include "iqfiles/CKIQFileInfo.h"
#include "iqfiles/CKIQTxtFile.h"
#include "iqfiles/fuzz/IQFuzzFiles.h"

template <class Reader> void Run(Reader& reader, const IQFuzzInput& input, const std::string& name)
{
    const IQFuzzFiles& files = IQFuzzFiles::Get();
    files.Write(name, input.contents);
    CKIQFileInfo info;
    try {
        reader.SetFileName(files.Wide(name).c_str());
        reader.GetFileInfo(reader.GetFileName().UTF8().c_str(), &info);
        input.RequestBlock(reader);
        reader.ReadFromFile();
    } catch (CKError&) {
    }
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const IQFuzzInput input(data, size);
    CKIQBinFile bin;
    Run(bin, input, "f.iqbin");
    CKIQTxtFile txt;
    Run(txt, input, "f.iqtxt");
    return 0;
}
