// The round loop of a program measured beside its floor: the two take turns, the order swapped each
// round, each sample kept with its own program, and the first failure ends the rounds.
#include "testing/BenchInterleave.h"
#include "testing/gtest.h"

#include <string>
#include <vector>

namespace {

struct Program {
    char name;
};

const Program kProgram{'p'}, kFloor{'f'};

TEST(BenchInterleave, TheTwoTakeTurnsAndTheOrderSwapsEachRound)
{
    std::string runs;
    const InterleavedSamples samples = RunInterleavedRounds(3, kProgram, kFloor, [&](const Program& p, int round) {
        runs += p.name;
        runs += char('0' + round);
        return p.name == 'p' ? 100.0 + round : round;
    });
    EXPECT_TRUE(samples.ok);
    EXPECT_EQ(runs, "f0p0p1f1f2p2");
    EXPECT_EQ(samples.program, (std::vector<double>{100, 101, 102}));
    EXPECT_EQ(samples.floor, (std::vector<double>{0, 1, 2}));
}

TEST(BenchInterleave, AFailedRunEndsTheRoundsAndTheSamplesAreNotOk)
{
    // The program fails in the second round, where it runs first: the floor's turn of that round
    // and the third round do not run. A sample of zero is a sample, not a failure.
    std::string runs;
    const InterleavedSamples samples = RunInterleavedRounds(3, kProgram, kFloor, [&](const Program& p, int round) {
        runs += p.name;
        return p.name == 'p' && round == 1 ? -1.0 : 0.0;
    });
    EXPECT_FALSE(samples.ok);
    EXPECT_EQ(runs, "fpp");
    EXPECT_EQ(samples.program.size(), 1u);
    EXPECT_EQ(samples.floor.size(), 1u);
}

}  // namespace
