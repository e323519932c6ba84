#pragma once

#include "resources/CKDialogTemplate.h"

// Every dialog template of the program, one function each.
class CKDialogTemplates
{
public:
    static const CKDialogTemplate& SpectrumDialog();
    static const CKDialogTemplate& ACPRDialog();
    static const CKDialogTemplate& PIBDialog();
    static const CKDialogTemplate& ErrorDialog();
    static const CKDialogTemplate& InstrMultiConnDialog();
    static const CKDialogTemplate& AboutDialog();
    static const CKDialogTemplate& ActivePlotsDialog();
    static const CKDialogTemplate& ProcFindDialog();
    static const CKDialogTemplate& AxesLimitsDialog();
    static const CKDialogTemplate& AxesVertLimitsDialog();
    static const CKDialogTemplate& SpgmDialog();
    static const CKDialogTemplate& PersSpecDialog();
    // A page of a device control sheet or a processing sheet, by its
    // resource number; null for any other number.
    static const CKDialogTemplate* SheetPage(int dialogId);
    // Every page of the device control sheets and the processing sheets.
    static std::vector<const CKDialogTemplate*> SheetPages();
    // Every template above, the sheets' pages included.
    static std::vector<const CKDialogTemplate*> All();
};

// Control ids of the "SpectrumDialog" template (the *_UNITS statics are the
// hidden places of the units buttons).
enum : int {
    IDC_SA_AUTO_RBW = 1021,
    IDC_SA_AUTO_FREQ = 1022,
    IDC_SA_AUTO_AVGS = 1023,
    IDC_SA_ACCEPT = 1024,
    IDC_SA_CANCEL = 1027,
    IDC_SA_STOP_FREQ = 1030,
    IDC_SA_STOP_UNITS = 1033,
    IDC_SA_START_FREQ = 1036,
    IDC_SA_START_UNITS = 1037,
    IDC_SA_NUM_FREQS = 1038,
    IDC_SA_NUM_AVGS = 1039,
    IDC_SA_RBW = 1040,
    IDC_SA_RBW_UNITS = 1044,
};

// Control ids of the "ACPRDialog" template.
enum : int {
    IDC_ACPR_ON = 1267,
    IDC_ACPR_CENTER_BW = 1270,
    IDC_ACPR_CENTER_BW_UNITS = 1271,
    IDC_ACPR_ACCEPT = 1272,
    IDC_ACPR_CANCEL = 1273,
    IDC_ACPR_AVG_ON = 1274,
    IDC_ACPR_NUM_AVGS = 1275,
    IDC_ACPR_ADJ_OFFSET = 1276,
    IDC_ACPR_ADJ_OFFSET_UNITS = 1277,
    IDC_ACPR_ADJ_BW = 1278,
    IDC_ACPR_ADJ_BW_UNITS = 1279,
    IDC_ACPR_ADJ2_OFFSET = 1280,
    IDC_ACPR_ADJ2_OFFSET_UNITS = 1281,
    IDC_ACPR_ADJ2_BW = 1282,
    IDC_ACPR_ADJ2_BW_UNITS = 1283,
    IDC_ACPR_ADJ2_ON = 1284,
    IDC_ACPR_CENTER_OFFSET = 1285,
    IDC_ACPR_CENTER_OFFSET_UNITS = 1286,
    IDC_ACPR_RELATIVE = 1287,
    IDC_ACPR_EXTRA_ON = 1288,
    IDC_ACPR_EXTRA_OFFSET = 1289,
    IDC_ACPR_EXTRA_OFFSET_UNITS = 1290,
    IDC_ACPR_EXTRA_BW = 1291,
    IDC_ACPR_EXTRA_BW_UNITS = 1292,
};

// Control ids of the "PIBDialog" template.
enum : int {
    IDC_PIB_ACCEPT = 1285,
    IDC_PIB_CANCEL = 1286,
    IDC_PIB_AVG_ON = 1287,
    IDC_PIB_NUM_AVGS = 1288,
    IDC_PIB_BAND1_ON = 1289,
    IDC_PIB_BAND1_OFFSET = 1290,
    IDC_PIB_BAND1_OFFSET_UNITS = 1291,
    IDC_PIB_BAND1_BW = 1292,
    IDC_PIB_BAND1_BW_UNITS = 1293,
    IDC_PIB_BAND2_OFFSET = 1294,
    IDC_PIB_BAND2_OFFSET_UNITS = 1295,
    IDC_PIB_BAND2_BW = 1296,
    IDC_PIB_BAND2_BW_UNITS = 1297,
    IDC_PIB_BAND2_ON = 1298,
    IDC_PIB_ON = 1299,
};

