/*
 * Builds the About box from its template, adds the application icon at a position given in
 * template units and closes on OK; OnInitDialog then sets the title and the centred name and
 * version text.
 */
#include "app/gui/CWRovanAboutDlg.h"

#include <QLabel>
#include <QPushButton>

#include "app/gui/CWRovanIcons.h"
#include "core/CKAppType.h"
#include "core/gui/CWDialogBuilder.h"
#include "resources/CKDialogTemplates.h"

CWRovanAboutDlg::CWRovanAboutDlg(QWidget* parent)
    : QDialog(parent)
{
    CWDialogBuilder::Build(CKDialogTemplates::AboutDialog(), this);
    auto* icon = new QLabel(this);
    icon->setPixmap(CWRovanIcons::AppIcon().pixmap(32, 32));
    const QSize units = CWDialogBuilder::BaseUnits(font());
    // The rectangle is given in dialog units and converted with the font's base units, so the
    // icon's position and size follow the dialog font.
    icon->setGeometry(CWDialogBuilder::ToPixels(units, 12, 16, 21, 20));
    connect(CWDialogBuilder::Control<QPushButton>(this, IDC_ABOUT_OK), &QPushButton::clicked, this,
        &QDialog::accept);
    OnInitDialog();
}

std::wstring CWRovanAboutDlg::Text()
{
    return CKAppType::appName + L"\nVersion " + CKAppType::appVersion;
}

void CWRovanAboutDlg::OnInitDialog()
{
    setWindowTitle(QString::fromStdWString(L"About " + CKAppType::appName));
    auto* text = CWDialogBuilder::Control<QLabel>(this, IDC_ABOUT_TEXT);
    text->setAlignment(Qt::AlignCenter);
    text->setText(" ");
    text->setText(QString::fromStdWString(Text()));
}
