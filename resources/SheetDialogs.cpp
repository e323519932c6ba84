/*
 * Builds the property-sheet pages from a few shared layouts, each filled with one family's control
 * ids. CommonPage, XmtrPage and RcvrPage stack rows down the page with a running y and leave out
 * any row whose id is 0. ProcPage stacks one check box and value row per step. MakeSheetPages keys
 * every page by dialog id in a map that SheetPageMap builds once; SheetPage looks one up and
 * SheetPages lists them all.
 */
#include "resources/CKDialogTemplates.h"

#include <algorithm>
#include <map>
#include <tuple>

// The pages of the device control sheets and of the processing sheets. The
// pages of one kind share their layout; each family's page lists its own
// control ids, and rows a family does not have are left out.
namespace {

using Controls = std::vector<CKDialogControl>;

constexpr int kRowHeight = 18;
constexpr int kLabelWidth = 94;
// Labels start at x 7 and are 94 wide, ending at 101, so value fields begin 3 past them at 104.
constexpr int kFieldX = 104;

// Raised 2 and 8 tall, a label centres at y + 6, as a 12-tall field at the same y does. A
// non-default id lets XmtrPage and RcvrPage address their empty top label.
CKDialogControl Label(const wchar_t* text, int x, int y, int cx = kLabelWidth, int id = -1)
{
    return {CKControlKind::Static, id, text, x, y + 2, cx, 8};
}

CKDialogControl Edit(int id, int x, int y, int cx, const wchar_t* text = L"")
{
    return {CKControlKind::Edit, id, text, x, y, cx, 12, CKSTYLE_BORDER};
}

CKDialogControl ReadOut(int id, int x, int y, int cx)
{
    return {CKControlKind::Edit, id, L"", x, y, cx, 12, CKSTYLE_BORDER | CKSTYLE_READ_ONLY | CKSTYLE_CENTER};
}

// The frame a units button is placed over.
CKDialogControl UnitsPlaceholder(int id, int x, int y)
{
    return {CKControlKind::Static, id, L"", x, y, 36, 13, CKSTYLE_HIDDEN};
}

// Shifted 1 down and 10 tall, a check box also centres at y + 6 on its row.
CKDialogControl Check(int id, const wchar_t* text, int x, int y, int cx = 160)
{
    return {CKControlKind::CheckBox, id, text, x, y + 1, cx, 10};
}

CKDialogControl Group(const wchar_t* text, int x, int y, int cx, int cy)
{
    return {CKControlKind::GroupBox, -1, text, x, y, cx, cy};
}

// A labelled value field with an optional units button beside it.
void AddField(Controls& controls, int& y, const wchar_t* label, int id, int unitsId, const wchar_t* text,
    int x = 7)
{
    // The label sits at x and the field runs from 104 to 168, with the units frame 4 further at
    // 172. The row advances whether or not a units id was given.
    controls.push_back(Label(label, x, y));
    controls.push_back(Edit(id, kFieldX, y, 64, text));
    if (unitsId != 0)
        controls.push_back(UnitsPlaceholder(unitsId, kFieldX + 68, y));
    y += kRowHeight;
}

CKDialogTemplate Page(const char* name, const wchar_t* caption, int cx, int cy, Controls controls)
{
    return {name, caption, cx, cy, L"MS Shell Dlg", 8, CKDLG_NONE, std::move(controls)};
}

// Ids and texts for one family's common page, filled positionally in this order. A 0 in xmtrFreq,
// numSamples or rcvrFreq drops that row, and a 0 units id drops only its frame. rcvrFreqLabel is
// read only when rcvrFreq is nonzero.
struct CommonRows {
    const char* name;
    const wchar_t* caption;
    int xmtrFreq, xmtrUnits, numSamples, rcvrFreq, rcvrUnits;
    const wchar_t* rcvrFreqLabel;
    const wchar_t* rateGroup;
    int config, rateValue, rateUnits, spanValue, spanUnits;
    const wchar_t* rateLabel;
    const wchar_t* spanLabel;
    int autoBackoff, backoffdB;
};

CKDialogTemplate CommonPage(const CommonRows& r)
{
    Controls c;
    int y = 7;
    if (r.xmtrFreq != 0)
        AddField(c, y, L"Transmit frequency", r.xmtrFreq, r.xmtrUnits, L"1");
    if (r.numSamples != 0)
        AddField(c, y, L"Number of receive samples", r.numSamples, 0, L"10000");
    if (r.rcvrFreq != 0)
        AddField(c, y, r.rcvrFreqLabel, r.rcvrFreq, r.rcvrUnits, L"1");

    const int rateTop = y;
    y += 12;
    c.push_back(Label(L"Configuration", 13, y, 64));
    c.push_back({CKControlKind::ComboBox, r.config, L"", 80, y, 124, 120});
    y += kRowHeight;
    // The rate row comes first, then the span row. Each is a label, a 64-wide value readout at 80
    // and a 40-wide units readout at 148.
    for (const auto& [label, value, units] : {std::tuple {r.rateLabel, r.rateValue, r.rateUnits},
             std::tuple {r.spanLabel, r.spanValue, r.spanUnits}}) {
        c.push_back(Label(label, 13, y, 64));
        c.push_back(ReadOut(value, 80, y, 64));
        c.push_back(ReadOut(units, 148, y, 40));
        y += kRowHeight;
    }
    // Added after its rows so its height can be measured. With all three field rows, rateTop is 61
    // and y reaches 127, giving a group 66 tall.
    c.push_back(Group(r.rateGroup, 7, rateTop, 199, y - rateTop));
    y += 6;

    const int backoffTop = y;
    y += 12;
    c.push_back(Check(r.autoBackoff, L"Automatically set the backoff", 13, y));
    y += kRowHeight;
    c.push_back(Label(L"Backoff", 13, y, 40));
    c.push_back(Edit(r.backoffdB, 56, y, 50));
    c.push_back(Label(L"dB", 110, y, 20));
    y += kRowHeight;
    c.push_back(Group(L"Transmitter Amplitude Backoff (to prevent overflow)", 7, backoffTop, 199, y - backoffTop));
    // With all three field rows y ends at 181, giving exactly 188. Pages with fewer rows end
    // higher and are padded, so every common page is 188 tall.
    return Page(r.name, r.caption, 213, std::max(y + 7, 188), std::move(c));
}

// Ids for one transmitter page. A label, attenuation or freq of 0 leaves out that row, while a
// freqUnits of 0 drops only its units frame.
struct XmtrRows {
    const char* name;
    int label, on, attenuation, freq, freqUnits, fileName, browse;
    int timeValue, timeUnits, numPoints, rateValue, rateUnits;
};

CKDialogTemplate XmtrPage(const XmtrRows& r)
{
    Controls c;
    int y = 7;
    if (r.label != 0) {
        c.push_back(Label(L"", 7, y, 60, r.label));
        y += 14;
    }
    c.push_back(Check(r.on, L"Use this transmitter", 7, y));
    y += kRowHeight;
    if (r.attenuation != 0)
        AddField(c, y, L"Attenuation (dB)", r.attenuation, 0, L"");
    if (r.freq != 0)
        AddField(c, y, L"Center frequency", r.freq, r.freqUnits, L"");
    c.push_back(Label(L"File Name", 7, y));
    // The field runs from 104 to 242, and Browse starts 4 past it at 246. Raised 1 and 14 tall,
    // the button centres on the field's row.
    c.push_back({CKControlKind::Edit, r.fileName, L"", kFieldX, y, 138, 12, CKSTYLE_BORDER | CKSTYLE_HSCROLL});
    c.push_back({CKControlKind::PushButton, r.browse, L"Browse", 246, y - 1, 50, 14});
    y += kRowHeight + 4;

    const int top = y;
    y += 12;
    c.push_back(Label(L"Total Time", 13, y, 76));
    c.push_back(ReadOut(r.timeValue, kFieldX, y, 70));
    c.push_back(ReadOut(r.timeUnits, kFieldX + 74, y, 40));
    y += kRowHeight;
    c.push_back(Label(L"Number of Points", 13, y, 76));
    c.push_back(ReadOut(r.numPoints, kFieldX, y, 70));
    y += kRowHeight;
    c.push_back(Label(L"Sample Rate", 13, y, 76));
    c.push_back(ReadOut(r.rateValue, kFieldX, y, 70));
    c.push_back(ReadOut(r.rateUnits, kFieldX + 74, y, 40));
    y += kRowHeight;
    // 289 wide from x 7, the group ends at 296, Browse's right edge (246 + 50).
    c.push_back(Group(L"File Contents", 7, top, 289, y - top));
    // A page with the top label and a frequency row ends at y 145 and is 152 tall. Pages with
    // fewer rows end by y 131 and are padded to 146.
    return Page(r.name, L"Transmitter", 303, std::max(y + 7, 146), std::move(c));
}

struct RcvrRows {
    const char* name;
    int label, on, gain, freq, freqUnits;
};

CKDialogTemplate RcvrPage(const RcvrRows& r)
{
    Controls c;
    int y = 7;
    if (r.label != 0) {
        c.push_back(Label(L"", 7, y, 60, r.label));
        y += 14;
    }
    c.push_back(Check(r.on, L"Use this receiver", 7, y));
    y += kRowHeight;
    if (r.gain != 0)
        AddField(c, y, L"Gain (dB)", r.gain, 0, L"");
    if (r.freq != 0)
        AddField(c, y, L"Center frequency", r.freq, r.freqUnits, L"");
    // 213 wide when there is a frequency row, to clear its units frame ending at 208. Otherwise
    // 175, past a field ending at 168.
    const int cx = r.freq != 0 ? 213 : 175;
    // AD9081_RCVR_PAGE, with its label and frequency row, ends at y 57 and is 64 tall.
    // FMCDAQ2_RCVR_PAGE, with only the check box, ends at 25 and is padded to 50.
    return Page(r.name, L"Receiver", cx, std::max(y + 7, 50), std::move(c));
}

// One processing step: its box, then its value field and unit.
struct StepRow {
    int box;
    const wchar_t* boxText;
    const wchar_t* label;
    int value;
    int unitsId;           // a units button, or 0
    const wchar_t* unit;   // a fixed unit text, or null
    const wchar_t* initial;
};

// cy is passed in, not measured. Each step adds 30 to a start of 28, so four steps end at 148 for
// a page of 152, and six end at 208 for 212.
CKDialogTemplate ProcPage(const char* name, const wchar_t* caption, int cy, std::initializer_list<StepRow> steps,
    int listId = 0)
{
    Controls c;
    c.push_back(Label(L"The processing steps go in the order of the parameters, from top to bottom.", 7, 5, 175));
    c.back().cy = 18;  // two lines
    int y = 28;
    for (const StepRow& s : steps) {
        c.push_back(Check(s.box, s.boxText, 7, y, 100));
        y += 13;
        c.push_back(Label(s.label, 19, y, 66));
        // listId defaults to 0 and no step's value id here is 0. Only a page that passes its
        // list's id therefore gets a combo box.
        if (s.value == listId)
            c.push_back({CKControlKind::ComboBox, s.value, L"", 88, y, 94, 120});
        else
            c.push_back(Edit(s.value, 88, y, 56, s.initial));
        // A step may have a units frame, a fixed unit label, or neither. Both sit at 148, 4 past
        // the field's right edge at 144.
        if (s.unitsId != 0)
            c.push_back(UnitsPlaceholder(s.unitsId, 148, y));
        if (s.unit != nullptr)
            c.push_back(Label(s.unit, 148, y, 34));
        y += 17;
    }
    return Page(name, caption, 189, cy, std::move(c));
}

std::map<int, CKDialogTemplate> MakeSheetPages()
{
    std::map<int, CKDialogTemplate> pages;
    // Device control sheets: common pages.
    pages.emplace(130, CommonPage({"AD9361_COMMON_PAGE", L"Common", 1267, 1268, 1256, 1257, 1258,
        L"Receive frequency", L"Sample Rate and Filter", 1269, 1270, 1271, 1272, 1273, L"Sample rate",
        L"3dB bandwidth", 1346, 1347}));
    pages.emplace(123, CommonPage({"AD9081_COMMON_PAGE", L"All", 0, 0, 1218, 0, 0, nullptr,
        L"Sample Rate and Filter", 1221, 1222, 1223, 1224, 1225, L"Sample rate", L"3dB bandwidth", 1332, 1015}));
    pages.emplace(134, CommonPage({"AD9172_COMMON_PAGE", L"All", 0, 0, 0, 0, 0, nullptr,
        L"Sample Rate and Filter", 1305, 1306, 1307, 1308, 1309, L"Sample rate", L"3dB bandwidth", 1344, 1345}));
    pages.emplace(118, CommonPage({"ADRV9009_COMMON_PAGE", L"All", 0, 0, 1167, 1168, 1169, L"Center frequency",
        L"Sample Rate and Filter", 1180, 1181, 1183, 1182, 1184, L"Sample rate", L"3dB bandwidth", 1350, 1351}));
    pages.emplace(136, CommonPage({"AD9371_COMMON_PAGE", L"Common", 1320, 1321, 1322, 1323, 1324,
        L"Receive frequency", L"Sample Rates", 1325, 1326, 1327, 1328, 1329, L"Xmtr sample rate",
        L"Rcvr sample rate", 1348, 1349}));
    pages.emplace(120, CommonPage({"FMCDAQ2_COMMON_PAGE", L"All", 0, 0, 1195, 0, 0, nullptr,
        L"Sample Rate and Filter", 1198, 1199, 1200, 1201, 1202, L"Sample rate", L"3dB bandwidth", 1352, 1353}));
    // Transmitter pages.
    pages.emplace(129, XmtrPage({"AD9361_XMTR_PAGE", 0, 1274, 1276, 0, 0, 1277, 1278, 1279, 1280, 1281, 1282, 1283}));
    pages.emplace(125, XmtrPage({"AD9081_XMTR_PAGE", 1341, 1229, 0, 1241, 1242, 1232, 1233, 1234, 1235, 1236, 1237,
        1238}));
    pages.emplace(135, XmtrPage({"AD9172_XMTR_PAGE", 0, 1310, 0, 1311, 1312, 1313, 1314, 1315, 1316, 1317, 1318,
        1319}));
    pages.emplace(119, XmtrPage({"ADRV9009_XMTR_PAGE", 0, 1185, 1187, 0, 0, 1115, 1116, 1188, 1189, 1190, 1191,
        1192}));
    pages.emplace(138, XmtrPage({"AD9371_XMTR_PAGE", 0, 1332, 1333, 0, 0, 1334, 1335, 1336, 1337, 1338, 1339, 1340}));
    pages.emplace(122, XmtrPage({"FMCDAQ2_XMTR_PAGE", 0, 1206, 0, 0, 0, 1209, 1210, 1211, 1212, 1213, 1214, 1215}));
    // Receiver pages.
    pages.emplace(128, RcvrPage({"AD9361_RCVR_PAGE", 0, 1264, 1266, 0, 0}));
    pages.emplace(124, RcvrPage({"AD9081_RCVR_PAGE", 1342, 1226, 0, 1243, 1244}));
    pages.emplace(117, RcvrPage({"ADRV9009_RCVR_PAGE", 0, 1163, 1149, 0, 0}));
    pages.emplace(137, RcvrPage({"AD9371_RCVR_PAGE", 0, 1330, 1331, 0, 0}));
    pages.emplace(121, RcvrPage({"FMCDAQ2_RCVR_PAGE", 0, 1203, 0, 0, 0}));
    // Processing sheets.
    pages.emplace(108, ProcPage("RCVR_PROC_PAGE", L"Receiver", 152,
        {{1058, L"Shift Frequency", L"Frequency", 1059, 1060, nullptr, L"0.0"},
            {1054, L"Interpolate", L"Interpolation rate", 1055, 0, nullptr, L"1"},
            {1056, L"Decimate", L"Decimation rate", 1057, 0, nullptr, L"1"},
            {1061, L"Filter", L"Passband", 1343, 0, nullptr, L""}},
        1343));
    // No listId is passed, so all six steps get edits. The last two show fixed unit labels instead
    // of units frames.
    pages.emplace(126, ProcPage("XMTR_PROC_PAGE", L"Transmitter", 212,
        {{1248, L"Interpolate", L"Interpolation rate", 1249, 0, nullptr, L"1"},
            {1250, L"Decimate", L"Decimation rate", 1251, 0, nullptr, L"1"},
            {1245, L"Shift Frequency", L"Frequency", 1246, 1247, nullptr, L"0.0"},
            {1254, L"Shift Time", L"Time delay", 1252, 1253, nullptr, L"0.0"},
            {1256, L"Rotate Phase", L"Phase (Deg)", 1255, 0, L"degrees", L"0.0"},
            {1258, L"Apply Gain", L"Gain (dB)", 1257, 0, L"dB", L"0.0"}}));
    return pages;
}

const std::map<int, CKDialogTemplate>& SheetPageMap()
{
    // Built on first use; a function-local static is initialised once even when several threads
    // arrive together.
    static const std::map<int, CKDialogTemplate> pages = MakeSheetPages();
    return pages;
}

} // namespace

// Returns nullptr for an id without a page; otherwise a pointer into the static map, which never
// changes after it is built.
const CKDialogTemplate* CKDialogTemplates::SheetPage(int dialogId)
{
    const auto& pages = SheetPageMap();
    const auto it = pages.find(dialogId);
    return it == pages.end() ? nullptr : &it->second;
}

// In ascending dialog id order, as the map iterates by key: from 108 up to 138.
std::vector<const CKDialogTemplate*> CKDialogTemplates::SheetPages()
{
    std::vector<const CKDialogTemplate*> pages;
    for (const auto& [id, page] : SheetPageMap())
        pages.push_back(&page);
    return pages;
}
