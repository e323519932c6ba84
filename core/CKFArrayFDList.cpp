/*
 * Keeps the spectra as unique_ptrs in a vector. The constructor and SetNumItems build the items
 * through MakeItems, which turns a negative count or a bad_alloc into CKERR_ALLOC_MEMORY and
 * leaves the list empty.
 */
#include "core/CKFArrayFDList.h"

#include "core/CKArrayEdit.h"
#include "core/CKTraced.h"

using CKArrayEdit::Require;

CKFArrayFDList::CKFArrayFDList(int n)
{
    CKTraced("CKFArrayFDList::CKFArrayFDList", [&] { MakeItems(n); });
}

void CKFArrayFDList::SetNumItems(int n)
{
    // The same count returns before anything is freed, so the items keep their contents.
    if (n == GetNumItems())
        return;
    // The old items go before the new ones are made; a failure in MakeItems therefore leaves no
    // items.
    FreeItems();
    CKTraced("CKFArrayFDList::SetNumItems", [&] { MakeItems(n); });
}

void CKFArrayFDList::SetItem(int index, const CKFArrayFD* src)
{
    CKTraced("CKFArrayFDList::SetItem", [&] {
        Require(src != nullptr, "NULL pointer to item to set in list.");
        Require(index >= 0 && index < GetNumItems(), "Invalid item index.");
        // The copy is completed before it is stored, so a failing Set leaves the old item in
        // place. The assignment then frees the old item.
        auto copy = std::make_unique<CKFArrayFD>();
        copy->Set(src);
        items[index] = std::move(copy);
    });
}

CKFArrayFD* CKFArrayFDList::GetItem(int index)
{
    return CKTraced("CKFArrayFDList::GetItem", [&] {
        Require(index >= 0 && index < GetNumItems(), "Invalid item index.");
        // SetItem on the same index also frees the item this pointer lends.
        return items[index].get();
    });
}

void CKFArrayFDList::FreeItems()
{
    items.clear();
}

void CKFArrayFDList::MakeItems(int n)
{
    // A negative count is treated as a request no heap can meet.
    if (n < 0)
        throw CKError(CKERR_ALLOC_MEMORY);
    try {
        // Reserving first means push_back never reallocates midway. A bad_alloc from either step
        // is caught below, and the items made so far are dropped.
        items.reserve(n);
        for (int i = 0; i < n; ++i)
            items.push_back(std::make_unique<CKFArrayFD>());
    } catch (const std::bad_alloc&) {
        FreeItems();
        throw CKError(CKERR_ALLOC_MEMORY);
    }
}
