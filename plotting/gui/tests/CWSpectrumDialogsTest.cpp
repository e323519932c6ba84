/*
 * Registers the spectrum dialogs in the plot-dialog table. For the settings, ACPR and PiB kinds,
 * it checks that a dialog can be made from an owner's record wrapped in std::any. It also checks
 * that, after Accept, the dialog hands back a record of the same type.
 */
#include "plotting/gui/CWSpectrumDialogs.h"

#include <QDialog>
#include <gtest/gtest.h>

#include <memory>

#include "plotting/CWACPRDlgRecord.h"
#include "plotting/CWPiBDlgRecord.h"
#include "plotting/CWPlotSADlgRecord.h"
#include "plotting/gui/CWPlotDialogs.h"
#include "plotting/gui/tests/CKSpectrumDlgActions.h"
#include "resources/CKDialogTemplates.h"

using namespace CKSpectrumDlgActions;

namespace {

// What a plot view does with an owner's record: makes the dialog of the kind
// and, after Accept, hands back its result.
std::any RunAccepted(int kind, const std::any& record, int acceptId)
{
    const CWPlotDialogs::Kind* found = CWPlotDialogs::Find(kind);
    // An unregistered kind yields an empty std::any, which the has_value assertions turn into a
    // failure.
    if (found == nullptr)
        return {};
    std::unique_ptr<QDialog> dialog(found->make(nullptr, record));
    dialog->show();
    Press(*dialog, acceptId);
    // The result is taken while the unique_ptr still owns a live dialog, before it is destroyed on
    // return.
    return found->result(dialog.get());
}

TEST(CWSpectrumDialogs, ViewsOpenTheThreeDialogsFromTheOwnersRecords)
{
    // Registration must run before Find, or every lookup returns null.
    CWSpectrumDialogs::Register();

    CWPlotSADlgRecord settings;
    settings.numFreqs = 301;
    const std::any sa = RunAccepted(PLOT_DIALOG_SPECTRUM_SETTINGS, settings, IDC_SA_ACCEPT);
    ASSERT_TRUE(sa.has_value());
    EXPECT_EQ(std::any_cast<const CWPlotSADlgRecord&>(sa), settings);

    CWACPRDlgRecord acpr;
    acpr.acprOn = true;
    acpr.bands.adjBW = 3e5;
    const std::any acprResult = RunAccepted(PLOT_DIALOG_ACPR, acpr, IDC_ACPR_ACCEPT);
    ASSERT_TRUE(acprResult.has_value());
    EXPECT_TRUE(std::any_cast<const CWACPRDlgRecord&>(acprResult).acprOn);
    EXPECT_EQ(std::any_cast<const CWACPRDlgRecord&>(acprResult).bands.adjBW, 3e5);

    const std::any pib = RunAccepted(PLOT_DIALOG_PIB, CWPiBDlgRecord(), IDC_PIB_ACCEPT);
    ASSERT_TRUE(pib.has_value());
    EXPECT_EQ(std::any_cast<const CWPiBDlgRecord&>(pib).bands.GetSize(), 2);
}

} // namespace
