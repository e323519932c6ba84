#include "core/CKMessageBox.h"

#include <cstdio>

#include "core/CKErrorDlg.h"
#include "core/CKUtf8.h"
#include "core/IErrorPresenter.h"

void CKMessageBox::Show() const
{
    if (text.empty())
        return;
    if (const auto presenter = CKErrorDlg::GetPresenter()) {
        presenter->ShowMessageBox(type, CKUtf8::Decode(text));
        return;
    }
    // Without a presenter (command-line tools) the text goes where errors go.
    std::fprintf(stderr, "%s\n", text.c_str());
}
