#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <utility>
#include <vector>

// A log of the most recent entries whose sizes add up to at most a byte
// budget: adding an entry drops the oldest ones until the total fits again
// (an entry larger than the whole budget is dropped at once). It counts what
// it dropped, so that whoever prints the log can say so.
template <class Entry>
class CKBoundedLog
{
public:
    explicit CKBoundedLog(size_t budgetBytes) : budget(budgetBytes) {}

    // Adds entry, which takes bytes of the budget.
    void Add(Entry entry, size_t bytes)
    {
        items.push_back({ std::move(entry), bytes });
        total += bytes;
        while (total > budget) {
            total -= items.front().bytes;
            items.pop_front();
            ++dropped;
        }
    }

    // The entries kept, oldest first.
    std::vector<Entry> Entries() const
    {
        std::vector<Entry> entries;
        entries.reserve(items.size());
        for (const Item& item : items)
            entries.push_back(item.entry);
        return entries;
    }

    // The entries dropped since the log was last cleared.
    uint64_t Dropped() const { return dropped; }

    void Clear()
    {
        items.clear();
        total = 0;
        dropped = 0;
    }

private:
    struct Item {
        Entry entry;
        size_t bytes;
    };

    size_t budget;
    size_t total = 0;
    uint64_t dropped = 0;
    std::deque<Item> items;
};
