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
