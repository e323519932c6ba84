/*
 * Shows a time-domain block either as a shared block or as the window's own copy, shapes plot
 * datasets from it, keeps a marker on its samples and saves it in the IQ file formats. The data
 * sets are numbered from 1. ShapeTimeSet fills a set's time axis from the block and hands back its
 * sample buffer for the caller to fill; the axis is reused while its sample count, rate and start
 * stay the same. The marker functions read the grid TakeTimeGrid copied from the block, so
 * TakeTimeGrid runs after each new block and before them. Set 0 (and set 1 for a complex pair)
 * gives the values at the marker.
 */
#include "plotting/CWPlotTimeWndw.h"

#include <qnamespace.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "core/CKError.h"
#include "core/CKThreadEnding.h"
#include "core/CKMessageBox.h"
#include "iqfiles/CKIQBinFile.h"
#include "iqfiles/CKIQTxtFile.h"

namespace {

// The sample index nearest the marker's x (halves away from zero), as a
// double so that any value, NaN included, can be compared before use.
double NearestSample(double markerX, double firstSampleTime, double sampleInterval)
{
    // std::round, halves away from zero: marker at 2.5 µs, start 0 and interval 1 µs gives 3; NaN
    // stays NaN.
    return std::round((markerX - firstSampleTime) / sampleInterval);
}

} // namespace

CWPlotTimeWndw::CWPlotTimeWndw(const char* className)
    : CWPlot2DToolWndw(0, className)
{
}

// ---- the block ----

namespace {

bool HasSamples(const CKCArrayTD* block)
{
    // A block with no samples or no data counts as no block.
    return block != nullptr && block->GetNumPoints() >= 1 && block->GetData() != nullptr;
}

} // namespace

void CWPlotTimeWndw::SetData(const CKCArrayTD* block)
{
    Traced("SetData", [&] {
        if (!HasSamples(block)) {
            inputData.reset();
            return;
        }
        // The raw block is copied into the window's own copy in place only while that copy is
        // shown and has the same length; after the shared overload, inputData differs from ownCopy
        // and a fresh copy is made.
        if (inputData && inputData == ownCopy && ownCopy->GetNumPoints() == block->GetNumPoints()) {
            try {
                ownCopy->Set(block);
            } catch (...) {
                inputData.reset();
                throw;
            }
            return;
        }
        inputData.reset();
        ownCopy = block->MakeCopy();
        inputData = ownCopy;
    });
}

void CWPlotTimeWndw::SetData(std::shared_ptr<const CKCArrayTD> block)
{
    Traced("SetData", [&] {
        // Dropped first, so an empty or refused block leaves nothing shown.
        inputData.reset();
        if (!HasSamples(block.get()))
            return;
        if (block->GetSampleRate() <= 0.0)
            throw CKError("Invalid sample rate.");
        inputData = std::move(block);
    });
}

void CWPlotTimeWndw::ClearPlot()
{
    Traced("ClearPlot", [&] {
        inputData.reset();
        ClearAllDatasets();
    });
}

void CWPlotTimeWndw::TakeTimeGrid()
{
    // Needs a block; the interval is the inverse of the rate.
    firstSampleTime = inputData->GetTimeOfFirstSample();
    sampleInterval = 1.0 / inputData->GetSampleRate();
}

float* CWPlotTimeWndw::ShapeTimeSet(int set)
{
    CKThreadEnding::Check();
    const int i = set - 1;
    const int count = inputData->GetNumPoints();
    const TimeAxisKey key { count, inputData->GetSampleRate(), inputData->GetTimeOfFirstSample() };
    std::vector<double>& times = xDoubleData[i];
    // Decided before the resize, from the axis and key left by the last call for this set.
    const bool kept = xDataType[i] == kDoubleData && times.size() == static_cast<size_t>(count)
        && timeAxisKeys[i] == key;
    // The arrays of the type this set doesn't use are released.
    xFloatData[i] = {};
    yDoubleData[i] = {};
    CKThreadEnding::Resize(times, static_cast<size_t>(count));
    CKThreadEnding::Resize(yFloatData[i], static_cast<size_t>(count));
    xDataType[i] = kDoubleData;
    yDataType[i] = kFloatData;
    numPoints[i] = count;
    // Only a positive, finite rate with a finite start gives an ascending axis.
    xAscending[i] = key.rate > 0 && std::isfinite(key.rate) && std::isfinite(key.start);
    if (!kept) {
        // As CKCArrayTD::MakeCopyOfTime computes them.
        CKThreadEnding::InPieces(count, [&](long long first, long long end) {
            for (long long k = first; k < end; ++k)
                times[k] = k / key.rate + key.start;
        });
        // Stored only after every piece is filled, so an interrupted fill is redone next time.
        timeAxisKeys[i] = key;
    }
    hasData = true;
    // Returns the y buffer, sized for the block's samples, for the caller to fill.
    return yFloatData[i].data();
}

