/*
 * Checks the window builder: each shape's values scaled to a mean of one, the noise bandwidth, the
 * static conversions between sample rate, bandwidth and length, and the refusal of bad arguments.
 * Every window goes through SetShape, SetNumPoints and then Make. The tests show that values
 * appear only after Make and that a rebuilt window follows the latest settings. Errors are caught
 * as CKError, so both the message and the recorded call stack can be checked.
 */
#include <gtest/gtest.h>

#include <climits>
#include <vector>

#include "core/CKComplex.h"
#include "core/CKError.h"
#include "dsp/CKDSPWindow.h"
#include "tests/support/CKCatchError.h"

namespace {

// Setting the shape and length builds nothing, so Make must follow. A refusal is thrown from
// whichever setter got the bad value.
CKDSPWindow Made(int shape, int n)
{
    CKDSPWindow window;
    window.SetShape(shape);
    window.SetNumPoints(n);
    window.Make();
    return window;
}

} // namespace

TEST(CKDSPWindowTest, HannOfFourPointsIsExact)
{
    // The four values 0, 1, 2, 1 sum to 4, a mean of 1. The last point is not 0, so this Hann
    // shape is the periodic form, not one that mirrors about its middle.
    const CKDSPWindow hann = Made(DSPWINDOW_HANN, 4);
    EXPECT_EQ(hann.GetValue(0), 0.0f);
    EXPECT_EQ(hann.GetValue(1), 1.0f);
    EXPECT_EQ(hann.GetValue(2), 2.0f);
    EXPECT_EQ(hann.GetValue(3), 1.0f);
}

TEST(CKDSPWindowTest, EveryShapeHasUnitMeanAndGaussiansAreSymmetric)
{
    // The loop relies on the shape constants running without gaps from rectangular to the 100 dB
    // Gaussian, with the Gaussians last.
    for (int shape = DSPWINDOW_RECTANGULAR; shape <= DSPWINDOW_GAUSSIAN_100DB; shape++) {
        for (int n : { 7, 228, 1001 }) {
            const CKDSPWindow w = Made(shape, n);
            double sum = 0.0;
            for (int i = 0; i < n; i++)
                sum += w.GetValue(i);
            EXPECT_NEAR(sum / n, 1.0, 1e-6) << "shape " << shape << ", " << n << " points";
            // Only the Gaussian shapes are checked for mirror symmetry; the Hann values in the
            // test above show that shape is not symmetric end to end.
            if (shape >= DSPWINDOW_GAUSSIAN_50DB) {
                for (int i = 0; i < n / 2; i++)
                    ASSERT_EQ(w.GetValue(i), w.GetValue(n - 1 - i)) << "shape " << shape;
            }
        }
    }
    EXPECT_EQ(Made(DSPWINDOW_RECTANGULAR, 5).GetValue(3), 1.0f);
    // One Gaussian point is 1, not 0/0.
    EXPECT_EQ(Made(DSPWINDOW_GAUSSIAN_70DB, 1).GetValue(0), 1.0f);
}

TEST(CKDSPWindowTest, NoiseBandwidth)
{
    // For a rectangular window the noise bandwidth is one bin, fs / n: 1e6 / 100 = 1e4.
    EXPECT_DOUBLE_EQ(Made(DSPWINDOW_RECTANGULAR, 100).ComputeNBW(1e6), 1e4);
    // Hann: 1.5 bins.
    EXPECT_NEAR(Made(DSPWINDOW_HANN, 1000).ComputeNBW(1e6), 1500.0, 1e-3);

    CKDSPWindow window;
    EXPECT_EQ(CatchError([&] { window.ComputeNBW(1e6); }).GetMessageUTF8(), "No window function.");
    const CKDSPWindow made = Made(DSPWINDOW_HANN, 8);
    CKError e = CatchError([&] { made.ComputeNBW(0.0); });
    EXPECT_EQ(e.GetMessageUTF8(), "Invalid sample rate.");
    EXPECT_EQ(e.GetCallStack(), "CKDSPWindow::ComputeNBW\n");
}

TEST(CKDSPWindowTest, StaticConversions)
{
    EXPECT_EQ(CKDSPWindow::CalcNumPoints(1e6, 1e4, DSPWINDOW_GAUSSIAN_100DB), 228);
    // The resolution bandwidth is a shape factor times fs, divided by n: 2.281e6 / 228 is about
    // 10004.39. Likewise 228 points is that factor times fs / RBW, 228.1, brought to a whole
    // count.
    EXPECT_DOUBLE_EQ(CKDSPWindow::CalcRBW(1e6, 228, DSPWINDOW_GAUSSIAN_100DB), 2.281e6 / 228);
    EXPECT_NEAR(CKDSPWindow::CalcRBW(1e6, 228, DSPWINDOW_GAUSSIAN_100DB), 10004.385964912281, 1e-9);
    EXPECT_DOUBLE_EQ(CKDSPWindow::CalcTimeResolution(1e6, 228, DSPWINDOW_RECTANGULAR), 228e-6);
    EXPECT_EQ(CKDSPWindow::CalcNumPoints(1e6, 1e4, DSPWINDOW_GAUSSIAN_70DB), 184);
    // A bandwidth far below what an int of points can give saturates.
    EXPECT_EQ(CKDSPWindow::CalcNumPoints(3e7, 1e-3, DSPWINDOW_GAUSSIAN_100DB), INT_MAX);
    EXPECT_EQ(CatchError([] { CKDSPWindow::CalcRBW(1e6, 10, 9); }).GetMessageUTF8(), "Invalid window shape.");
}

