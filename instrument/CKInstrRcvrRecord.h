#pragma once

// One receiver's settings.
struct CKInstrRcvrRecord {
    bool on = false;
    int gaindB = 0;            // manual gain; received samples are divided by its amplitude
    float phaseDeg = 0.0f;     // kept with the settings; no board setting uses it
    double centerFreq = 0.0;   // Hz; models with a per-channel oscillator only
    int gainMode = 1;          // 1 manual, 2 automatic
};
