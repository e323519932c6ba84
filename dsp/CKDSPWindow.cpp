/*
 * Builds and applies the data windows declared in the header. A table indexed by shape - 1 gives
 * each shape's bandwidth and time-resolution factors, plus either cosine-sum coefficients or a
 * Gaussian alpha. SetShape and SetNumPoints only store checked values. Make then fills the window
 * vector, and skips the work when a window of the same shape and length is already built. Apply
 * and ComputeNBW read that vector, so Make must run after any change before either is used. The
 * static conversions read only the table.
 */
#include "dsp/CKDSPWindow.h"

#include <climits>
#include <cmath>

#include "core/CKArrayMath.h"
#include "core/CKError.h"

namespace {

struct ShapeInfo {
    double k; // resolution bandwidth in bins
    double t; // time resolution in window lengths
    float a[4]; // cosine-sum coefficients (shapes 1-5)
    double alpha; // Gaussian parameter (shapes 6-8)
};

// Row shape - 1 holds each shape; rows 1-5 use only a, rows 6-8 only alpha.
const ShapeInfo kShapes[8] = {
    { 0.886, 1, { 1.0f, 0, 0, 0 }, 0 },
    { 1.441, 0.364, { 0.5f, 0.5f, 0, 0 }, 0 },
    { 1.293, 0.383, { 0.54348f, 0.45652f, 0, 0 }, 0 },
    { 1.623, 0.291, { 0.42323f, 0.49755f, 0.07922f, 0 }, 0 },
    { 1.899, 0.244, { 0.35875f, 0.48829f, 0.14128f, 0.01168f }, 0 },
    { 1.5, 0.299, { 0, 0, 0, 0 }, 2.78 },
    { 1.839, 0.24, { 0, 0, 0, 0 }, 3.46 },
    { 2.281, 0.193, { 0, 0, 0, 0 }, 4.3 },
};

bool ValidShape(int shape)
{
    return shape >= DSPWINDOW_RECTANGULAR && shape <= DSPWINDOW_GAUSSIAN_100DB;
}

const ShapeInfo& Info(int shape)
{
    if (!ValidShape(shape))
        throw CKError("Invalid window shape.");
    // The check above keeps the index within 0..7.
    return kShapes[shape - 1];
}

// Single-precision value of a double-precision cosine of a float argument.
float Cos(float x)
{
    return static_cast<float>(std::cos(static_cast<double>(x)));
}

} // namespace

void CKDSPWindow::SetShape(int newShape)
{
    if (!ValidShape(newShape))
        throw CKError("Invalid window shape.", "CKDSPWindow::SetShape");
    shape = newShape;
}

void CKDSPWindow::SetNumPoints(int n)
{
    if (n <= 0)
        throw CKError("Invalid number of points in window.", "CKDSPWindow::SetNumPoints");
    numPoints = n;
}

void CKDSPWindow::Make()
{
    // The spectra make their window for every block: one already built for
    // this shape and length stands.
    if (!window.empty() && madeShape == shape && static_cast<int>(window.size()) == numPoints)
        return;
    try {
        // Cleared first, so a failure below leaves no window and the next Make rebuilds instead of
        // keeping a stale one.
        window.clear();
        if (numPoints < 1)
            throw CKError("Invalid number of points in window.");
        if (!ValidShape(shape))
            throw CKError("Invalid window shape.");
        window.resize(numPoints);
        // Shapes 6-8 are the Gaussians; their alpha comes from the table.
        if (shape >= DSPWINDOW_GAUSSIAN_50DB)
            MakeGaussian(kShapes[shape - 1].alpha, numPoints, window.data());
        else
            MakeCosineSum();
        // Recorded only after a successful build, so the check at the top matches complete windows
        // only.
        madeShape = shape;
    } catch (CKError& e) {
        window.clear();
        e.AddTrace("CKDSPWindow::Make");
        throw;
    }
}

// w[i] = (a0 - a1 cos(x theta) + a2 cos(2 x theta) - a3 cos(3 x theta)) / a0
// with x = i, in single precision (periodic: theta = 2 pi / N).
void CKDSPWindow::MakeCosineSum()
{
    const float* a = kShapes[shape - 1].a;
    const float theta = static_cast<float>(6.28318530718 / numPoints);
    for (int i = 0; i < numPoints; i++) {
        const float x = static_cast<float>(i);
        float w = a[0];
        // Terms with a zero coefficient are skipped, so the rectangular window is all 1 with no
        // cosine evaluated.
        if (a[1] != 0.0f)
            w -= a[1] * Cos(x * theta);
        if (a[2] != 0.0f)
            w += a[2] * Cos(2.0f * x * theta);
        if (a[3] != 0.0f)
            w -= a[3] * Cos(3.0f * x * theta);
        // Dividing by a0 gives a mean of 1, since each cosine term sums to zero over a whole
        // period of N points: for Hann with N = 4, theta = pi/2, and 0, 0.5, 1, 0.5 become 0, 1,
        // 2, 1, mean 1.
        window[i] = w / a[0];
    }
}

