#pragma once

#include <vector>

#include "core/CKComplex.h"

// Window shapes.
enum : int {
    DSPWINDOW_RECTANGULAR = 1,
    DSPWINDOW_HANN = 2,
    DSPWINDOW_HAMMING = 3,
    DSPWINDOW_BLACKMAN_HARRIS3 = 4,
    DSPWINDOW_BLACKMAN_HARRIS4 = 5,
    DSPWINDOW_GAUSSIAN_50DB = 6,
    DSPWINDOW_GAUSSIAN_70DB = 7,
    DSPWINDOW_GAUSSIAN_100DB = 8,
};

// A data window of one of eight shapes, scaled to a mean of 1 (unit coherent
// gain), so that a tone of amplitude A reads A in every windowed spectrum.
// The cosine sums are periodic, the Gaussians symmetric. The static
// conversions relate resolution bandwidth (the 3 dB width), window length and
// time resolution per shape.
class CKDSPWindow
{
public:
    CKDSPWindow() = default;

    // Both refuse bad values and leave the object unchanged; neither rebuilds
    // the window (Make does).
    void SetShape(int newShape);
    int GetShape() const { return shape; }
    void SetNumPoints(int n);
    int GetNumPoints() const { return numPoints; }

    // Builds the window of the current shape and length (nothing to do when
    // it is built already).
    void Make();
    // out = in x window for n samples (out may be in); n must be its length.
    void Apply(const CKComplex* in, CKComplex* out, int n) const;
    // Equivalent noise bandwidth in Hz: fs x sum(w^2) / sum(w)^2.
    double ComputeNBW(double sampleRate) const;
    // Value i, or 0 outside the window or before Make.
    float GetValue(int i) const;
    // The numPoints values built by Make (null before it), lent.
    const float* GetData() const { return window.empty() ? nullptr : window.data(); }

    // Window length for a resolution bandwidth: the integer part of
    // (k / rbw) x fs + 0.5, saturated to the int range.
    static int CalcNumPoints(double sampleRate, double rbw, int shape);
    // k x fs / numPoints.
    static double CalcRBW(double sampleRate, int numPoints, int shape);
    // (numPoints / fs) x t.
    static double CalcTimeResolution(double sampleRate, int numPoints, int shape);

    // The symmetric Gaussian of N points with the given alpha, scaled to a
    // mean of 1. One point gives {1}.
    static void MakeGaussian(double alpha, int n, float* out);

private:
    void MakeCosineSum();

    int numPoints = 0;
    int shape = DSPWINDOW_RECTANGULAR;
    // The shape the window was built with (its length is its size).
    int madeShape = 0;
    std::vector<float> window;
};