void CWPlotTimeWndw::ShapeFloatSet(int set, int count)
{
    const int i = set - 1;
    xDoubleData[i] = {};
    yDoubleData[i] = {};
    CKThreadEnding::Resize(xFloatData[i], static_cast<size_t>(count));
    CKThreadEnding::Resize(yFloatData[i], static_cast<size_t>(count));
    xDataType[i] = kFloatData;
    yDataType[i] = kFloatData;
    numPoints[i] = count;
    // The float x type fails ShapeTimeSet's reuse test, so its time axis is rebuilt later.
    xAscending[i] = false;
    hasData = true;
}

// ---- the marker ----

void CWPlotTimeWndw::PlaceMarkerAt(int index)
{
    // The index must lie inside set 0, and inside set 1 too for a complex pair.
    markerX = firstSampleTime + index * sampleInterval;
    markerY = yFloatData[0][index];
    markerIsComplex = MarkerIsComplexPair();
    if (markerIsComplex) {
        markerRe = yFloatData[0][index];
        markerIm = yFloatData[1][index];
    }
}

void CWPlotTimeWndw::UpdateMarker()
{
    if (!markerOn)
        return;
    const int count = numPoints[0];
    // The marker switches off when the x axis isn't time, the interval isn't positive (NaN
    // included) or the set is empty.
    if (!MarkerOnTimeAxis() || !(sampleInterval > 0) || count < 1) {
        markerOn = false;
        return;
    }
    const double index = NearestSample(markerX, firstSampleTime, sampleInterval);
    // Off as well when the nearest sample falls outside the set; NaN fails this test too.
    if (!(index >= 0 && index < count)) {
        markerOn = false;
        return;
    }
    PlaceMarkerAt(static_cast<int>(index));
}

void CWPlotTimeWndw::OnKeyDown(int key)
{
    // Left and Right move the marker by one sample; other keys, or no marker, go to the base.
    const int step = key == Qt::Key_Left ? -1 : key == Qt::Key_Right ? 1 : 0;
    if (!markerOn || step == 0) {
        CWPlot2DToolWndw::OnKeyDown(key);
        return;
    }
    const int count = numPoints[0];
    if (!MarkerOnTimeAxis()) {
        markerOn = false;
    } else if (sampleInterval > 0 && count > 0) {
        const double nearest = NearestSample(markerX, firstSampleTime, sampleInterval);
        // NaN and anything below the first sample go to the first one.
        const double index = nearest >= 0 ? std::min(nearest + step, count - 1.0) : 0.0;
        PlaceMarkerAt(static_cast<int>(std::max(index, 0.0)));
    }
    Repaint();
}

// ---- saving ----

bool CWPlotTimeWndw::WriteOwnFormat(const wchar_t* name) const
{
    // Chosen by file name, the binary format tested first; false means neither format matched.
    if (CKIQBinFile::IsIQBinFile(name)) {
        CKIQBinFile file;
        file.SetFileName(name);
        file.WriteToFile(inputData.get());
        return true;
    }
    if (CKIQTxtFile::IsIQTxtFile(name)) {
        CKIQTxtFile file;
        file.SetFileName(name);
        file.WriteToFile(inputData.get());
        return true;
    }
    return false;
}

void CWPlotTimeWndw::RunSaveCommand(const CWPlotInput& command, CWFileDialogRequest request, const char* handler,
    const std::function<bool(const wchar_t*)>& save)
{
    // Without a file name, one is asked for and nothing is saved now.
    if (command.fileName.empty()) {
        AskFileName(command.id, std::move(request));
        return;
    }
    try {
        NamingTheFile(command.fileName, [&] {
            if (!save(command.fileName.c_str()))
                CKMessageBox { CKMessageBox::kWarning, "Unsupported file type: nothing was saved." }.Show();
        });
    } catch (CKError& error) {
        // Only CKError is shown under the handler's name; other exceptions pass on.
        ShowHandlerError(error, handler);
    }
}
