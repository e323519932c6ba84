/*
 * Checks, one table row at a time, how CKMultiDataMgr and CKDataMgr map a file name and a
 * text-file type to an input file type. Extensions match regardless of letter case, and only the
 * last path component counts. The text type decides only for .txt and .csv names, and a type a
 * manager does not map gives NONE.
 */
#include <gtest/gtest.h>

#include "iqfiles/CKDataMgr.h"
#include "iqfiles/CKMultiDataMgr.h"

namespace {

// Each name with a text type, and the type each manager recognises.
struct NameCase
{
    const wchar_t* name;
    // Consulted only for .txt and .csv names; the manager ignores it for other extensions.
    int txtType;
    int type;
};

// a.wvd.bak still maps to R&S wvdh, so a .wvd followed by a later extension counts. a.bin.txt maps
// to Agilent bin before any .txt rule applies. The header, marker and data names of an Xdat or SIQ
// capture all map to that capture's format.
TEST(CKMultiDataMgrTypes, TypeFromNameInTestOrder)
{
    const NameCase cases[] = {
        { L"", 9, MULTIDATAMGR_FILE_NONE },
        { L"/d/cap.xhdr", 0, MULTIDATAMGR_FILE_XDAT },
        { L"/d/cap.XMRK", 0, MULTIDATAMGR_FILE_XDAT },
        { L"/d/cap.siqd", 0, MULTIDATAMGR_FILE_SIQ },
        { L"/d/a.bin.txt", 9, MULTIDATAMGR_FILE_AGILENT_BIN },
        { L"/d/a.bin", 0, MULTIDATAMGR_FILE_AGILENT_BIN },
        { L"/d/a.iqbin", 0, MULTIDATAMGR_FILE_IQBIN },
        { L"/d/a.iqtxt", 9, MULTIDATAMGR_FILE_IQTXT },
        { L"/d/a.wvh", 0, MULTIDATAMGR_FILE_RS_WVDH },
        { L"/d/a.wvd.bak", 0, MULTIDATAMGR_FILE_RS_WVDH },
        { L"/d/a.wv", 0, MULTIDATAMGR_FILE_RS_WV },
        { L"/d/a.txt", 0, MULTIDATAMGR_FILE_NONE },
        { L"/d/a.txt", 5, MULTIDATAMGR_FILE_NONE },
        { L"/d/a.txt", 6, MULTIDATAMGR_FILE_AGILENT_VSA_TXT },
        { L"/d/a.TXT", 9, MULTIDATAMGR_FILE_GENERIC_TXT_IQ },
        { L"/d/a.txt", 13, MULTIDATAMGR_FILE_ADI_DPG_TXT_BLOCKS },
        { L"/d/a.txt", 14, MULTIDATAMGR_FILE_NONE },
        { L"/d/a.csv", 10, MULTIDATAMGR_FILE_NONE },
        { L"/d/a.csv", 11, MULTIDATAMGR_FILE_GENERIC_CSV_TIQ },
        { L"/d/a.dat", 9, MULTIDATAMGR_FILE_NONE },
        // Only the last path component counts.
        { L"/home/j.wvance/ref.iqbin", 0, MULTIDATAMGR_FILE_IQBIN },
        { L"/data.txt/cap", 9, MULTIDATAMGR_FILE_NONE },
    };
    for (const NameCase& c : cases)
        EXPECT_EQ(CKMultiDataMgr::GetInputFileTypeFromName(c.name, c.txtType), c.type)
            << ::testing::PrintToString(std::wstring(c.name)) << " text type " << c.txtType;
}

TEST(CKDataMgrTypes, TypeFromNameInTestOrder)
{
    // CKDataMgr maps a different set: .xdat gives NONE, .txt with 11 gives ADI VSA text, and .csv
    // needs 15 where the multi manager takes 11.
    const NameCase cases[] = {
        { L"", 11, DATAMGR_FILE_NONE },
        { L"/d/cap.siqh", 11, DATAMGR_FILE_SIQ },
        { L"/d/a.wvd", 11, DATAMGR_FILE_RS_WVDH },
        { L"/d/a.wv", 11, DATAMGR_FILE_RS_WV },
        { L"/d/a.bin.txt", 13, DATAMGR_FILE_AGILENT_BIN },
        { L"/d/a.iqtxt", 11, DATAMGR_FILE_IQTXT },
        { L"/d/a.iqbin", 11, DATAMGR_FILE_IQBIN },
        { L"/d/a.txt", 11, DATAMGR_FILE_ADI_VSA_TXT },
        { L"/d/a.txt", 14, DATAMGR_FILE_GENERIC_TXT_TIQ },
        { L"/d/a.txt", 15, DATAMGR_FILE_NONE },
        { L"/d/a.csv", 15, DATAMGR_FILE_GENERIC_CSV_TIQ },
        { L"/d/a.csv", 14, DATAMGR_FILE_NONE },
        { L"/d/a.xdat", 11, DATAMGR_FILE_NONE },
        { L"/home/j.wvance/ref.iqbin", 11, DATAMGR_FILE_IQBIN },
    };
    for (const NameCase& c : cases)
        EXPECT_EQ(CKDataMgr::GetInputFileTypeFromName(c.name, c.txtType), c.type)
            << ::testing::PrintToString(std::wstring(c.name)) << " text type " << c.txtType;
    // A new manager reads text files as ADI VSA text.
    CKDataMgr manager;
    // SetFileName alone, with no SetTxtFileType, must give the same type that text type 11 gives
    // in the table above.
    manager.SetFileName(L"/d/ref.txt");
    EXPECT_EQ(manager.GetInputFileType(), DATAMGR_FILE_ADI_VSA_TXT);
}

} // namespace
