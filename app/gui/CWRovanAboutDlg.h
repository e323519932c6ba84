#pragma once

#include <QDialog>

#include <string>

// The About box (dialog 100), shown modally by the main window's Help > About.
class CWRovanAboutDlg : public QDialog
{
    Q_OBJECT

public:
    explicit CWRovanAboutDlg(QWidget* parent);

    // "<display name>\nVersion <a.b.c>".
    static std::wstring Text();

private:
    void OnInitDialog();
};
