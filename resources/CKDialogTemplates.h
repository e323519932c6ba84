#pragma once

#include "resources/CKDialogTemplate.h"

// Every dialog template of the program, one function each.
class CKDialogTemplates
{
public:
    static const CKDialogTemplate& ErrorDialog();
    static const CKDialogTemplate& InstrMultiConnDialog();
    static const CKDialogTemplate& AxesLimitsDialog();
    static const CKDialogTemplate& AxesVertLimitsDialog();
    static const CKDialogTemplate& SpgmDialog();
    static const CKDialogTemplate& PersSpecDialog();
    // A page of a device control sheet or a processing sheet, by its
    // resource number; null for any other number.
    static const CKDialogTemplate* SheetPage(int dialogId);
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
