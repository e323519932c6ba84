#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <vector>

#include "app/CKDlgPageState.h"
#include "app/CKSheetLayout.h"
#include "app/ISheetOwner.h"
#include "app/ISheetView.h"
#include "core/gui/CWModelessView.h"

class CWThreadQueue;
class QDialogButtonBox;
class QPushButton;
class QTabWidget;

// The window of a modeless property sheet, on the GUI thread: one tab per
// page, each built from its template, and OK, Cancel and Apply. It shows
// what its owner sends, handles on its own what the user does within a page
// (ticking a step's box, marking the page modified, a rate configuration's
// read-outs, Browse), and hands OK with every page's controls to the owner
// on the owner's thread, staying disabled until the owner answers. Apply
// only clears the pages' modified marks, which enable it; Cancel, Escape
// and the close box bring the main window to the front and hide the sheet.
class CWRovanSheetView : public CWModelessView
{
    Q_OBJECT

public:
    // Asks the user for an existing file and calls chosen with its path,
    // without waiting for the user.
    using FileChooser = std::function<void(QWidget* parent, const QString& filter,
        std::function<void(const QString& path)> chosen)>;

    // owner and ownerThread (the thread that hosts the owner) are borrowed;
    // mainWindow is the parent the sheet centres on.
    CWRovanSheetView(CKSheetLayout layout, ISheetOwner* owner, CWThreadQueue* ownerThread, QWidget* mainWindow);

    // What the owner drives this window through, from its own thread: each
    // call is queued to the GUI thread and dropped once the window is gone.
    std::shared_ptr<ISheetView> MakeLink();

    void ShowSheet(const std::vector<CKDlgPageState>& updates);
    void RaiseSheet();

    // What every page's controls hold, in tab order.
    std::vector<CKDlgPageState> ReadPages() const;
    QWidget* Page(int index) const;
    bool IsPageModified(int index) const;
    QPushButton* OkButton() const;
    QPushButton* CancelButton() const;
    QPushButton* ApplyButton() const;

    // Replaces the file dialog of Browse (a non-native, non-modal dialog).
    void SetFileChooser(FileChooser chooser) { fileChooser = std::move(chooser); }

    // The file dialog filter of a "Name|*.a;*.b|...||" filter text.
    static QString QtFileFilter(const std::wstring& filter);

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    QWidget* BuildPage(const CKSheetPageLayout& page);
    void ConnectPage(const CKSheetPageLayout& page, int index);
    void OnModifier(int index, int id);
    void OnSelection(int index, int id, int entry);
    void OnBrowseButton(int index);
    void OnApplyButton();
    void OnOKButton();
    void SetModified(int index, bool on);

    CKSheetLayout layout;
    ISheetOwner* owner;
    QTabWidget* tabs;
    QDialogButtonBox* buttons;
    std::vector<QWidget*> pages;
    std::vector<bool> modified;
    FileChooser fileChooser;
    std::shared_ptr<std::atomic<bool>> shown = std::make_shared<std::atomic<bool>>(false);
};
