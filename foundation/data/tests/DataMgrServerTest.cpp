#include <fcntl.h>
#include <sys/stat.h>

#include <ctime>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "data/ZipBuilder.h"
#include "foundation/data/FileCacheMgr.h"
#include "foundation/data/Resource.h"
#include "foundation/data/tests/DataMgrFixture.h"
#include "testing/Threads.h"
#include "testing/WaitFor.h"
#include "testing/gtest.h"

#ifdef _WIN32
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
#endif

namespace {

constexpr uint64_t kMb = 1048576;

// A cache file of `kb` kilobytes last accessed `age` hours ago (older files first in the trim).
void MakeCacheFile(const TempFolder& dir, const std::string& name, size_t kb, int ageHours, bool readOnly = false)
{
    dir.WriteFile(name, std::string(kb * 1024, 'c'));
    std::string native = dir.Native(name);
    struct timespec times[2];
    times[0].tv_sec = std::time(nullptr) - ageHours * 3600L;
    times[0].tv_nsec = 0;
    times[1].tv_sec = 0;
    times[1].tv_nsec = UTIME_OMIT;
    utimensat(AT_FDCWD, native.c_str(), times, 0);
    if (readOnly)
        chmod(native.c_str(), 0444);
}

bool Exists(const TempFolder& dir, const std::string& name)
{
    struct stat st;
    return stat(dir.Native(name).c_str(), &st) == 0;
}

// The bytes of the "*.dat" files in a folder.
uint64_t CacheBytes(const std::string& folder)
{
    std::vector<SysDirItem> items;
    ListFolder(folder, "*.dat", items);
    uint64_t total = 0;
    for (const SysDirItem& item : items)
        total += item.size;
    return total;
}

// A data archive with one page, and a load of it as the UI side makes one: through the resource
// manager and as raw bytes.
bool MakePageArchive(const DataMgrFixture& f)
{
    return ZipBuilder().Add("page.htm", "<p>page</p>").Save(f.Data("config.zip"));
}

bool LoadPage(ResourceMgr* mgr)
{
    Resource* page = mgr->Get("page.htm");
    bool ok = page && static_cast<ResourceString*>(page)->GetText() == "<p>page</p>";
    if (page)
        mgr->Release(page);
    int size = 0;
    unsigned char* bytes = ReadArchiveEntry("config.zip", "page.htm", &size);
    ok = ok && bytes && size == 11;
    delete[] bytes;
    return ok;
}

#ifdef _WIN32
int DravinCalls()
{
    HMODULE dll = GetModuleHandleA("Dravin.dll");
    if (!dll)
        return 0;
    auto calls = reinterpret_cast<int(WINAPI*)()>(reinterpret_cast<void*>(GetProcAddress(dll, "DravinCalls")));
    return calls ? calls() : 0;
}
#endif

}  // namespace

