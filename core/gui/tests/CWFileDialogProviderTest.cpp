/*
 * Tests the file dialog layer. A request carries filters, the preselected filter, a default name,
 * a folder and an optional callback for filter changes. A provider answers through a result
 * callback with the accepted flag, file name and filter index. The Qt provider builds a non-native
 * window-modal save dialog and opens it without blocking, and a scripted provider takes over
 * CWFileDialogProvider::Get() for as long as it exists.
 */
#include "core/gui/CWFileDialogProvider.h"
#include "core/gui/CWQtFileDialogProvider.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QWidget>
#include <gtest/gtest.h>

#include <optional>

#include "tests/support/CKTempDir.h"
#include "tests/support_qt/CKScriptedFileDialogs.h"

namespace {

// Two image filters with PNG (index 1) preselected and the default name Plot.png in the given
// folder.
CWFileDialogRequest ImageRequest(const std::wstring& directory)
{
    CWFileDialogRequest request;
    request.filters = { { L"Bitmap Files (*.bmp)", L"*.bmp" }, { L"PNG Files (*.png)", L"*.png" } };
    request.selectedFilter = 1;
    request.defaultName = L"Plot.png";
    request.directory = directory;
    return request;
}

TEST(CWQtFileDialogProvider, BuildsANonNativeWindowModalDialogWithTheRequestedFilterAndName)
{
    CKTempDir folder;
    QWidget parent;
    QFileDialog* dialog = CWQtFileDialogProvider::MakeDialog(&parent, ImageRequest(folder.Path().wstring()));
    EXPECT_TRUE(dialog->testOption(QFileDialog::DontUseNativeDialog));
    EXPECT_EQ(dialog->windowModality(), Qt::WindowModal);
    EXPECT_EQ(dialog->acceptMode(), QFileDialog::AcceptSave);
    EXPECT_FALSE(dialog->testOption(QFileDialog::DontConfirmOverwrite));
    EXPECT_EQ(dialog->nameFilters(), QStringList({ "Bitmap Files (*.bmp)", "PNG Files (*.png)" }));
    EXPECT_EQ(dialog->selectedNameFilter(), "PNG Files (*.png)");
    ASSERT_EQ(dialog->selectedFiles().size(), 1);
    EXPECT_EQ(QFileInfo(dialog->selectedFiles().first()).fileName(), "Plot.png");
    delete dialog;
}

TEST(CWQtFileDialogProvider, FilterChangeRenamesTheShownFileThroughTheRequest)
{
    CKTempDir folder;
    CWFileDialogRequest request = ImageRequest(folder.Path().wstring());
    std::optional<int> seenFilter;
    // The callback gets the new filter's index and the name now shown and returns the name to
    // show; here it swaps the extension, so Plot.png becomes Plot.bmp.
    request.onFilterChanged = [&](int filter, const std::wstring& shown) {
        seenFilter = filter;
        return shown.substr(0, shown.rfind(L'.')) + L".bmp";
    };
    QFileDialog* dialog = CWQtFileDialogProvider::MakeDialog(nullptr, request);
    // Emitting filterSelected by hand stands in for a user's pick in the filter box.
    emit dialog->filterSelected("Bitmap Files (*.bmp)");
    EXPECT_EQ(seenFilter, 0);
    EXPECT_EQ(QFileInfo(dialog->selectedFiles().first()).fileName(), "Plot.bmp");
    delete dialog;
}

TEST(CWQtFileDialogProvider, AskAnswersWithTheAcceptedNameAndFilterOrACancel)
{
    CKTempDir folder;
    QWidget parent;
    std::vector<CWFileDialogResult> results;
    for (bool accept : { true, false }) {
        // Ask returns before the user answers; the dialog is a child of the parent, so the test
        // finds it, finishes it and deletes it itself.
        CWQtFileDialogProvider().Ask(&parent, ImageRequest(folder.Path().wstring()),
            [&](const CWFileDialogResult& result) { results.push_back(result); });
        auto* dialog = parent.findChild<QFileDialog*>();
        ASSERT_NE(dialog, nullptr);
        EXPECT_TRUE(dialog->isVisible());  // open() returns at once
        if (accept)
            static_cast<QDialog*>(dialog)->accept();
        else
            static_cast<QDialog*>(dialog)->reject();
        delete dialog;
    }
    ASSERT_EQ(results.size(), 2u);
    EXPECT_TRUE(results[0].accepted);
    // An accepted answer gives the full path in the request's folder and the index of the filter
    // that was selected.
    EXPECT_EQ(results[0].fileName, (folder.Path() / "Plot.png").wstring());
    EXPECT_EQ(results[0].filter, 1);
    EXPECT_FALSE(results[1].accepted);
}

TEST(CWFileDialogProvider, AnInstalledProviderReplacesTheQtDialogUntilItGoes)
{
    CWFileDialogResult answer;
    {
        // While the scripted provider exists, Get returns it; it answers at once with the scripted
        // name and filter and keeps each request for inspection.
        CKScriptedFileDialogs scripted;
        scripted.Answer(L"/tmp/x.gif", 2);
        CWFileDialogProvider::Get().Ask(nullptr, ImageRequest(L""), [&](const CWFileDialogResult& r) { answer = r; });
        EXPECT_TRUE(answer.accepted);
        EXPECT_EQ(answer.fileName, L"/tmp/x.gif");
        EXPECT_EQ(answer.filter, 2);
        ASSERT_EQ(scripted.Requests().size(), 1u);
        EXPECT_EQ(scripted.Requests()[0].defaultName, L"Plot.png");
    }
    // Once it is destroyed, Get returns the Qt provider again.
    EXPECT_NE(dynamic_cast<CWQtFileDialogProvider*>(&CWFileDialogProvider::Get()), nullptr);
}

} // namespace
