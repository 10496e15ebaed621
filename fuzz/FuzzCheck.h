#pragma once

// Ends the run as a crash the fuzzer keeps when a property does not hold.
inline void Check(bool condition) {
    if (!condition)
        __builtin_trap();
}
