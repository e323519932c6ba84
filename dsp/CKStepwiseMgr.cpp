/*
 * Runs a subclass's work as a state machine. ComputeAll sets the state to start and calls
 * ComputeIncremental until it returns false. Each call checks CKThreadEnding first, then runs
 * Start, SetUpStep or RunStep for the current state; those methods must move state on themselves.
 */
#include "dsp/CKStepwiseMgr.h"

#include <string>

#include "core/CKError.h"
#include "core/CKThreadEnding.h"

CKStepwiseMgr::CKStepwiseMgr(const char* className)
    : className(className)
{
}

void CKStepwiseMgr::ComputeAll()
{
    try {
        state = stateStart;
        while (ComputeIncremental()) {
        }
    } catch (CKError& e) {
        e.AddTrace((std::string(className) + "::ComputeAll").c_str());
        throw;
    }
}

bool CKStepwiseMgr::ComputeIncremental()
{
    try {
        CKThreadEnding::Check();
        switch (state) {
        case stateStart:
            Start();
            return true;
        case stateSetUp:
            SetUpStep();
            return true;
        case stateRun:
            RunStep();
            return true;
        case stateDone:
            // Done turns into idle, so later calls return false without doing a step until the
            // state is set to start again.
            state = stateIdle;
            return false;
        default:
            return false;
        }
    } catch (CKError& e) {
        // Going idle on error means a retry must restart the run from the start.
        state = stateIdle;
        e.AddTrace((std::string(className) + "::ComputeIncremental").c_str());
        throw;
    }
}
