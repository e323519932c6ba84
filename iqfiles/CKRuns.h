#pragma once

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

#include "iqfiles/CKParallelJobs.h"

// A long sequence kept as the runs it was parsed in (one per range of a text
// file parsed on several threads): the elements are copied once, straight to
// where a read puts them, instead of first being joined into one piece.
template <class T> class CKRuns
{
public:
    void Append(std::vector<T>&& run)
    {
        size += static_cast<int64_t>(run.size());
        runs.push_back(std::move(run));
    }

    // Empties the sequence and returns its memory.
    void Clear()
    {
        runs = {};
        size = 0;
    }

    int64_t Size() const { return size; }

    // Calls visit(const T* first, int64_t n) for the count elements from
    // start on, one piece after the other in order. The range must lie within
    // the sequence.
    template <class Visitor> void Visit(int64_t start, int64_t count, Visitor visit) const
    {
        for (const std::vector<T>& run : runs) {
            if (count == 0)
                return;
            const int64_t length = static_cast<int64_t>(run.size());
            if (start >= length) {
                start -= length;
                continue;
            }
            const int64_t piece = std::min(length - start, count);
            visit(run.data() + start, piece);
            start = 0;
            count -= piece;
        }
    }

    // Copies the count elements from start on to destination, in pieces on
    // several threads when there are megabytes of them: a freshly allocated
    // destination costs more to touch first than to copy into. The pieces are
    // small, so that a thread the machine holds up leaves little for the
    // others to wait for.
    void CopyTo(int64_t start, int64_t count, T* destination) const
    {
        constexpr int64_t pieceLength = (64 << 10) / sizeof(T);
        constexpr int64_t parallelLength = (1 << 20) / sizeof(T);
        struct Piece
        {
            const T* first;
            int64_t count;
            T* destination;
        };
        std::vector<Piece> pieces;
        Visit(start, count, [&](const T* first, int64_t n) {
            for (int64_t done = 0; done < n; done += pieceLength)
                pieces.push_back({ first + done, std::min(pieceLength, n - done), destination + done });
            destination += n;
        });
        const size_t workers = count < parallelLength ? 1 : CKParallelJobs::WorkerCount(pieces.size());
        CKParallelJobs::Run(pieces.size(), workers, [&](size_t, size_t i) {
            std::copy(pieces[i].first, pieces[i].first + pieces[i].count, pieces[i].destination);
        });
    }

private:
    std::vector<std::vector<T>> runs;
    int64_t size = 0;
};
