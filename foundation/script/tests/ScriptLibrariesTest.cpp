// The catalogue of the exports scripts may bind: made once per set of exports on first use, under
// its lock, so scripts loaded on different threads at once bind the same entry points.
#include "foundation/script/KalventLink.h"
#include "foundation/script/ScriptLibraries.h"

#include "testing/Threads.h"
#include "testing/gtest.h"

#include <string>
#include <vector>

TEST(ScriptLibraries, ThreadsBindingAtOnceShareOneCatalogueForEachSetOfExports)
{
    const Kalvent::Api* linked = KalventLink::Get();
    ASSERT_NE(linked, nullptr);
    // A second set of the same exports at another address gets a catalogue of its own.
    static const Kalvent::Api copy = *linked;
    const Kalvent::Api* sets[] = {linked, &copy};
    const std::vector<std::string> names = {"CreateObj", "SetInt", "GetString", "SetProxyObj", "Missing"};

    constexpr int kThreads = 6;
    constexpr int kRounds = 200;
    // Per thread: the entry points it was given, in the order asked, every round.
    std::vector<std::vector<const ScriptNative*>> seen(kThreads);
    felbix_test::Threads threads;
    for (int n = 0; n < kThreads; ++n) {
        ASSERT_TRUE(threads.Add([&, n] {
            for (int round = 0; round < kRounds; ++round) {
                for (const std::string& name : names)
                    seen[n].push_back(ScriptLibraries::Export(*sets[(n + round) % 2], name));
            }
        }));
    }
    threads.Start();
    threads.Join();

    for (int s = 0; s < 2; ++s) {
        EXPECT_EQ(ScriptLibraries::Export(*sets[s], "SetProxyObj"), nullptr) << "the host's own export";
        EXPECT_EQ(ScriptLibraries::Export(*sets[s], "Missing"), nullptr);
        for (const char* name : {"CreateObj", "SetInt", "GetString"}) {
            const ScriptNative* native = ScriptLibraries::Export(*sets[s], name);
            ASSERT_NE(native, nullptr) << name;
            EXPECT_EQ(native->name, name);
        }
    }
    EXPECT_NE(ScriptLibraries::Export(*sets[0], "SetInt"), ScriptLibraries::Export(*sets[1], "SetInt"));
    for (int n = 0; n < kThreads; ++n) {
        ASSERT_EQ(seen[n].size(), size_t(kRounds) * names.size());
        for (int round = 0; round < kRounds; ++round) {
            for (size_t i = 0; i < names.size(); ++i) {
                ASSERT_EQ(seen[n][round * names.size() + i], ScriptLibraries::Export(*sets[(n + round) % 2], names[i]))
                    << "thread " << n << ", round " << round << ", " << names[i];
            }
        }
    }
}
