/*
 * Hands out FFTW plans keyed by length, sign and placement, planning each key once under the mutex
 * and keeping it for the life of the process.
 */
#include "dsp/CKFFTPlanCache.h"

CKFFTPlanCache& CKFFTPlanCache::Instance()
{
    // Never destroyed: a thread still running at exit may hold one of the plans.
    static CKFFTPlanCache* cache = new CKFFTPlanCache;
    return *cache;
}

fftwf_plan CKFFTPlanCache::GetPlan(int length, int sign, fftwf_complex* in, fftwf_complex* out)
{
    const auto key = std::make_tuple(length, sign, in == out);
    std::lock_guard<std::mutex> lock(mutex);
    auto found = plans.find(key);
    if (found != plans.end())
        return found->second;
    fftwf_plan plan = fftwf_plan_dft_1d(length, in, out, sign, FFTW_ESTIMATE);
    // A failed plan is not stored, so the next request for that key tries again.
    if (plan)
        plans.emplace(key, plan);
    return plan;
}

int CKFFTPlanCache::GetNumPlans()
{
    std::lock_guard<std::mutex> lock(mutex);
    return static_cast<int>(plans.size());
}
