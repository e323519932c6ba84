#pragma once

#include <memory>
#include <vector>

#include "core/CKFArrayFD.h"

// An owning list of spectra (the successive spectra of one block).
class CKFArrayFDList
{
public:
    // n empty spectra. A negative count fails with CKERR_ALLOC_MEMORY.
    explicit CKFArrayFDList(int n = 0);

    int GetNumItems() const { return static_cast<int>(items.size()); }
    // n equal to the present count keeps the items and their contents;
    // otherwise all items are deleted and n new empty ones made (a failure
    // leaves the list without items).
    void SetNumItems(int n);
    // Item index becomes a deep copy of src; a failure changes nothing.
    void SetItem(int index, const CKFArrayFD* src);
    // The item, lent until the list is resized, freed or deleted.
    CKFArrayFD* GetItem(int index);
    void FreeItems();

private:
    void MakeItems(int n);

    std::vector<std::unique_ptr<CKFArrayFD>> items;
};
