// The program: the application object on a QApplication.

#include <QApplication>

#include <memory>

#include "app/gui/CWRovanApp.h"
#include "app/gui/CWRovanMainWndw.h"
#include "core/CKErrorDlg.h"
#include "core/gui/CWErrorPresenter.h"
#include "core/gui/CWQtLocale.h"

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    CWQtLocale::UseCNumericLocale();
    CKErrorDlg::SetPresenter(std::make_shared<CWErrorPresenter>());

    int result = 1;
    {
        CWRovanApp app;
        if (app.InitInstance()) {
            // From shutdown on, errors go to the standard error stream.
            QObject::connect(app.MainWindow(), &CWRovanMainWndw::shutDownStarted,
                [] { CKErrorDlg::SetPresenter(nullptr); });
            result = application.exec();
        }
    }
    CKErrorDlg::SetPresenter(nullptr);
    return result;
}