TEST(FileCacheMgr, PicksOldestFirstDownToTheLimit)
{
    using F = FileCacheMgr::CacheFile;
    struct Case {
        const char* what;
        std::vector<F> files;
        int limitMb;
        std::vector<std::string> victims;
    };
    const Case cases[] = {
        {"150 MB down to 100", {{"c", 30, 50 * kMb}, {"a", 10, 50 * kMb}, {"b", 20, 50 * kMb}}, 100, {"a"}},
        {"exactly the limit", {{"a", 1, 60 * kMb}, {"b", 2, 40 * kMb}}, 100, {}},
        {"limit 0", {{"b", 2, 1}, {"a", 1, 1}}, 0, {"a", "b"}},
        // The low 32 bits of this size are 50 MB: counted in full, the cache is far over its limit.
        {"sizes count in full", {{"huge", 1, 4 * 1024 * kMb + 50 * kMb}, {"small", 2, 10 * kMb}}, 100, {"huge"}},
        {"empty", {}, 100, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FileCacheMgr::PickFilesToTrim(c.files, c.limitMb), c.victims) << c.what;
}

TEST(FileCacheMgr, AnEmptyFolderIsNeverTrimmed)
{
    // Without a cache folder there is nothing to trim: never the root of the drive.
    FileCacheMgr cache;
    EXPECT_FALSE(cache.Init("", "*.dat", 0));
    EXPECT_EQ(cache.GetFolder(), "");
    EXPECT_EQ(cache.Trim(), 0);
}

TEST(DataMgrServer, TrimIsDueAfterThirtyWholeMinutes)
{
    struct Case {
        int64_t seconds;
        bool due;
    } cases[] = {{30 * 60, false}, {31 * 60 - 1, false}, {31 * 60, true}, {65 * 60, true}, {0, false}, {-3600, false}};
    for (const Case& c : cases) {
        SysTimeSpan span;
        span.ticks = c.seconds * 10000000;
        EXPECT_EQ(DataMgrServer::TrimDue(span), c.due) << c.seconds;
    }
}

// With the updater library present (Wine build) and absent.
class DataMgrTrim : public ::testing::TestWithParam<const char*> {};

TEST_P(DataMgrTrim, StartsMakesFoldersAndTrimsTheCache)
{
    DataMgrFixture f;
    f.values.SetInt(kSysCacheLimitMb, 1);
    DataMgrServer& data = f.Start(GetParam());
    const std::string user = f.dir.Path() + "app\\felbix\\user\\";
    EXPECT_TRUE(PathExists(user + "CACHE\\"));
    EXPECT_TRUE(PathExists(user + "PROFILE\\"));
    EXPECT_FALSE(data.HasThread()) << "no thread until a trim is due";
    EXPECT_EQ(data.GetFileCacheMgr()->GetFolder(), user + "CACHE\\");
    EXPECT_EQ(data.GetFileCacheMgr()->GetLimit(), 1);

    const std::string cache = "app\\felbix\\user\\CACHE\\";
    MakeCacheFile(f.dir, cache + "a.dat", 400, 5);
    MakeCacheFile(f.dir, cache + "b.dat", 400, 4);
    MakeCacheFile(f.dir, cache + "c.dat", 400, 3);
    MakeCacheFile(f.dir, cache + "d.dat", 300, 2);
    MakeCacheFile(f.dir, cache + "old.dat", 2048, 9, true);  // read-only: neither counted nor deleted
    MakeCacheFile(f.dir, cache + "keep.bin", 2048, 9);       // not "*.dat"
    CreateDir(f.dir.Path() + cache + "sub.dat");
    EXPECT_EQ(data.GetFileCacheMgr()->Trim(), 2);
    EXPECT_FALSE(Exists(f.dir, cache + "a.dat"));
    EXPECT_FALSE(Exists(f.dir, cache + "b.dat"));
    EXPECT_TRUE(Exists(f.dir, cache + "c.dat"));
    EXPECT_TRUE(Exists(f.dir, cache + "d.dat"));
    EXPECT_TRUE(Exists(f.dir, cache + "old.dat"));
    EXPECT_TRUE(Exists(f.dir, cache + "keep.bin"));
    EXPECT_TRUE(Exists(f.dir, cache + "sub.dat"));
    EXPECT_EQ(data.GetFileCacheMgr()->Trim(), 0) << "700 KB left, under the limit";

    EXPECT_TRUE(data.Shutdown());
    EXPECT_FALSE(data.IsThreadRunning());
    EXPECT_EQ(data.GetArchiveIndex()->GetDataFolder(), "");
}

INSTANTIATE_TEST_SUITE_P(Updater, DataMgrTrim, ::testing::Values("Dravin.dll", "NoSuchUpdater.dll"));

TEST(DataMgrServer, RunsWithoutAnUpdater)
{
    DataMgrFixture f;
    DataMgrServer& data = f.Start("NoSuchUpdater.dll");
    EXPECT_FALSE(data.GetUpdater().HasInit());
    EXPECT_FALSE(data.GetUpdater().HasStop());
    EXPECT_TRUE(data.Shutdown());
    EXPECT_EQ(DataMgrServer::Instance(), &data);
    f.data.reset();
    EXPECT_EQ(DataMgrServer::Instance(), nullptr);
}

#ifdef _WIN32
TEST(DataMgrServer, CallsTheUpdaterWhenPresent)
{
    HMODULE dll = LoadLibraryA("Dravin.dll");
    ASSERT_NE(dll, nullptr);
    EXPECT_NE(GetProcAddress(dll, "_Init@0"), nullptr);
    EXPECT_NE(GetProcAddress(dll, "_Stop@0"), nullptr);
    int before = DravinCalls();

    DataMgrFixture f;
    f.values.SetInt(kSysCacheLimitMb, 0);
    DataMgrServer& data = f.Start();
    EXPECT_TRUE(data.GetUpdater().HasInit());
    EXPECT_EQ(DravinCalls() - before, 1) << "one init, no stop yet";
    MakeCacheFile(f.dir, "app\\felbix\\user\\CACHE\\x.dat", 1, 1);
    EXPECT_EQ(data.GetFileCacheMgr()->Trim(), 1) << "limit 0 deletes every eligible file";
    data.Shutdown();
    EXPECT_EQ(DravinCalls() - before, 0x10001) << "one init and one stop";
    FreeLibrary(dll);
}
#endif

// No thread waits for the next trim: the tick makes one when a trim is due, while the UI side
// loads resources, and joins it after it ended; the next is due 30 minutes after that one.
TEST(DataMgrServer, ADueTrimRunsOnAThreadOfItsOwnThatTheTickJoins)
{
    DataMgrFixture f;
    ASSERT_TRUE(MakePageArchive(f));
    f.values.SetInt(kSysCacheLimitMb, 1);
    DataMgrServer& data = f.Start("NoSuchUpdater.dll");
    const std::string cache = "app\\felbix\\user\\CACHE\\";
    MakeCacheFile(f.dir, cache + "a.dat", 400, 5);
    MakeCacheFile(f.dir, cache + "b.dat", 400, 4);
    MakeCacheFile(f.dir, cache + "c.dat", 400, 3);
    MakeCacheFile(f.dir, cache + "d.dat", 300, 2);
    data.Tick();
    EXPECT_FALSE(data.HasThread()) << "no trim due at the start";
    EXPECT_TRUE(Exists(f.dir, cache + "a.dat"));

    data.SetLastTrim(SysDateTime(2000, 1, 1));
    data.Tick();
    EXPECT_TRUE(data.HasThread());
    int loads = 0;
    EXPECT_TRUE(felbix_test::WaitUntil([&] { return !data.HasThread(); },
                                       [&] {
                                           loads += LoadPage(data.GetResourceMgr()) ? 1 : 0;
                                           data.Tick();
                                       }));
    EXPECT_GT(loads, 0);
    EXPECT_FALSE(Exists(f.dir, cache + "a.dat"));
    EXPECT_FALSE(Exists(f.dir, cache + "b.dat"));
    EXPECT_TRUE(Exists(f.dir, cache + "c.dat"));
    EXPECT_TRUE(Exists(f.dir, cache + "d.dat"));
    data.Tick();
    EXPECT_FALSE(data.HasThread()) << "the next trim is due half an hour after this one";

    data.SetLastTrim(SysDateTime(2000, 1, 1));
    data.Tick();
    EXPECT_TRUE(data.Shutdown()) << "joins a trim thread still running";
    EXPECT_FALSE(data.HasThread());
}

// A trim, as the trim thread makes it, on a thread of its own while frame-cache files keep
// arriving (the graphics side writes them) and the UI side loads resources: the loads are
// undisturbed, and the cache comes down to its limit without losing the newest file.
TEST(FileCacheMgr, TrimsOnItsOwnThreadWhileFilesArriveAndResourcesLoad)
{
    DataMgrFixture f;
    ASSERT_TRUE(MakePageArchive(f));
    f.values.SetInt(kSysCacheLimitMb, 1);
    DataMgrServer& data = f.Start("NoSuchUpdater.dll");
    FileCacheMgr* cache = data.GetFileCacheMgr();
    std::atomic<bool> quit{false};
    std::atomic<int> trimmed{0};
    felbix_test::Threads trimmer;
    ASSERT_TRUE(trimmer.Add([&] {
        while (!quit.load()) {
            trimmed.fetch_add(cache->Trim());
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }));
    trimmer.Start();

    const std::string folder = "app\\felbix\\user\\CACHE\\";
    const int kFiles = 12;  // 3.6 MB in all, well over the limit
    int loadsFailed = 0;
    for (int i = 0; i < kFiles; ++i) {
        MakeCacheFile(f.dir, folder + "f" + std::to_string(i) + ".dat", 300, 2 * kFiles - i);
        if (!LoadPage(data.GetResourceMgr()))
            ++loadsFailed;
    }
    EXPECT_TRUE(felbix_test::WaitUntil([&] { return CacheBytes(f.dir.Path() + folder) <= kMb; }));
    quit.store(true);
    trimmer.Join();
    EXPECT_EQ(loadsFailed, 0);
    EXPECT_GE(trimmed.load(), kFiles - 3);
    EXPECT_TRUE(Exists(f.dir, folder + "f" + std::to_string(kFiles - 1) + ".dat")) << "the newest file stays";
    EXPECT_TRUE(data.Shutdown());
}

namespace {

class CountingThread : public CThreadImpl<CountingThread> {
public:
    ~CountingThread() override { Stop(); }
    unsigned ThreadMain()
    {
        while (!stop)
            ++loops;
        return 0;
    }
    std::atomic<long> loops{0};
};

}  // namespace

TEST(CThreadImpl, StartsStopsAndIgnoresAStopWithoutAThread)
{
    CountingThread thread;
    thread.Stop();  // never started: nothing happens
    EXPECT_FALSE(thread.HasThread());
    ASSERT_TRUE(thread.Start());
    while (thread.loops == 0) {
    }
    EXPECT_TRUE(thread.IsThreadRunning());
    thread.Stop();
    EXPECT_FALSE(thread.HasThread());
    long after = thread.loops;
    EXPECT_EQ(thread.loops, after) << "joined: the body has ended";
}
