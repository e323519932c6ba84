#pragma once

#include "core/CKThreadEnding.h"

#include <functional>
#include <memory>

#include "core/CKCArrayTD.h"
#include "core/CWFileDialogRequest.h"
#include "plotting/CWPlot2DToolWndw.h"

// What the time-domain and correlation windows share: a tool window that
// keeps a copy of the last block it was given and plots values computed
// from it against the block's time axis. It fills the engine's data sets in
// place, so a stream of blocks of one length allocates nothing after the
// first; the marker snaps to the block's samples and the arrow keys move it
// by one sample.
class CWPlotTimeWndw : public CWPlot2DToolWndw
{
public:
    // className names the window kind in the traces of its errors.
    explicit CWPlotTimeWndw(const char* className);

    // Keeps a copy of block (reusing the storage of the previous copy when
    // the length is the same). A null block or one without samples leaves
    // the window without a block.
    void SetData(const CKCArrayTD* block);
    // Keeps a shared block itself (its own reference, no copy); the same
    // rules otherwise.
    void SetData(std::shared_ptr<const CKCArrayTD> block);
    // Drops the copy, then ClearAllDatasets.
    void ClearPlot();
    bool HasBlock() const { return inputData != nullptr; }

    // Snaps the marker to the sample of data set 1 nearest markerX; switches
    // it off when there is no such sample.
    void UpdateMarker() override;

    // The kept block: a shared one, or ownCopy.
    std::shared_ptr<const CKCArrayTD> inputData;
    double firstSampleTime = 0;
    double sampleInterval = 0;

protected:
    // Left and Right move the marker by one sample while it is on.
    void OnKeyDown(int key) override;

    // Whether the plot has a time axis the marker can snap to.
    virtual bool MarkerOnTimeAxis() const { return true; }
    // Whether the marker reads data sets 1 and 2 as one complex sample.
    virtual bool MarkerIsComplexPair() const { return false; }

    // Takes firstSampleTime and sampleInterval from the block.
    void TakeTimeGrid();
    // Data set `set` holds the block's samples: x the time of each sample,
    // y float values to fill (returned). The arrays keep their storage while
    // the length stays, and the time axis is kept while the block's length,
    // rate and first-sample time stay.
    float* ShapeTimeSet(int set);
    // Data set `set` holds count float x and y values to fill.
    void ShapeFloatSet(int set, int count);
    // Runs an element-wise conversion convert(first, n) of a block's count
    // samples in pieces, ending between them once the thread is told to
    // quit: a huge block takes seconds at the workers' priority.
    template <class Convert> static void ConvertInPieces(int count, Convert convert)
    {
        CKThreadEnding::InPieces(count, [&](long long first, long long end) {
            convert(static_cast<int>(first), static_cast<int>(end - first));
        });
    }

    // Writes the block as ".iqbin" or, failing that, as ".iqtxt" when the
    // name asks for one of them; false when it asks for neither.
    bool WriteOwnFormat(const wchar_t* name) const;

    // A save command: without a file name it asks for one with request;
    // with one it runs save, whose errors are shown (trace handler), and
    // says so when save reports that no writer takes the name.
    void RunSaveCommand(const CWPlotInput& command, CWFileDialogRequest request, const char* handler,
        const std::function<bool(const wchar_t*)>& save);

private:
    struct TimeAxisKey {
        int count = 0;
        double rate = 0;
        double start = 0;
        bool operator==(const TimeAxisKey&) const = default;
    };

    void PlaceMarkerAt(int index);

    TimeAxisKey timeAxisKeys[kMaxDatasets];
    // The window's own copy of a lent block, reused for the next of its length.
    std::shared_ptr<CKCArrayTD> ownCopy;
};
