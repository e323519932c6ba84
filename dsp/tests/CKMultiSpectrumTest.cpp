/*
 * Checks that CKMultiSpectrum cuts one time block into a set number of overlapping windows and
 * returns one dBm spectrum per window in a CKFArrayFDList. Each item is stamped with the block's
 * centre frequency and start frequency, and with the block's start time plus its window offset. A
 * request for more spectra than the block holds is lowered. A block too short to transform is
 * refused from inside CKCZT.
 */
#include <gtest/gtest.h>

#include "core/CKError.h"
#include "core/CKFArrayFD.h"
#include "core/CKFArrayFDList.h"
#include "dsp/CKMultiSpectrum.h"
#include "dsp/tests/CKSpectrumTestSupport.h"
#include "tests/support/CKCatchError.h"

TEST(CKMultiSpectrumTest, OneSpectrumInDBmPerSegment)
{
    // A unit tone on grid point 900 reads 10 dBm in every spectrum.
    auto block = ToneBlock(20000, 1e6, 62500.0);
    block->SetTimeOfFirstSample(2.0);
    block->SetCenterFreq(915e6);
    block->SetIsComplex(false); // automatic limits stay two-sided
    CKMultiSpectrum spectra;
    spectra.SetNumSpectra(16);
    spectra.SetInputData(block.get());
    spectra.Compute();
    EXPECT_EQ(spectra.GetRBW(), 2500.0);
    EXPECT_EQ(spectra.GetStartFreq(), -5e5);
    // Each window here is 912 points long, so 16 windows share the remaining 19088 points: the hop
    // is 19088 / 16 = 1193 by integer division.
    const int hop = (20000 - 912) / 16;
    EXPECT_EQ(spectra.GetHop(), hop);

    CKFArrayFDList* list = spectra.GetOutput();
    ASSERT_EQ(list->GetNumItems(), 16);
    for (int k = 0; k < 16; k++) {
        const CKFArrayFD* item = list->GetItem(k);
        ASSERT_EQ(item->GetNumPoints(), 1601);
        EXPECT_NEAR(item->GetData()[900], 10.0f, 1e-4);
        // Window k starts k hops in, e.g. k = 1 gives 2.0 + 1193 / 1e6 = 2.001193 s.
        EXPECT_DOUBLE_EQ(item->GetTime(), 2.0 + static_cast<double>(k) * hop / 1e6);
        EXPECT_EQ(item->GetStartFreq(), -5e5);
        EXPECT_EQ(item->GetCenterFreq(), 915e6);
        EXPECT_DOUBLE_EQ(item->GetRBW(), spectra.GetActualRBW());
    }
}

TEST(CKMultiSpectrumTest, TooManySpectraAreLoweredToWhatFits)
{
    auto block = ToneBlock(1000, 1e6, 0.0);
    CKMultiSpectrum spectra;
    spectra.SetNumSpectra(500);
    spectra.SetInputData(block.get());
    spectra.Compute();
    // Only 1000 - 912 + 1 = 89 windows of 912 points fit, each one sample after the last, so the
    // count drops from 500 to 89 and the hop to 1.
    EXPECT_EQ(spectra.GetNumSpectra(), 1000 - 912 + 1);
    EXPECT_EQ(spectra.GetHop(), 1);
    EXPECT_EQ(spectra.GetOutput()->GetNumItems(), 89);
}

TEST(CKMultiSpectrumTest, OnePointIsRefused)
{
    auto one = ToneBlock(1, 1e6, 0.0);
    CKMultiSpectrum spectra;
    spectra.SetNumSpectra(4);
    spectra.SetInputData(one.get());
    CKError e = CatchError([&] { spectra.Compute(); });
    EXPECT_EQ(e.GetMessageUTF8(), "Invalid number of time domain points.");
    EXPECT_EQ(e.GetCallStack(), "CKCZT::SetTimeParameters\nCKMultiSpectrum::Compute\n");
}
