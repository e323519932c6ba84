#pragma once

#include <fftw3.h>

#include <map>
#include <mutex>
#include <tuple>

// The one place in the program where FFTW plans are made. FFTW's planner is
// not thread-safe (executing a plan is), and the engine and every plot thread
// create transforms, so all planning goes through this process-wide cache
// under one mutex. Plans are made with FFTW_ESTIMATE, which keeps results the
// same from run to run and never touches the arrays while planning, and they
// live until the process ends (no thread can still be executing a destroyed
// plan).
//
// A plan is executed with fftwf_execute_dft on any pair of arrays that are
// aligned like those it was planned with: every buffer here must be
// SIMD-aligned (fftwf_alignment_of() == 0), as CKArrayMath's buffers are.
class CKFFTPlanCache
{
public:
    // The process-wide cache.
    static CKFFTPlanCache& Instance();

    // The plan of a complex single-precision transform of 'length' points,
    // sign FFTW_FORWARD or FFTW_BACKWARD, in place when in == out. The arrays
    // serve only to plan when no plan exists yet; they are not read or
    // written. Returns null when FFTW cannot plan the transform.
    fftwf_plan GetPlan(int length, int sign, fftwf_complex* in, fftwf_complex* out);

    // Number of distinct plans made so far.
    int GetNumPlans();

private:
    CKFFTPlanCache() = default;

    std::mutex mutex;
    std::map<std::tuple<int, int, bool>, fftwf_plan> plans;
};