TEST(CKDSPWindowTest, SettersRefuseAndKeepTheirValues)
{
    CKDSPWindow window;
    window.SetShape(DSPWINDOW_HAMMING);
    window.SetNumPoints(16);
    CKError e = CatchError([&] { window.SetShape(0); });
    EXPECT_EQ(e.GetMessageUTF8(), "Invalid window shape.");
    EXPECT_EQ(e.GetCallStack(), "CKDSPWindow::SetShape\n");
    e = CatchError([&] { window.SetNumPoints(0); });
    EXPECT_EQ(e.GetMessageUTF8(), "Invalid number of points in window.");
    // Both refused setters left the earlier Hamming shape and 16 points in place.
    EXPECT_EQ(window.GetShape(), DSPWINDOW_HAMMING);
    EXPECT_EQ(window.GetNumPoints(), 16);
    // Nothing is built until Make.
    EXPECT_EQ(window.GetValue(0), 0.0f);
    EXPECT_EQ(CatchError([&] { Made(DSPWINDOW_HANN, 0); }).GetMessageUTF8(), "Invalid number of points in window.");
}

TEST(CKDSPWindowTest, GetValueOutsideIsZero)
{
    const CKDSPWindow w = Made(DSPWINDOW_HANN, 8);
    // Indexes outside 0 to n - 1 read as 0 instead of failing; index 7, the last one, holds a Hann
    // value above 0.
    EXPECT_EQ(w.GetValue(-1), 0.0f);
    EXPECT_EQ(w.GetValue(8), 0.0f);
    EXPECT_GT(w.GetValue(7), 0.0f);
}

TEST(CKDSPWindowTest, ApplyMultipliesByTheWindow)
{
    const CKDSPWindow hann = Made(DSPWINDOW_HANN, 4);
    std::vector<CKComplex> data(4, CKComplex(1.5f, -2.0f));
    std::vector<CKComplex> windowed(4);
    hann.Apply(data.data(), windowed.data(), 4);
    EXPECT_EQ(data[2].re, 1.5f); // the input is left alone
    // The Hann value 2 at index 2 doubles (1.5, -2) to (3, -4). The next call, with one buffer as
    // both input and output, gives the same result.
    EXPECT_EQ(windowed[2].re, 3.0f);
    EXPECT_EQ(windowed[2].im, -4.0f);
    EXPECT_EQ(windowed[0].re, 0.0f);
    hann.Apply(data.data(), data.data(), 4);
    EXPECT_EQ(data[2].re, 3.0f);
    EXPECT_EQ(data[2].im, -4.0f);
    EXPECT_EQ(data[0].re, 0.0f);
    // The point count must equal the window length of 4, so 3 is refused.
    CKError e = CatchError([&] { hann.Apply(data.data(), data.data(), 3); });
    EXPECT_EQ(e.GetMessageUTF8(), "Invalid number of points in window.");
    EXPECT_EQ(e.GetCallStack(), "CKDSPWindow::Apply\n");
    EXPECT_EQ(CatchError([&] { hann.Apply(nullptr, data.data(), 4); }).GetMessageUTF8(), "Invalid pointer.");
    EXPECT_EQ(CatchError([&] { hann.Apply(data.data(), nullptr, 4); }).GetMessageUTF8(), "Invalid pointer.");
}

TEST(CKDSPWindowTest, MakeGaussianRefusesBadArguments)
{
    // MakeGaussian is static and fills the caller's buffer, so it checks alpha, the count and the
    // pointer itself.
    float out[4];
    EXPECT_EQ(CatchError([&] { CKDSPWindow::MakeGaussian(0.0, 4, out); }).GetMessageUTF8(),
        "Invalid window parameter: alpha.");
    EXPECT_EQ(CatchError([&] { CKDSPWindow::MakeGaussian(2.0, 0, out); }).GetMessageUTF8(),
        "Invalid number of points in window.");
    CKError e = CatchError([&] { CKDSPWindow::MakeGaussian(2.0, 4, nullptr); });
    EXPECT_EQ(e.GetMessageUTF8(), "NULL pointer.");
    EXPECT_EQ(e.GetCallStack(), "CKDSPWindow::MakeGaussian\n");
}

// A window made again after a change of shape or length is that of the new
// settings, not the one built before; made again unchanged, it stays.
TEST(CKDSPWindowTest, MakeFollowsChangesOfShapeAndLength)
{
    CKDSPWindow window = Made(DSPWINDOW_HANN, 4);
    window.Make();
    EXPECT_EQ(window.GetValue(1), 1.0f);
    window.SetShape(DSPWINDOW_RECTANGULAR);
    window.Make();
    EXPECT_EQ(window.GetValue(0), 1.0f);
    window.SetShape(DSPWINDOW_HANN);
    window.SetNumPoints(8);
    window.Make();
    EXPECT_EQ(window.GetNumPoints(), 8);
    EXPECT_EQ(window.GetValue(0), 0.0f);
    // Rebuilt at 8 points, the Hann peak sits at index 4, which is n / 2, with value 2.
    EXPECT_EQ(window.GetValue(4), 2.0f);
    EXPECT_EQ(window.GetValue(7), Made(DSPWINDOW_HANN, 8).GetValue(7));
}
