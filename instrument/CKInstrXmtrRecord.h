#pragma once

// One transmitter's settings.
struct CKInstrXmtrRecord {
    bool on = false;
    int attendB = 0;           // attenuation, written to the board as a negative gain
    float phaseDeg = 0.0f;     // kept with the settings; no board setting uses it
    double centerFreq = 0.0;   // Hz; models with a per-channel oscillator only
};
