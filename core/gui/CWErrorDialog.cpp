#include "core/gui/CWErrorDialog.h"

#include <QGuiApplication>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>

#include <algorithm>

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

// Every line is as wide as the widest one needs, and never narrower than the
// list's least extent: the list then scrolls to the end of its widest line
// and no line is cut short with an ellipsis.
void CWErrorDialog::RefreshList()
{
    list->clear();
    for (const std::wstring& line : content.GetLines())
        new QListWidgetItem(QString::fromStdWString(line), list);
    const QSize lineSize(std::max(kListExtent, list->sizeHintForColumn(0)), list->fontMetrics().height() + 2);
    for (int row = 0; row < list->count(); ++row)
        list->item(row)->setSizeHint(lineSize);
}
