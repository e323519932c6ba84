#pragma once

#include <atomic>
#include <cstddef>

// Lets long work on a worker thread stop once its thread has been told to
// quit: nobody waits for its result any more, and the program joins the
// thread within a time limit. The thread names its quit flag once (Watch);
// the work looks at it between its pieces (Check), which costs a load.
class CKThreadEnding
{
public:
    static constexpr const char* kThreadEnded = "The thread serving this request has ended.";

    // For the calling thread: the flag set when it is told to quit (null: never).
    static void Watch(const std::atomic<bool>* quitFlag);
    static bool Requested();
    // Raises kThreadEnded once the calling thread has been told to quit.
    static void Check();
    // A loop over count items in pieces of kPiece, with a Check before each:
    // calls body(first, end) for each piece.
    static constexpr long long kPiece = 1 << 16;
    template <class Body> static void InPieces(long long count, Body body)
    {
        for (long long first = 0; first < count; first += kPiece) {
            Check();
            body(first, first + kPiece < count ? first + kPiece : count);
        }
    }
    // Resizes a vector to count elements, filling the new ones in pieces
    // with a Check before each (a huge block's zero fill takes long).
    template <class Vector> static void Resize(Vector& vector, size_t count)
    {
        if (count <= vector.size()) {
            vector.resize(count);
            return;
        }
        vector.reserve(count);
        InPieces(static_cast<long long>(count), [&](long long, long long end) {
            if (static_cast<size_t>(end) > vector.size())
                vector.resize(static_cast<size_t>(end));
        });
    }
};
