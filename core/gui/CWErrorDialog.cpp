#include "core/gui/CWErrorDialog.h"

#include <QGuiApplication>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>

#include "core/gui/CWDialogBuilder.h"
#include "resources/CKDialogTemplates.h"

CWErrorDialog::CWErrorDialog(CKError error, QWidget* parent)
    : QDialog(parent)
    , content(std::move(error))
{
    CWDialogBuilder::Build(CKDialogTemplates::ErrorDialog(), this);
    list = CWDialogBuilder::Control<QListWidget>(this, IDC_ERROR_LIST);
    connect(CWDialogBuilder::Control<QPushButton>(this, IDC_ERROR_OK), &QPushButton::clicked, this,
        &QDialog::accept);
    connect(CWDialogBuilder::Control<QPushButton>(this, IDC_ERROR_SHOW_DETAILS), &QPushButton::clicked, this,
        &CWErrorDialog::OnShowDetailsButton);
    connect(CWDialogBuilder::Control<QPushButton>(this, IDC_ERROR_WRITE_TO_FILE), &QPushButton::clicked, this,
        &CWErrorDialog::OnWriteToFileButton);
    RefreshList();

    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

void CWErrorDialog::OnShowDetailsButton()
{
    content.OnShowDetailsButton();
    RefreshList();
}

void CWErrorDialog::OnWriteToFileButton()
{
    content.OnWriteToFileButton();
    RefreshList();
}

void CWErrorDialog::RefreshList()
{
    list->clear();
    const int lineHeight = list->fontMetrics().height() + 2;
    for (const std::wstring& line : content.GetLines()) {
        auto* item = new QListWidgetItem(QString::fromStdWString(line), list);
        item->setSizeHint(QSize(kListExtent, lineHeight));
    }
}
