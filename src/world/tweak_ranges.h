#pragma once
// The values that make sense for each tuning value the code reads. Start-up refuses a tuning
// database in which one of them is missing on some difficulty or lies outside its range.

#include <cstddef>
#include <string>

enum class TweakKind { Int, Float };

struct TweakRange {
    const char* name;
    TweakKind kind;  // read by getTweakInt or by getTweakFloat
    double minimum;  // both ends included
    double maximum;
};

extern const TweakRange kTweakRanges[];
extern const size_t kTweakRangeCount;

// The row of that name read as that kind, or null.
const TweakRange* findTweakRange(const std::string& name, TweakKind kind);
