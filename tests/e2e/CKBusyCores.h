#pragma once

#include <atomic>
#include <thread>
#include <vector>

#include "bench/support/CKAffinityCores.h"

// One spinning thread per core this process may use, at the priority of
// the thread that makes them: the program's threads compete for every core
// as on a machine busy with other work.
class CKBusyCores
{
public:
    CKBusyCores()
    {
        for (unsigned i = 0; i < AffinityCores(); ++i)
            spinners.emplace_back([this] {
                while (!stop.load(std::memory_order_relaxed)) {
                }
            });
    }
    ~CKBusyCores()
    {
        stop = true;
        for (std::thread& spinner : spinners)
            spinner.join();
    }
    CKBusyCores(const CKBusyCores&) = delete;
    CKBusyCores& operator=(const CKBusyCores&) = delete;

private:
    std::atomic<bool> stop { false };
    std::vector<std::thread> spinners;
};
