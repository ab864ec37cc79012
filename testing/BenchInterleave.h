// The rounds of a benchmark that measures a program beside its floor, both started by the driver:
// round after round each runs once, the two interleaved and their order swapped each round, so a
// busier moment of the machine falls on both.
#pragma once

#include <utility>
#include <vector>

// The samples of the rounds, each program's in the order of the rounds.
struct InterleavedSamples {
    bool ok = true;
    std::vector<double> program, floor;
};

// measure(program, round) runs that one of the two once in the round (from 0) and gives its
// sample, or a negative value when it failed: the rounds stop there and the samples are not ok.
template <class Program, class Measure>
InterleavedSamples RunInterleavedRounds(int rounds, const Program& program, const Program& floor, Measure&& measure)
{
    InterleavedSamples samples;
    for (int round = 0; round < rounds; ++round) {
        const Program* order[2] = {&floor, &program};
        if (round % 2 == 1)
            std::swap(order[0], order[1]);
        for (const Program* p : order) {
            const double sample = measure(*p, round);
            if (sample < 0) {
                samples.ok = false;
                return samples;
            }
            (p == &program ? samples.program : samples.floor).push_back(sample);
        }
    }
    return samples;
}
