/*
 * Runs one channel's chain as a step-wise machine. Start creates the processing objects once,
 * takes a fresh output block from the pool and points 'source' at the input. SetUpStep then hands
 * the settings to the objects one step per call and switches to the run. RunStep does one stage
 * per call: each stage reads 'source' and, through Replace, leaves its result in the output block.
 * Each case names the stage after it, so a stage that is off only passes on, and the order is set
 * by those links rather than by the step numbers.
 */
#include "dsp/CKSampleRateMgr.h"

#include <cmath>

#include "core/CKArrayMath.h"
#include "core/CKError.h"
#include "dsp/CKCDecimate.h"
#include "dsp/CKCInterpolate.h"
#include "dsp/CKCLowPassFIR.h"
#include "dsp/CKCNoiseTD.h"
#include "dsp/CKCResampleCZT.h"
#include "dsp/CKFrequencyShift.h"
#include "dsp/CKTimeShiftCircular.h"

namespace {

// Run steps, in the order of a run without "Do freq shift first".
enum RunStep {
    // Step numbers only select a case; the order comes from each case's next step, so phase (7)
    // runs before the low-pass filter (5).
    stepInterpolate = 1,
    stepDecimate = 2,
    stepResample = 3,
    stepFreqShift = 4,
    stepLowPass = 5,
    stepTimeShift = 6,
    stepPhase = 7,
    stepGain = 8,
    stepNoise = 9,
    stepLimit = 10,
    stepFinish = 11,
};

// Set-up steps.
enum SetUpStep {
    // Set-up runs in numeric order, as SetUpStep increments the step; setUpLimit, and any later
    // value, reaches the switch's default.
    setUpInterpolate = 1,
    setUpDecimate,
    setUpResample,
    setUpTimeShift,
    setUpLowPass,
    setUpLimit,
};

// Exact comparison; it can set 'changed' but never clears it.
template <class T>
void CopyIfDifferent(T& current, const T& wanted, bool& changed)
{
    if (current != wanted) {
        current = wanted;
        changed = true;
    }
}

// The difference is taken in the value's own precision.
template <class T>
void CopyIfApart(T& current, T wanted, T threshold, bool& changed)
{
    // The threshold is measured from the stored value, not from the last wanted value. With 1.0,
    // wanted rates of 1000.5 then 1001.2 leave 1000 stored, then copy 1001.2. A NaN never compares
    // above the threshold, so it is never copied.
    if (std::fabs(wanted - current) > threshold) {
        current = wanted;
        changed = true;
    }
}

template <class T>
void Create(std::unique_ptr<T>& object)
{
    // The objects live across runs; only the first Start allocates them.
    if (!object)
        object = std::make_unique<T>();
}

} // namespace

CKSampleRateMgr::CKSampleRateMgr()
    : CKStepwiseMgr("CKSampleRateMgr")
{
    // The manager starts with a noise level of -90 rather than the settings' own default.
    settings.noiseLevel = -90.0f;
}

CKSampleRateMgr::~CKSampleRateMgr() = default;

void CKSampleRateMgr::SetSettings(const CKSampleRateMgrSettings* s)
{
    if (!s)
        return;
    CKSampleRateMgrSettings& c = settings;
    CopyIfDifferent(c.doFreqShiftFirst, s->doFreqShiftFirst, changed);
    CopyIfDifferent(c.interpolationOn, s->interpolationOn, changed);
    CopyIfDifferent(c.interpolationRate, s->interpolationRate, changed);
    CopyIfDifferent(c.decimationOn, s->decimationOn, changed);
    CopyIfDifferent(c.decimationRate, s->decimationRate, changed);
    CopyIfDifferent(c.arbResampleOn, s->arbResampleOn, changed);
    // Each threshold has the field's type (1.0 and 1e-12 for doubles, 0.01f for floats), because
    // CopyIfApart deduces T from all three arguments.
    CopyIfApart(c.arbResampleOutputRate, s->arbResampleOutputRate, 1.0, changed);
    CopyIfDifferent(c.freqShiftOn, s->freqShiftOn, changed);
    CopyIfApart(c.freqShiftValue, s->freqShiftValue, 1.0, changed);
    CopyIfDifferent(c.timeShiftOn, s->timeShiftOn, changed);
    CopyIfApart(c.timeDelay, s->timeDelay, 1e-12, changed);
    CopyIfDifferent(c.phaseAdjustOn, s->phaseAdjustOn, changed);
    CopyIfApart(c.phaseDeg, s->phaseDeg, 0.01f, changed);
    CopyIfDifferent(c.filterOn, s->filterOn, changed);
    CopyIfDifferent(c.filterType, s->filterType, changed);
    CopyIfDifferent(c.gainAdjustOn, s->gainAdjustOn, changed);
    CopyIfApart(c.gainDB, s->gainDB, 0.01f, changed);
    CopyIfDifferent(c.noiseOn, s->noiseOn, changed);
    CopyIfApart(c.noiseLevel, s->noiseLevel, 0.01f, changed);
    CopyIfDifferent(c.samplesLimitOn, s->samplesLimitOn, changed);
    CopyIfDifferent(c.maxSamples, s->maxSamples, changed);
}

const CKSampleRateMgrSettings* CKSampleRateMgr::GetSettings()
{
    // The caller gets a snapshot and cannot alter the live settings; the next call overwrites it.
    settingsCopy = settings;
    return &settingsCopy;
}

