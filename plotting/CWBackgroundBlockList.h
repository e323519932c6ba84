#pragma once

#include <vector>

#include "plotting/CWBackgroundBlock.h"

// The hatched blocks of a plot, in the order they are painted. The list
// grows by one item at a time and keeps copies of the items it is given.
class CWBackgroundBlockList
{
public:
    // Appends a copy; a null item throws "NULL pointer to item to add to list.".
    void AddItem(const CWBackgroundBlock* item);
    // The stored item, valid until the next AddItem; an index outside
    // 0 .. numItems - 1 throws "Invalid item index.".
    CWBackgroundBlock* GetItem(int index);
    const CWBackgroundBlock* GetItem(int index) const;
    // Empties the list (the capacity stays).
    void RemoveAll() { numItems = 0; }

    int numItems = 0;
    int capacity = 0;

private:
    std::vector<CWBackgroundBlock> items;
};
