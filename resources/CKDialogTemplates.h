#pragma once

#include "resources/CKDialogTemplate.h"

// Every dialog template of the program, one function each.
class CKDialogTemplates
{
public:
    static const CKDialogTemplate& ErrorDialog();
};

// Control ids of the "ErrorDialog" template.
enum : int {
    IDC_ERROR_LIST = 1001,
    IDC_ERROR_OK = 1002,
    IDC_ERROR_SHOW_DETAILS = 1003,
    IDC_ERROR_WRITE_TO_FILE = 1004,
};
