// Bounded retry of an attempt that reports success as true.
#pragma once

// Calls attempt() up to `tries` times, stopping at the first success.
template <class Attempt>
bool RetryUpTo(int tries, Attempt attempt)
{
    for (int i = 0; i < tries; ++i) {
        if (attempt())
            return true;
    }
    return false;
}
