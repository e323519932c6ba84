/*
 * Holds a persistence image in a CWPersBitmap and feeds it spectra. Compute corrects the settings
 * for the block and runs the multi-spectrum computation. It writes the values actually used back
 * into the settings, passes each output spectrum through AddASpectrum into the bitmap, and finally
 * calls DrawNow to refresh the image. Paint copies the bitmap into a QImage with its rows flipped
 * and draws it at numFreqPoints by numPowerPoints. SetSize fixes the bitmap width that every added
 * spectrum's point count must equal.
 */
#include "plotting/CWPlotPersSpec.h"

#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cstring>

#include "core/CKError.h"
#include "core/CKFArrayFDList.h"
#include "plotting/CWColorMap.h"
#include "plotting/CWImagePlotLimits.h"

CWPlotPersSpec::CWPlotPersSpec()
{
    CWColorMap colorMap;
    colorMap.SetType(5);
    bitmap.SetColors(colorMap.colors.data());
    // Starts at 201 by 201, so until SetSize changes it, AddASpectrum accepts only 201-point
    // spectra.
    SetSize(201, 201);
}

void CWPlotPersSpec::Paint(QPainter& painter, int x, int y) const
{
    const int width = bitmap.GetWidth();
    const int height = bitmap.GetHeight();
    if (width <= 0 || height <= 0)
        return;
    QImage image(width, height, QImage::Format_RGB32);
    const std::uint32_t* pixels = bitmap.GetPixels().data();
    for (int r = 0; r < height; r++)
        std::memcpy(image.scanLine(height - 1 - r), pixels + std::size_t(r) * width, sizeof(std::uint32_t) * width);
    // SetSize keeps numFreqPoints and numPowerPoints equal to the bitmap's width and height, so
    // the target rectangle normally matches the image one to one.
    painter.drawImage(QRect(x, y, numFreqPoints, numPowerPoints), image);
}

void CWPlotPersSpec::SetSize(int width, int height)
{
    if (width <= 0 || height <= 0)
        return;
    try {
        // The point counts change only after the bitmap accepts the new size; if it throws, the
        // old counts stay with the old bitmap.
        bitmap.SetSize(width, height);
        numFreqPoints = width;
        numPowerPoints = height;
    } catch (CKError& e) {
        e.AddTrace("CWPlotPersSpec::SetSize");
        throw;
    }
}

void CWPlotPersSpec::AddASpectrum(const CKFArrayFD* spectrum)
{
    try {
        if (!spectrum)
            throw CKError("Null pointer to spectrum.");
        if (!spectrum->GetData())
            throw CKError("Null pointer to spectrum data.");
        if (spectrum->GetNumPoints() < 1)
            throw CKError("Invalid number of spectrum points.");
        // A width mismatch is refused rather than resampled; Compute avoids it by asking the
        // spectrum for exactly numFreqPoints frequencies.
        if (spectrum->GetNumPoints() != bitmap.GetWidth())
            throw CKError("The number of spectrum points does not match the bitmap width.");
        // The power range is passed maximum first, then minimum; it comes from the last Compute's
        // resolved power scale.
        bitmap.NewData(spectrum->GetData(), spectrum->GetNumPoints(), powerMax, powerMin);
        // Only the last spectrum's frequency range is kept, and the window uses it to map columns
        // to frequencies.
        startFreq = spectrum->GetStartFreq();
        stopFreq = spectrum->GetStopFreq();
    } catch (CKError& e) {
        e.AddTrace("CWPlotPersSpec::AddASpectrum");
        throw;
    }
}

void CWPlotPersSpec::DrawNow()
{
    bitmap.UpdateImage();
    drawn = true;
}

void CWPlotPersSpec::ResetPlot()
{
    // The same defaults as the fields' initial values, so after a reset the model reads as it did
    // at construction.
    startFreq = -1e6;
    stopFreq = 1e6;
    bitmap.ResetImage();
    bitmap.ResetPersistence();
    drawn = false;
}

void CWPlotPersSpec::Compute(CWPlotPersSpecSettings& settings, const CKCArrayTD& block)
{
    // Correct may change the settings themselves (frequencies, RBW, number of spectra) before the
    // spectrum sees them.
    const CKSegmentSpectrum::Settings corrected = settings.Correct(CWBlockShape::Of(block), numFreqPoints);
    multiSpectrum.SetAutoFreqLimits(corrected.autoFreqLimits);
    multiSpectrum.SetFreqLimits(corrected.startFreq, corrected.stopFreq);
    multiSpectrum.SetAutoRBW(corrected.autoRBW);
    // A manual RBW is passed only when the RBW is not automatic; otherwise the spectrum chooses
    // it.
    if (!corrected.autoRBW)
        multiSpectrum.SetRBW(corrected.rbw);
    multiSpectrum.SetNumSpectra(settings.numSpectra);
    multiSpectrum.SetAutoNumFreqs(corrected.autoNumFreqs);
    // numFreqs is numFreqPoints (via Correct), which is what lets every output spectrum pass the
    // width check in AddASpectrum.
    multiSpectrum.SetNumFreqs(corrected.numFreqs);
    multiSpectrum.SetInputData(&block);
    multiSpectrum.Compute();

    // The values the computation settled on are written back, so the dialog and the axes show what
    // was used; a manual RBW is left as the user typed it.
    settings.actualRBW = multiSpectrum.GetRBW();
    if (settings.autoRBW)
        settings.rbw = settings.actualRBW;
    settings.startFreq = multiSpectrum.GetStartFreq();
    settings.stopFreq = multiSpectrum.GetStopFreq();

    CKFArrayFDList* spectra = multiSpectrum.GetOutput();
    // With no output, the settings are already updated but the image and power range are
    // untouched.
    if (!spectra)
        return;
    // The limits are resolved in the settings themselves before the model copies them, so the
    // settings and the bitmap agree on the scale.
    CWImagePlotLimits::ResolvePowerScale(settings.powerScaleMin, settings.powerScaleMax);
    powerMin = settings.powerScaleMin;
    powerMax = settings.powerScaleMax;
    bitmap.SetPersistenceType(settings.persistenceType);
    // A change of overlay redraws the existing image at once, before the new spectra are added.
    if (settings.overlaySpectrum != bitmap.overlay) {
        bitmap.overlay = settings.overlaySpectrum;
        bitmap.UpdateImage();
    }
    // If one spectrum is refused, AddASpectrum throws: the earlier ones stay added, and DrawNow
    // and the centre frequency are skipped.
    for (int i = 0; i < spectra->GetNumItems(); i++)
        AddASpectrum(spectra->GetItem(i));
    DrawNow();
    settings.centerFreq = block.GetCenterFreq();
}
