/*
 * Keeps bands in a vector whose length is the capacity, with a separate size that bounds indexing.
 * SetSize replaces the storage with zeroed bands. Set copies another list and reallocates only
 * when its own storage is too small.
 */
#include "dsp/CKPiBMeasBandList.h"

#include "core/CKError.h"

std::vector<CKPiBMeasBand> CKPiBMeasBandList::ZeroedBands(int n)
{
    if (n < 0)
        throw CKError(CKERR_ALLOC_MEMORY);
    CKPiBMeasBand zero;
    zero.bandwidth = 0.0;
    zero.numAvgs = 0;
    return std::vector<CKPiBMeasBand>(n, zero);
}

CKPiBMeasBandList::CKPiBMeasBandList(int capacity)
{
    try {
        // size stays 0 here, so GetItem and SetItem refuse every index until SetSize or Set.
        bands = ZeroedBands(capacity);
    } catch (CKError& e) {
        e.AddTrace("CKPiBMeasBandList::CKPiBMeasBandList");
        throw;
    }
}

void CKPiBMeasBandList::SetSize(int n)
{
    try {
        bands = ZeroedBands(n);
        size = n;
    } catch (CKError& e) {
        e.AddTrace("CKPiBMeasBandList::SetSize");
        throw;
    }
}

void CKPiBMeasBandList::CheckIndex(int i) const
{
    if (i < 0 || i >= size)
        throw CKError("Invalid item index.");
    if (bands.empty())
        throw CKError("Empty list.");
}

CKPiBMeasBand* CKPiBMeasBandList::GetItem(int i)
{
    try {
        CheckIndex(i);
        return &bands[i];
    } catch (CKError& e) {
        e.AddTrace("CKPiBMeasBandList::GetItem");
        throw;
    }
}

void CKPiBMeasBandList::SetItem(int i, const CKPiBMeasBand* band)
{
    try {
        if (!band)
            throw CKError("NULL pointer to item to set in list.");
        CheckIndex(i);
        bands[i].Set(band);
    } catch (CKError& e) {
        e.AddTrace("CKPiBMeasBandList::SetItem");
        throw;
    }
}

void CKPiBMeasBandList::Set(const CKPiBMeasBandList* source)
{
    if (!source || source == this)
        return;
    // Storage at least as large is reused; bands past the new size keep their contents.
    if (static_cast<int>(bands.size()) < source->size)
        bands = std::vector<CKPiBMeasBand>(source->size);
    size = source->size;
    for (int i = 0; i < size; i++)
        bands[i].Set(&source->bands[i]);
}

void CKPiBMeasBandList::ClearResults()
{
    // Every stored band is cleared, including those beyond size.
    for (CKPiBMeasBand& band : bands)
        band.ClearResults();
}
