// Round trip of a waiting get and set between two threads: the caller posts
// the request to a worker's queue, the worker wakes, answers and the caller
// wakes again. Reports the median and the 99th percentile of single round
// trips, in microseconds (target: a median well under 50 us, against up to
// 1 ms for a worker that polls its queue).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "core/CWUIThread.h"

namespace {

class EchoThread : public CWUIThread
{
public:
    EchoThread()
        : CWUIThread("EchoThread")
    {
    }
    ~EchoThread() override
    {
        PutMessage(TQMSG_QUIT);
        Join(std::chrono::seconds(10));
    }

protected:
    void OnMsgGetParam(CWGetSetData& request) override
    {
        request.valueType = GSD_TYPE_INT;
        request.intValue = value;
    }
    void OnMsgSetParam(CWGetSetData& request) override { value = request.intValue; }

private:
    int value = 0;
};

template <class Request>
void MeasureRoundTrips(benchmark::State& state, Request request)
{
    EchoThread worker;
    worker.Start();
    std::vector<double> micros;
    micros.reserve(1 << 20);
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        request(worker);
        micros.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
    }
    std::sort(micros.begin(), micros.end());
    state.counters["median_us"] = micros[micros.size() / 2];
    state.counters["p99_us"] = micros[micros.size() * 99 / 100];
}

void BM_GetRoundTrip(benchmark::State& state)
{
    MeasureRoundTrips(state, [](EchoThread& worker) {
        int answer = 0;
        worker.GetParam(1, answer);
        benchmark::DoNotOptimize(answer);
    });
}

void BM_SetRoundTrip(benchmark::State& state)
{
    int value = 0;
    MeasureRoundTrips(state, [&value](EchoThread& worker) { worker.SetParam(1, 0, ++value); });
}

} // namespace

BENCHMARK(BM_GetRoundTrip)->UseRealTime();
BENCHMARK(BM_SetRoundTrip)->UseRealTime();
BENCHMARK_MAIN();
