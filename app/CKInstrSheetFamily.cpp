/*
 * Builds the table of device sheet families once and finds rows by dialog type. MakeFamilies fills
 * one CKInstrSheetFamily per dialog type in the struct's field order. Its id groups follow the
 * field order listed below, with 0 for a control a family lacks. All keeps the table in a
 * function-local static that is built on the first call. Every caller therefore shares the same
 * rows, and the references Of returns stay valid for the rest of the program.
 */
#include "app/CKInstrSheetFamily.h"

#include <algorithm>

#include "app/CWRovanUIMgrDialogs.h"
#include "core/CKError.h"

namespace {

// Field order of the id tables:
//   common: xmtrFreq, xmtrFreqUnits, numSamples, rcvrFreq, rcvrFreqUnits, config,
//           rateValue, rateUnits, spanValue, spanUnits, autoBackoff, backoffdB
//   xmtr:   on, attenuation, freq, freqUnits, label, fileName, browse,
//           timeValue, timeUnits, numPoints, rateValue, rateUnits
//   rcvr:   on, gain, freq, freqUnits, label
std::vector<CKInstrSheetFamily> MakeFamilies()
{
    // Codes are not in list order: the 14 Msps entry has code 18, between codes 5 and 6. A list
    // position is therefore never a rate code; the code travels with its text.
    const std::vector<CKInstrRateEntry> ad9361Rates {
        {L"2 Msps", 1}, {L"5 Msps", 2}, {L"8 Msps", 3}, {L"10 Msps", 4}, {L"12 Msps", 5}, {L"14 Msps", 18},
        {L"20 Msps", 6}, {L"24 Msps", 7}, {L"25 Msps", 8}, {L"28 Msps", 19}, {L"30 Msps", 9}, {L"40 Msps", 10},
        {L"50 Msps", 22}, {L"LTE 10: 15.36 Msps", 11}, {L"LTE 20: 30.72 Msps", 12}, {L"GSM: 1.625 Msps", 13},
        {L"GSM: 3.25 Msps", 14}, {L"GSM: 6.5 Msps", 15}, {L"WLAN: 20 Msps", 16},
        {L"DOCSIS: 15.170823 Msps", 20}, {L"DOCSIS: 16.081611 Msps", 21},
    };
    // Shared by the first two rows. Those rows differ only in dialog type, caption, page counts,
    // sheet class and rate list, and use the same page classes and templates.
    const CKInstrCommonIds ad9081Common {0, 0, 1218, 0, 0, 1221, 1222, 1223, 1224, 1225, 1332, 1015};
    const CKInstrXmtrIds ad9081Xmtr {1229, 0, 1241, 1242, 1341, 1232, 1233, 1234, 1235, 1236, 1237, 1238};
    const CKInstrRcvrIds ad9081Rcvr {1226, 0, 1243, 1244, 1342};

    // Row flags, in order after the common ids: sharedFreq, rates, rateCodesOf9361, xmtrRates,
    // plutoLimit. Only the fourth row sets rateCodesOf9361 and plutoLimit, only the fifth sets
    // sharedFreq (its xmtrFreq id is 0), and only the sixth sets xmtrRates. The third row has
    // rcvrDialog 0, an empty receiver class, all-zero receiver ids and 0 receiver pages, so it
    // shows no receiver page.
    return {
        {UIMGR_DLG_AD9081, L"AD9081 Control", 4, 4, "CWRovanInstrAD9081Sheet", "CWRovanInstrAD9081CommonPage",
            "CWRovanInstrAD9081XmtrPage", "CWRovanInstrAD9081RcvrPage", 123, 125, 124,
            ad9081Common, false, {{L"250 Msps", 400}}, false, false, false, ad9081Xmtr, ad9081Rcvr},
        {UIMGR_DLG_AD9082, L"AD9082 Control", 2, 2, "CWRovanInstrAD9082Sheet", "CWRovanInstrAD9081CommonPage",
            "CWRovanInstrAD9081XmtrPage", "CWRovanInstrAD9081RcvrPage", 123, 125, 124,
            ad9081Common, false, {{L"1.5 Gsps", 401}, {L"1.47456 Gsps", 402}}, false, false, false,
            ad9081Xmtr, ad9081Rcvr},
        {UIMGR_DLG_AD9172, L"AD9172 Control", 1, 0, "CWRovanInstrAD9172Sheet", "CWRovanInstrAD9172CommonPage",
            "CWRovanInstrAD9172XmtrPage", "", 134, 135, 0,
            {0, 0, 0, 0, 0, 1305, 1306, 1307, 1308, 1309, 1344, 1345}, false, {{L"368.64 Msps", 800}},
            false, false, false,
            {1310, 0, 1311, 1312, 0, 1313, 1314, 1315, 1316, 1317, 1318, 1319}, {}},
        {UIMGR_DLG_AD9361, L"AD9361 (and PLUTO) Control", 2, 2, "CWRovanInstrAD9361Sheet",
            "CWRovanInstrAD9361CommonPage", "CWRovanInstrAD9361XmtrPage", "CWRovanInstrAD9361RcvrPage", 130, 129,
            128, {1267, 1268, 1256, 1257, 1258, 1269, 1270, 1271, 1272, 1273, 1346, 1347}, false, ad9361Rates,
            true, false, true,
            {1274, 1276, 0, 0, 0, 1277, 1278, 1279, 1280, 1281, 1282, 1283}, {1264, 1266, 0, 0, 0}},
        {UIMGR_DLG_ADRV9009, L"ADRV9009 Control", 2, 2, "CWRovanInstrADRV9009Sheet",
            "CWRovanInstrADRV9009CommonPage", "CWRovanInstrADRV9009XmtrPage", "CWRovanInstrADRV9009RcvrPage", 118,
            119, 117, {0, 0, 1167, 1168, 1169, 1180, 1181, 1183, 1182, 1184, 1350, 1351}, true,
            {{L"ZCU102 boot config", 200}, {L"ZC706 boot config", 201}}, false, false, false,
            {1185, 1187, 0, 0, 0, 1115, 1116, 1188, 1189, 1190, 1191, 1192}, {1163, 1149, 0, 0, 0}},
        {UIMGR_DLG_AD9371, L"AD9371 Control", 2, 2, "CWRovanInstrAD9371Sheet", "CWRovanInstrAD9371CommonPage",
            "CWRovanInstrAD9371XmtrPage", "CWRovanInstrAD9371RcvrPage", 136, 138, 137,
            {1320, 1321, 1322, 1323, 1324, 1325, 1326, 1327, 1328, 1329, 1348, 1349}, false,
            {{L"Boot config", 100}}, false, true, false,
            {1332, 1333, 0, 0, 0, 1334, 1335, 1336, 1337, 1338, 1339, 1340}, {1330, 1331, 0, 0, 0}},
        {UIMGR_DLG_FMCDAQ2, L"FMCDAQ2 Control", 2, 2, "CWRovanInstrFMCDAQ2Sheet", "CWRovanInstrFMCDAQ2CommonPage",
            "CWRovanInstrFMCDAQ2XmtrPage", "CWRovanInstrFMCDAQ2RcvrPage", 120, 122, 121,
            {0, 0, 1195, 0, 0, 1198, 1199, 1200, 1201, 1202, 1352, 1353}, false,
            {{L"FMCDAQ2 500 Msps", 500}, {L"FMCDAQ2 1 Gsps", 501}}, false, false, false,
            {1206, 0, 0, 0, 0, 1209, 1210, 1211, 1212, 1213, 1214, 1215}, {1203, 0, 0, 0, 0}},
    };
}

} // namespace

const std::vector<CKInstrSheetFamily>& CKInstrSheetFamily::All()
{
    // A function-local static is initialised once, even when the first calls come from several
    // threads at the same time; later calls return the same vector.
    static const std::vector<CKInstrSheetFamily> families = MakeFamilies();
    return families;
}

const CKInstrSheetFamily& CKInstrSheetFamily::Of(int dialogType)
{
    const std::vector<CKInstrSheetFamily>& families = All();
    // A linear search over the seven rows; the first row with a matching dialogType wins.
    const auto it = std::find_if(families.begin(), families.end(),
        [&](const CKInstrSheetFamily& family) { return family.dialogType == dialogType; });
    // Callers get a CKError for a type no row lists, never an empty or default row.
    if (it == families.end())
        throw CKError("Unknown dialog type.", "CKInstrSheetFamily::Of");
    return *it;
}