// Control ids of the "ErrorDialog" template.
enum : int {
    IDC_ERROR_LIST = 1001,
    IDC_ERROR_OK = 1002,
    IDC_ERROR_SHOW_DETAILS = 1003,
    IDC_ERROR_WRITE_TO_FILE = 1004,
};

// Control ids of the "INSTR_MULTI_CONN_DIALOG" template.
enum : int {
    IDC_INSTR_MODEL = 1115,
    IDC_INSTR_IP_ADDRESS = 1116,
    IDC_INSTR_APPLY = 1117,
    IDC_INSTR_CLOSE = 1118,
    IDC_INSTR_CONNECTION_TYPE = 1119,
};

// Control ids of dialog 100, the About box.
enum : int {
    IDC_ABOUT_OK = 1,
    IDC_ABOUT_TEXT = 1001,
};

// Control ids of dialog 105, "Active Windows".
enum : int {
    IDC_ACTIVE_ARRANGE_AUTO = 1035,
    IDC_ACTIVE_APPLY = 1025,
    IDC_ACTIVE_CLOSE = 1026,
    IDC_ACTIVE_IQ = 1029,
    IDC_ACTIVE_PERS_SPEC = 1031,
    IDC_ACTIVE_SPECTRUM = 1032,
    IDC_ACTIVE_SPGM = 1041,
    IDC_ACTIVE_FIND = 1042,
    IDC_ACTIVE_NUM_PLOTS = 1122,
};

// Control ids of dialog 114, "Find a Signal".
enum : int {
    IDC_FIND_FILE_NAME = 1137,
    IDC_FIND_BROWSE = 1138,
    IDC_FIND_APPLY = 1129,
    IDC_FIND_CANCEL = 1130,
    IDC_FIND_ON = 1157,
};

// Control ids of the "AxesLimitsDialog" and "AxesVertLimitsDialog" templates
// (the second has the vertical axis only).
enum : int {
    IDC_LIMITS_ACCEPT = 1007,
    IDC_LIMITS_CANCEL = 1008,
    IDC_LIMITS_Y_AUTO = 1009,
    IDC_LIMITS_Y_MANUAL = 1010,
    IDC_LIMITS_X_AUTO = 1011,
    IDC_LIMITS_X_MANUAL = 1012,
    IDC_LIMITS_X_MAX = 1013,
    IDC_LIMITS_X_MIN = 1014,
    IDC_LIMITS_Y_MAX = 1015,
    IDC_LIMITS_Y_MIN = 1016,
    IDC_LIMITS_X_CAPTION = 1017,
    IDC_LIMITS_Y_PER_DIV = 1018,
    IDC_LIMITS_Y_CAPTION = 1019,
    IDC_LIMITS_Y_MIN_LABEL = 40053,
    IDC_LIMITS_Y_PER_DIV_LABEL = 40054,
};

// Control ids of the "SpgmDialog" template (the units buttons replace the
// hidden placeholders).
enum : int {
    IDC_SPGM_TIME_RANGE = 1249,
    IDC_SPGM_TIME_RANGE_UNITS = 1250,
    IDC_SPGM_ACCEPT = 1252,
    IDC_SPGM_CANCEL = 1253,
    IDC_SPGM_START_FREQ = 1254,
    IDC_SPGM_START_FREQ_UNITS = 1255,
    IDC_SPGM_STOP_FREQ = 1256,
    IDC_SPGM_STOP_FREQ_UNITS = 1257,
    IDC_SPGM_FREQ_AUTO = 1258,
    IDC_SPGM_RBW = 1259,
    IDC_SPGM_RBW_UNITS = 1260,
    IDC_SPGM_RBW_AUTO = 1261,
    IDC_SPGM_MAX_POWER = 1262,
    IDC_SPGM_MIN_POWER = 1263,
    IDC_SPGM_COLORS = 1264,
    IDC_SPGM_TIME_RANGE_AUTO = 1265,
    IDC_SPGM_DSP_WINDOW = 1266,
};

// Control ids of the "PersSpecDialog" template.
enum : int {
    IDC_PERS_NUM_SPECTRA = 1231,
    IDC_PERS_FREQ_AUTO = 1232,
    IDC_PERS_START_FREQ = 1233,
    IDC_PERS_START_FREQ_UNITS = 1234,
    IDC_PERS_STOP_FREQ = 1235,
    IDC_PERS_STOP_FREQ_UNITS = 1236,
    IDC_PERS_RBW_AUTO = 1238,
    IDC_PERS_RBW = 1239,
    IDC_PERS_RBW_UNITS = 1240,
    IDC_PERS_ACCEPT = 1241,
    IDC_PERS_CANCEL = 1242,
    IDC_PERS_MAX_POWER = 1243,
    IDC_PERS_MIN_POWER = 1244,
    IDC_PERS_PERSISTENCE = 1245,
    IDC_PERS_OVERLAY = 1246,
};
