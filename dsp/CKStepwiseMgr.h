#pragma once

// The step-wise machine of the processing managers: ComputeIncremental does
// one step of a run (the start, then the set-up steps, then the run steps,
// then the end), ComputeAll runs them all. An error leaves the machine idle.
// Not thread-safe (the engine thread owns it).
class CKStepwiseMgr
{
public:
    enum State { stateStart = 1, stateSetUp = 2, stateRun = 3, stateDone = 4, stateIdle = 5 };

    void ComputeAll();
    // One step; true while there is more to do.
    bool ComputeIncremental();

    int GetState() const { return state; }

protected:
    // className names the manager in the traces.
    explicit CKStepwiseMgr(const char* className);
    virtual ~CKStepwiseMgr() = default;

    // The steps of a run; each moves state and step on.
    virtual void Start() = 0;
    virtual void SetUpStep() = 0;
    virtual void RunStep() = 0;

    int state = stateIdle;
    int step = 0;

private:
    const char* className;
};
