#pragma once

#include "resources/CKDialogTemplate.h"

// Every dialog template of the program, one function each.
class CKDialogTemplates
{
public:
    static const CKDialogTemplate& ErrorDialog();
    static const CKDialogTemplate& InstrMultiConnDialog();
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
