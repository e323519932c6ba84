#pragma once

#include <vector>

#include "dsp/CKPiBMeasBand.h"

// The bands of a power-in-band measurement. Storage made by the constructor
// or SetSize is zero-filled (every field 0, bandwidth and numAvgs too); Set
// grows it with default bands before copying over them.
class CKPiBMeasBandList
{
public:
    explicit CKPiBMeasBandList(int capacity);

    // New zero-filled storage of n bands; size = capacity = n.
    void SetSize(int n);
    int GetSize() const { return size; }
    // Lent; valid until the storage changes.
    CKPiBMeasBand* GetItem(int i);
    void SetItem(int i, const CKPiBMeasBand* band);
    // Copies the size and every band; a null source changes nothing.
    void Set(const CKPiBMeasBandList* source);
    void ClearResults();

private:
    static std::vector<CKPiBMeasBand> ZeroedBands(int n);
    void CheckIndex(int i) const;

    int size = 0;
    std::vector<CKPiBMeasBand> bands; // capacity = bands.size()
};
