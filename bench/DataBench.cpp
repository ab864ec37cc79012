// The data archives: indexing 20 archives of 1,000 entries each, and loading 1,000 small
// resources through the resource manager (found by name, decrypted, inflated).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "foundation/data/DataMgrServer.h"
#include "foundation/data/ResourceMgr.h"
#include "foundation/script/ScriptValInt.h"
#include "foundation/data/SystemValues.h"
#include "foundation/data/ZipFileSystem.h"
#include "data/ZipBuilder.h"

namespace {

// Both counts size the archives and scale the items counter, and the resource names are wrapped by
// them, so changing one changes the work and the figure together.
constexpr int kArchives = 20;
constexpr int kEntries = 1000;

// Archive 3, entry 111 and ".htm" give "a03_e0111.htm". Building and loading both take their names
// from here, so they can't drift apart.
std::string EntryName(int archive, int entry, const char* ext)
{
    char name[64];
    std::snprintf(name, sizeof name, "a%02d_e%04d%s", archive, entry, ext);
    return name;
}

// A program folder whose data folder holds the archives; removed at exit.
struct BenchData {
    std::string root;

    BenchData()
    {
        // mkdtemp writes the folder's name over the X's, so this must be a writable array and not
        // a pointer to a literal.
        char pattern[] = "/tmp/felbixbenchXXXXXX";
        const char* made = mkdtemp(pattern);
        if (!made)
            std::abort();
        root = made;
        std::filesystem::create_directories(root + "/data");
        std::filesystem::create_directories(root + "/app");
        for (int a = 0; a < kArchives; ++a) {
            ZipBuilder zip;
            for (int e = 0; e < kEntries; ++e) {
                // Half texts read with the password, half pages read without.
                bool text = e % 2 == 0;
                std::string body = "row," + std::to_string(a) + "," + std::to_string(e) + "\n" + std::string(200, 'x');
                zip.Add(EntryName(a, e, text ? ".txt" : ".htm"), body, ZipBuilder::kDeflated,
                        text ? DataMgrServer::kDefaultArchivePassword : "");
            }
            char name[32];
            std::snprintf(name, sizeof name, "/data/a%02d.zip", a);
            if (!zip.Save(root + name))
                std::abort();
        }
    }
    ~BenchData()
    {
        // With an error code remove_all reports a failed removal instead of throwing, which would
        // end the program from inside a destructor.
        std::error_code ec;
        std::filesystem::remove_all(root, ec);
    }
};

// Built on the first call and shared by both benchmarks. Each calls it ahead of its timed loop, so
// writing the archives is never measured.
BenchData& Data()
{
    static BenchData data;
    return data;
}

void BM_IndexArchives(benchmark::State& state)
{
    const std::string folder = Data().root + "/data";
    for (auto _ : state) {
        // A new index for each iteration, so that every pass scans the whole folder again.
        ZipFileSystem index;
        index.Init(folder, ".zip");
        benchmark::DoNotOptimize(index.GetIndex().size());
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kArchives * kEntries);
}
BENCHMARK(BM_IndexArchives)->Unit(benchmark::kMillisecond);

void BM_LoadResources(benchmark::State& state)
{
    ScriptValInt values;
    // The values are filled before Init, and are declared before the manager that is given their
    // address, so they outlive it.
    FillSystemValues(values, Data().root + "/app/", Data().root + "/", "user");
    DataMgrServer data(&values);
    data.Init();
    ResourceMgr* mgr = data.GetResourceMgr();
    std::vector<std::string> names;
    // 37 shares no factor with 1,000, so the 1,000 names are all different, 50 from each archive.
    // For i = 28 the archive is 8 and the entry 1036 % 1000 = 36, which is even and so ".txt". The
    // extension must follow the same parity rule as the builder, or the name isn't found.
    for (int i = 0; i < 1000; ++i)
        names.push_back(
            EntryName(i % kArchives, (i * 37) % kEntries, ((i * 37) % kEntries) % 2 == 0 ? ".txt" : ".htm"));
    std::vector<Resource*> held;
    // Room for all the pointers up front keeps reallocation out of the timed loop; clear() below
    // leaves the capacity in place.
    held.reserve(names.size());
    for (auto _ : state) {
        for (const std::string& name : names) {
            Resource* r = mgr->Get(name.c_str());
            if (!r)
                state.SkipWithError("resource missing");
            held.push_back(r);
        }
        // Only the loading is timed. Each pointer taken in this pass is given back once before the
        // next pass starts.
        state.PauseTiming();
        for (Resource* r : held)
            mgr->Release(r);
        held.clear();
        state.ResumeTiming();
    }
    data.Shutdown();
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(names.size()));
}
BENCHMARK(BM_LoadResources)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
