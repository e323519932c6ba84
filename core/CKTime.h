#pragma once

#include <cstdint>

// A time of day with fractional seconds.
struct CKTime {
    int32_t hour = 0;
    int32_t minute = 0;
    double second = 0;

    // Brings second into [0, 60) (a second within 1e-9 of 60 carries, so it
    // may end a hair below 0), minute into 0 .. 59 and hour into 0 .. 23;
    // returns the whole days carried (negative when the time was below zero).
    // A second that is not finite leaves the time unchanged and carries 0.
    int Normalize();

    bool operator==(const CKTime&) const = default;
};
