/*
 * Keeps copies of background blocks in a vector whose first numItems slots are in use; capacity
 * counts the slots, and slots freed by RemoveAll are reused before the vector grows.
 */
#include "plotting/CWBackgroundBlockList.h"

#include "core/CKError.h"

void CWBackgroundBlockList::AddItem(const CWBackgroundBlock* item)
{
    if (!item)
        throw CKError("NULL pointer to item to add to list.", "CWBackgroundBlockList::AddItem");
    // A slot left over from RemoveAll is overwritten in place, with no allocation.
    if (capacity > numItems) {
        items[numItems++] = *item;
        return;
    }
    // The list grows by exactly one item.
    std::vector<CWBackgroundBlock> grown(numItems + 1);
    std::copy(items.begin(), items.begin() + numItems, grown.begin());
    grown[numItems] = *item;
    items.swap(grown);
    ++numItems;
    capacity = numItems;
}

const CWBackgroundBlock* CWBackgroundBlockList::GetItem(int index) const
{
    const char* where = "CWBackgroundBlockList::GetItem";
    if (index < 0 || index >= numItems)
        throw CKError("Invalid item index.", where);
    // numItems is public, so the stored slots are checked as well as the index.
    if (items.size() < static_cast<size_t>(numItems))
        throw CKError("Empty list.", where);
    return &items[index];
}

CWBackgroundBlock* CWBackgroundBlockList::GetItem(int index)
{
    return const_cast<CWBackgroundBlock*>(static_cast<const CWBackgroundBlockList*>(this)->GetItem(index));
}
