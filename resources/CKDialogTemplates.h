#pragma once

#include "resources/CKDialogTemplate.h"

// Every dialog template of the program, one function each.
class CKDialogTemplates
{
public:
    static const CKDialogTemplate& ErrorDialog();
    static const CKDialogTemplate& InstrMultiConnDialog();
    static const CKDialogTemplate& AboutDialog();
    static const CKDialogTemplate& ActivePlotsDialog();
    static const CKDialogTemplate& ProcFindDialog();
    static const CKDialogTemplate& AxesLimitsDialog();
    static const CKDialogTemplate& AxesVertLimitsDialog();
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