void CKSampleRateMgr::Start()
{
    Create(interpolate);
    Create(decimate);
    Create(resample);
    Create(freqShift);
    Create(timeShift);
    Create(lowPass);
    // The previous result stays with whoever holds it.
    output.reset();
    // Dropping the manager's own reference first lets the pool hand back this same block when
    // nobody else holds it.
    output = outputPool.Take();
    if (!input)
        throw CKError("Null pointer to input data.");
    // The first stage reads the borrowed input directly; nothing is copied until a stage produces
    // a result.
    source = input;
    state = stateSetUp;
    step = setUpInterpolate;
}

// A refused interpolation or decimation rate stops the run with its error
// rather than leaving an earlier rate in force.
void CKSampleRateMgr::SetUpStep()
{
    switch (step) {
    case setUpInterpolate:
        // With interpolation off, the rate is neither checked nor passed on.
        if (settings.interpolationOn && !interpolate->SetInterpolationRate(settings.interpolationRate))
            throw CKError("Invalid interpolation rate.");
        break;
    case setUpDecimate:
        if (settings.decimationOn && !decimate->SetDecimationRate(settings.decimationRate))
            throw CKError("Invalid decimation rate.");
        break;
    case setUpResample:
        if (settings.arbResampleOn)
            resample->SetOutputParameters(settings.arbResampleOutputRate, 0.0);
        break;
    case setUpTimeShift:
        if (settings.timeShiftOn)
            timeShift->SetShift(settings.timeDelay);
        break;
    case setUpLowPass:
        if (settings.filterOn)
            lowPass->SetType(settings.filterType);
        break;
    default:
        // A negative limit switches the limit off in the stored settings themselves, so
        // GetSettings then reports it off. 'changed' is not set.
        if (settings.samplesLimitOn && settings.maxSamples < 0)
            settings.samplesLimitOn = false;
        state = stateRun;
        // With "Do freq shift first" the run starts at the frequency shift, which then leads into
        // interpolation.
        step = settings.doFreqShiftFirst ? stepFreqShift : stepInterpolate;
        return;
    }
    step++;
}

void CKSampleRateMgr::Replace(const CKCArrayTD* result)
{
    // From here on, every stage reads the working array instead of the input.
    output->Set(result);
    source = output.get();
}

// The working array holding the current samples, for the steps that work in
// place and for the end of the run.
CKCArrayTD& CKSampleRateMgr::Working()
{
    // While no stage has produced a result, 'source' is still the input. Bringing it into the
    // working array first keeps the in-place stages from writing into the borrowed input.
    if (source != output.get())
        Replace(source);
    return *output;
}

void CKSampleRateMgr::RunStep()
{
    const bool shiftFirst = settings.doFreqShiftFirst;
    switch (step) {
    case stepInterpolate:
        if (settings.interpolationOn) {
            interpolate->Compute(source);
            Replace(interpolate->GetOutput());
        }
        step = stepDecimate;
        break;
    case stepDecimate:
        if (settings.decimationOn) {
            decimate->Decimate(source);
            Replace(decimate->GetOutput());
            // The span becomes 0.8 times the decimated rate, e.g. 800 kHz for a 1 MHz result.
            output->SetSpan(0.8 * output->GetSampleRate());
        }
        step = stepResample;
        break;
    case stepResample:
        if (settings.arbResampleOn) {
            resample->SetInput(source);
            resample->Compute();
            Replace(resample->GetOutput());
        }
        // With the shift done first it has already run, so the chain goes on to the time shift.
        step = shiftFirst ? stepTimeShift : stepFreqShift;
        break;
    case stepFreqShift:
        if (settings.freqShiftOn) {
            freqShift->Compute(source, settings.freqShiftValue);
            Replace(freqShift->GetOutput());
        }
        step = shiftFirst ? stepInterpolate : stepTimeShift;
        break;
    case stepTimeShift:
        if (settings.timeShiftOn) {
            timeShift->SetInput(source);
            timeShift->Compute();
            Replace(timeShift->GetOutput());
        }
        step = stepPhase;
        break;
    case stepPhase:
        if (settings.phaseAdjustOn) {
            // Degrees to radians. At 90 degrees the factor is (0, 1), which multiplies every
            // sample by j.
            const float angle = settings.phaseDeg * 0.017453292f;
            const CKComplex factor(std::cos(angle), std::sin(angle));
            CKCArrayTD& work = Working();
            CKArrayMath::ArrayScalarMult(work.GetData(), factor, work.GetNumPoints());
        }
        step = stepLowPass;
        break;
    case stepLowPass:
        if (settings.filterOn) {
            lowPass->SetInput(source);
            lowPass->Compute();
            Replace(lowPass->GetOutput());
        }
        step = stepGain;
        break;
    case stepGain:
        if (settings.gainAdjustOn) {
            // An amplitude factor: 20 dB gives 10 and 6 dB about 1.995.
            const float factor = static_cast<float>(std::pow(10.0, settings.gainDB / 20.0));
            CKCArrayTD& work = Working();
            CKArrayMath::ArrayScalarMult(work.GetData(), factor, work.GetNumPoints());
        }
        step = stepNoise;
        break;
    case stepNoise:
        if (settings.noiseOn) {
            CKCArrayTD& work = Working();
            CKCNoiseTD::AddNoise(work.GetData(), work.GetNumPoints(), work.GetSampleRate(), settings.noiseLevel);
        }
        step = stepLimit;
        break;
    case stepLimit:
        if (settings.samplesLimitOn)
            Working().LimitToNumPoints(settings.maxSamples);
        step = stepFinish;
        break;
    default:
        // Ensures the working array holds the result even when every stage was off (it then holds
        // the input).
        Working();
        changed = false;
        state = stateDone;
        break;
    }
}