void CKDSPWindow::MakeGaussian(double alpha, int n, float* out)
{
    try {
        if (alpha <= 0.0)
            throw CKError("Invalid window parameter: alpha.");
        if (n < 1)
            throw CKError("Invalid number of points in window.");
        if (!out)
            throw CKError("NULL pointer.");
        // Handled apart because h would be 0 and r a division by zero.
        if (n == 1) {
            out[0] = 1.0f;
            return;
        }
        // Centres the ramp so that r runs from -alpha at the first point to +alpha at the last,
        // giving ends of exp(-alpha^2 / 2) relative to the peak.
        const double h = (n - 1) / 2.0;
        double sum = 0.0;
        for (int i = 0; i < n; i++) {
            const double r = (i - h) * alpha / h;
            const double w = std::exp(-0.5 * r * r);
            out[i] = static_cast<float>(w);
            sum += w;
        }
        // Dividing by the mean sets the coherent gain to 1, as for the cosine sums.
        const float mean = static_cast<float>(sum / n);
        for (int i = 0; i < n; i++)
            out[i] /= mean;
    } catch (CKError& e) {
        e.AddTrace("CKDSPWindow::MakeGaussian");
        throw;
    }
}

void CKDSPWindow::Apply(const CKComplex* in, CKComplex* out, int n) const
{
    try {
        if (!in || !out)
            throw CKError("Invalid pointer.");
        // Both the requested length and the built window must match, so a SetNumPoints without a
        // following Make is refused.
        if (n != numPoints || static_cast<int>(window.size()) != n)
            throw CKError("Invalid number of points in window.");
        CKArrayMath::ArrayMult(in, window.data(), out, n);
    } catch (CKError& e) {
        e.AddTrace("CKDSPWindow::Apply");
        throw;
    }
}

double CKDSPWindow::ComputeNBW(double sampleRate) const
{
    try {
        if (sampleRate <= 0.0)
            throw CKError("Invalid sample rate.");
        if (window.empty())
            throw CKError("No window function.");
        const int n = static_cast<int>(window.size());
        const double s1 = CKArrayMath::Sum(window.data(), n);
        std::vector<float> squares(n);
        CKArrayMath::ArrayMult(window.data(), window.data(), squares.data(), n);
        const double s2 = CKArrayMath::Sum(squares.data(), n);
        // Equals fs x sum(w^2) / sum(w)^2; a rectangular window of 100 points at 1000 Hz gives
        // 1000 x 100 / 10000 = 10 Hz.
        return (s2 / n) / ((s1 / n) * (s1 / n)) / (n / sampleRate);
    } catch (CKError& e) {
        e.AddTrace("CKDSPWindow::ComputeNBW");
        throw;
    }
}

float CKDSPWindow::GetValue(int i) const
{
    if (i < 0 || i >= static_cast<int>(window.size()))
        return 0.0f;
    return window[i];
}

int CKDSPWindow::CalcNumPoints(double sampleRate, double rbw, int shape)
{
    // For Hann at 1 MHz and 1 kHz: 1.441 / 1000 x 1e6 + 0.5 = 1441.5, truncated to 1441. The
    // negated comparison below is also true for a NaN, which therefore saturates to INT_MAX.
    const double points = (Info(shape).k / rbw) * sampleRate + 0.5;
    // A tiny bandwidth asks for more points than an int holds: saturate, so
    // the callers' "at most the input length" rule gives the finest possible.
    if (!(points < static_cast<double>(INT_MAX)))
        return INT_MAX;
    // A negative bandwidth or rate gives a negative count, clamped at INT_MIN so the cast below
    // stays in range.
    if (points <= static_cast<double>(INT_MIN))
        return INT_MIN;
    return static_cast<int>(points);
}

double CKDSPWindow::CalcRBW(double sampleRate, int numPoints, int shape)
{
    // Inverse of CalcNumPoints without rounding: Hann at 1 MHz with 1441 points gives about 1000
    // Hz.
    return Info(shape).k * sampleRate / numPoints;
}

double CKDSPWindow::CalcTimeResolution(double sampleRate, int numPoints, int shape)
{
    // Window duration times the shape's factor: 1000 points at 1 kHz with Hann give 1 s x 0.364 =
    // 0.364 s.
    return (numPoints / sampleRate) * Info(shape).t;
}
