/*
 * Tests the flat interface through K(), so the same cases run whichever way TheApi is bound, and
 * tests HandleTable directly on local tables. FakeProxy takes the host's place: it logs each
 * forwarded call and keeps the last object and arguments for the test to compare. The exports
 * share one process-wide table and one proxy pointer, so tests delete their records and WithProxy
 * clears the proxy when its scope ends.
 */
#include "kalvent/tests/KalventApi.h"

#include "testing/Threads.h"
#include "testing/gtest.h"

#include <cstring>
#include <string>
#include <vector>

using Kalvent::Handle;
using Record = Packet::CKeyVal<int>;

namespace {

const Kalvent::Api& K()
{
    return TheApi();
}

// Stands in for the host: records each forwarded call and answers from its own fields.
class FakeProxy : public CProxyObj {
public:
    ObjBase* CreateObj(const char* className) override
    {
        // Logged before the lookup, so requests for unknown classes show in the log too.
        calls.push_back(std::string("create ") + className);
        return std::strcmp(className, "Known") == 0 ? object : nullptr;
    }
    void CallMethod(const char* method, ObjBase* obj, Record* args) override
    {
        calls.push_back(std::string("call ") + method);
        lastObject = obj;
        lastArgs = args;
        // Writing into the record lets a test read the result back through its own handle, which
        // shows that the record itself was passed and not a copy.
        if (args)
            args->SetInt(0, 123);  // results land under keys 0, 1, ...
    }
    void DeleteObj(uint32_t first, ObjBase* obj) override
    {
        calls.push_back("delete " + std::to_string(first));
        lastObject = obj;
    }
    void* GetMethodAddress(const char* name) override
    {
        calls.push_back(std::string("method ") + name);
        return std::strcmp(name, "Native") == 0 ? native : nullptr;
    }

    // Two distinct addresses are enough here: the fake only hands them out and compares them, and
    // no ObjBase is ever read through them.
    int storage[2] = {};
    ObjBase* object = reinterpret_cast<ObjBase*>(&storage[0]);
    void* native = &storage[1];
    std::vector<std::string> calls;
    ObjBase* lastObject = nullptr;
    Record* lastArgs = nullptr;
};

// Installs a proxy for one test and clears it again.
class WithProxy {
public:
    explicit WithProxy(CProxyObj* p) { K().SetProxyObj(p); }
    ~WithProxy() { K().SetProxyObj(nullptr); }
};

}  // namespace

TEST(Kalvent, RecordsThroughTheExports)
{
    Handle r = K().CreateKeyVal();
    ASSERT_NE(r, 0u);
    EXPECT_TRUE(K().SetInt(r, 1, 5));
    EXPECT_TRUE(K().SetFloat(r, 2, 2.5f));
    EXPECT_TRUE(K().SetString(r, 3, "abc"));
    EXPECT_TRUE(K().SetLong(r, 4, -1));

    int32_t i = 0;
    EXPECT_TRUE(K().GetInt(r, 1, &i));
    EXPECT_EQ(i, 5);
    // Key 2 holds a float, so this read checks the conversion between number types.
    EXPECT_TRUE(K().GetInt(r, 2, &i));
    EXPECT_EQ(i, 2);  // float 2.5 truncated
    float f = 0;
    EXPECT_TRUE(K().GetFloat(r, 4, &f));
    // A float has 24 significant bits, so 4294967295 cannot be held exactly and becomes
    // 4294967296.
    EXPECT_EQ(f, 4294967296.0f);  // long -1 read as unsigned, rounded to float
    int32_t l = 0;
    EXPECT_TRUE(K().GetLong(r, 4, &l));
    EXPECT_EQ(l, -1);

    // Absent keys and unconvertible values keep the caller's default but still succeed.
    i = 77;
    EXPECT_TRUE(K().GetInt(r, 99, &i));
    EXPECT_EQ(i, 77);
    EXPECT_TRUE(K().GetInt(r, 3, &i));
    EXPECT_EQ(i, 77);

    // The same key goes from text to integer and back to text; the last value set decides what is
    // read.
    EXPECT_TRUE(K().SetInt(r, 3, 8));
    EXPECT_TRUE(K().SetString(r, 3, "t"));
    // The filler has no early NUL, so the comparison below also proves that GetString wrote the
    // terminator.
    char buf[8] = "zzzzzzz";
    EXPECT_TRUE(K().GetString(r, 3, buf, sizeof buf));
    EXPECT_STREQ(buf, "t");
    K().DeleteKeyVal(r);
}

TEST(Kalvent, GetStringKeepsOneByteToSpare)
{
    Handle r = K().CreateKeyVal();
    K().SetString(r, 1, "abc");
    // The rule is length < size - 1. For "abc", size 4 gives 3 < 3 and is refused, while size 5
    // gives 3 < 4 and is copied. The comparison is signed, so size -5 gives 3 < -6 and is refused
    // instead of turning into a huge unsigned size. The empty text of the absent key needs size 2
    // or more: size 1 gives 0 < 0.
    struct Case {
        int32_t key;
        int32_t size;
        bool result;
        const char* buffer;
    } cases[] = {
        {1, 4, false, "#######"},  // would fit with its NUL, still refused
        {1, 5, true, "abc"},       {1, 1, false, "#######"}, {1, 0, false, "#######"},
        {1, -5, false, "#######"}, {2, 16, true, ""},  // absent key: an empty text
        {2, 1, false, "#######"},
    };
    for (const auto& c : cases) {
        char buf[8];
        // Seven marks and a NUL make an untouched buffer read as "#######", so a refused call that
        // wrote text would show.
        std::memset(buf, '#', 7);
        buf[7] = 0;
        EXPECT_EQ(K().GetString(r, c.key, buf, c.size), c.result) << c.key << "/" << c.size;
        EXPECT_STREQ(buf, c.buffer) << c.key << "/" << c.size;
    }
    K().DeleteKeyVal(r);
}

TEST(Kalvent, BadHandlesAndPointersFailCleanly)
{
    Handle r = K().CreateKeyVal();
    Handle stale = K().CreateKeyVal();
    K().DeleteKeyVal(stale);
    int32_t i = 5;
    float f = 1;
    char buf[4];
    // Three ways to name no record: the null handle, a deleted one, and one the counter has not
    // reached. The deleted one stays dead because handles are not reused before the counter wraps.
    for (Handle h : {Handle(0), stale, Handle(0xFFFFFFF0u)}) {
        EXPECT_FALSE(K().SetInt(h, 1, 2));
        EXPECT_FALSE(K().GetInt(h, 1, &i));
        EXPECT_FALSE(K().SetFloat(h, 1, 2));
        EXPECT_FALSE(K().GetFloat(h, 1, &f));
        EXPECT_FALSE(K().SetString(h, 1, "x"));
        EXPECT_FALSE(K().GetString(h, 1, buf, sizeof buf));
        EXPECT_FALSE(K().SetLong(h, 1, 2));
        EXPECT_FALSE(K().GetLong(h, 1, &i));
        // Deleting through a bad handle must do nothing; for the stale one this is a second delete
        // of the same record.
        K().DeleteKeyVal(h);
    }
    // Still the starting value, so the failed reads did not write to their out pointer.
    EXPECT_EQ(i, 5);
    EXPECT_FALSE(K().SetString(r, 1, nullptr));
    EXPECT_FALSE(K().GetString(r, 1, nullptr, 10));
    EXPECT_FALSE(K().GetInt(r, 1, nullptr));
    // A text too long for a record is refused and leaves the entry as it was.
    K().SetInt(r, 1, 9);
    // The record throws for a text of this length; SetString catches that and returns false, so
    // the exception does not cross the interface.
    std::string huge(65535, 'a');
    EXPECT_FALSE(K().SetString(r, 1, huge.c_str()));
    EXPECT_TRUE(K().GetInt(r, 1, &i));
    EXPECT_EQ(i, 9);
    K().DeleteKeyVal(r);
}

TEST(Kalvent, NoProxyMeansNoForwarding)
{
    K().SetProxyObj(nullptr);
    EXPECT_EQ(K().CreateObj("Known"), 0u);
    EXPECT_EQ(K().GetMethodAddress("Native"), nullptr);
    // The missing proxy is noticed before the handles are looked at, so 0 here means that no call
    // was made. With a proxy installed, even unknown handles give 1.
    EXPECT_EQ(K().CallMethod("Run", 1, 1), 0);
    K().DeleteObj(0, 1);

    FakeProxy proxy;
    {
        // Installed and cleared at once: afterwards the exports must behave as if no proxy had
        // ever been set.
        WithProxy with(&proxy);
    }
    EXPECT_EQ(K().CreateObj("Known"), 0u);
    EXPECT_EQ(K().CallMethod("Run", 0, 0), 0);
    EXPECT_TRUE(proxy.calls.empty());
}

TEST(Kalvent, ForwardsToTheInstalledProxy)
{
    FakeProxy proxy;
    // Declared after the proxy and so destroyed before it, which keeps the exports from holding a
    // pointer to a dead object.
    WithProxy with(&proxy);

    Handle obj = K().CreateObj("Known");
    ASSERT_NE(obj, 0u);
    // The host is asked again, as the log shows, but Share finds the pointer it returns and gives
    // back the existing handle.
    EXPECT_EQ(K().CreateObj("Known"), obj);  // a shared object keeps its handle
    // The host answers null, which Share turns into handle 0.
    EXPECT_EQ(K().CreateObj("Unknown"), 0u);
    EXPECT_EQ(K().GetHandleTable()->Resolve(obj, Kalvent::kKindObject), proxy.object);

    Handle args = K().CreateKeyVal();
    EXPECT_EQ(K().CallMethod("Walk", obj, args), 1);
    EXPECT_EQ(proxy.lastObject, proxy.object);
    ASSERT_NE(proxy.lastArgs, nullptr);
    int32_t result = 0;
    EXPECT_TRUE(K().GetInt(args, 0, &result));
    EXPECT_EQ(result, 123);

    // Null or unknown objects still count as a call; the host sees null.
    EXPECT_EQ(K().CallMethod("Nothing", 0, args), 1);
    EXPECT_EQ(proxy.lastObject, nullptr);
    EXPECT_EQ(K().CallMethod("Nothing", args, args), 1);  // a record handle is no object
    EXPECT_EQ(proxy.lastObject, nullptr);

    EXPECT_EQ(K().GetMethodAddress("Native"), proxy.native);
    EXPECT_EQ(K().GetMethodAddress("Missing"), nullptr);

    // The first argument is passed on unchanged, and the handle is dropped before the host is
    // called.
    K().DeleteObj(7, obj);
    EXPECT_EQ(proxy.lastObject, proxy.object);
    EXPECT_EQ(K().GetHandleTable()->Resolve(obj, Kalvent::kKindObject), nullptr);
    K().DeleteObj(7, obj);  // already gone: the host is not asked again

    // The log holds the forwarded calls in order: two creates for one shared object, but a single
    // delete although DeleteObj was called twice.
    const std::vector<std::string> expected = {
        "create Known", "create Known",  "create Unknown", "call Walk", "call Nothing",
        "call Nothing", "method Native", "method Missing", "delete 7",
    };
    EXPECT_EQ(proxy.calls, expected);
    K().DeleteKeyVal(args);
}

TEST(HandleTable, HandlesResolveOnlyUnderTheirKindAndAreNotReused)
{
    Kalvent::HandleTable t;
    int a = 0, b = 0;
    EXPECT_EQ(t.Add(nullptr, Kalvent::kKindRecord), 0u);
    // In a fresh table the handles run 1 for this one, 2 for the shared object and 3 for the same
    // pointer under the record kind.
    Handle ha = t.Add(&a, Kalvent::kKindRecord);
    Handle hb = t.Share(&b, Kalvent::kKindObject);
    EXPECT_EQ(t.Share(&b, Kalvent::kKindObject), hb);
    EXPECT_NE(t.Share(&b, Kalvent::kKindRecord), hb);
    EXPECT_EQ(t.Resolve(ha, Kalvent::kKindRecord), &a);
    EXPECT_EQ(t.Resolve(ha, Kalvent::kKindObject), nullptr);
    // A removal under the wrong kind must leave the entry in place, which the next line proves by
    // removing it.
    EXPECT_EQ(t.Remove(ha, Kalvent::kKindObject), nullptr);
    EXPECT_EQ(t.Remove(ha, Kalvent::kKindRecord), &a);
    EXPECT_EQ(t.Resolve(ha, Kalvent::kKindRecord), nullptr);
    Handle again = t.Add(&a, Kalvent::kKindRecord);
    EXPECT_NE(again, ha);
    // Drops handles 2 and 3, both kinds of the one pointer, so only handle 4, the second for a, is
    // left to count.
    t.Forget(&b);
    EXPECT_EQ(t.Resolve(hb, Kalvent::kKindObject), nullptr);
    EXPECT_EQ(t.Size(), 1u);
}

TEST(HandleTable, RangesCoverTheirBlockAndOnePastItsEnd)
{
    Kalvent::HandleTable t;
    const uint8_t kMemory = Kalvent::kFirstRuntimeKind;
    char block[8] = {};
    int single = 0;
    Handle before = t.Add(&single, Kalvent::kKindRecord);
    // With handle 1 taken, the run starts at 2 and covers 2 to 10: eight bytes and one past the
    // end. The two refused calls below use up no handles, so the next plain handle is 11.
    Handle first = t.AddRange(block, kMemory, sizeof block);
    ASSERT_NE(first, 0u);
    EXPECT_EQ(t.AddRange(block, kMemory, 0), 0u);
    EXPECT_EQ(t.AddRange(nullptr, kMemory, 4), 0u);
    Handle after = t.Add(&single, Kalvent::kKindRecord);
    // Plain handles never fall inside a run (its last handle is one past the block).
    EXPECT_TRUE(before < first && after > first + sizeof block);

    uint32_t offset = 99, size = 0;
    EXPECT_EQ(t.ResolveRange(first + 5, kMemory, &offset, &size), block);
    EXPECT_EQ(offset, 5u);
    EXPECT_EQ(size, 8u);
    EXPECT_EQ(t.ResolveRange(first + 8, kMemory, &offset, &size), block);  // one past the end
    EXPECT_EQ(offset, 8u);
    EXPECT_EQ(t.ResolveRange(first + 5, Kalvent::kKindRecord, &offset, &size), nullptr);
    // Handle 1 lies before the first run, where the backward search has nothing to step to.
    EXPECT_EQ(t.ResolveRange(before, kMemory, &offset, &size), nullptr);
    EXPECT_EQ(t.Resolve(first, kMemory), nullptr);  // a run is not a plain handle

    // A run can be removed only by its first handle, not by one inside it.
    EXPECT_FALSE(t.RemoveRange(first + 1, kMemory));
    EXPECT_TRUE(t.RemoveRange(first, kMemory));
    EXPECT_EQ(t.ResolveRange(first + 5, kMemory, &offset, &size), nullptr);
    // The counter stands at 12 by now, so the new run starts there although 2 to 10 are free
    // again.
    EXPECT_NE(t.AddRange(block, kMemory, 8), first);  // runs are not reused either
}

// The table is the process's one table, so its lock must make every call whole: threads that share
// the same objects at the same moment agree on their handles, and what each thread adds, resolves
// and removes of its own is never disturbed by the others.
TEST(HandleTable, ThreadsAgreeOnSharedHandlesAndKeepTheirOwnApart)
{
    Kalvent::HandleTable t;
    const uint8_t kMemory = Kalvent::kFirstRuntimeKind;
    constexpr int kThreads = 4;
    constexpr int kObjects = 3000;
    std::vector<int> objects(kObjects);
    // Each thread writes only its own row here and its own slot in the arrays below, so the test
    // needs no lock of its own.
    std::vector<std::vector<Handle>> shared(kThreads, std::vector<Handle>(kObjects));
    int own[kThreads] = {};
    char blocks[kThreads][4] = {};
    int wrong[kThreads] = {};
    felbix_test::Threads threads;
    for (int n = 0; n < kThreads; ++n) {
        // n is captured by value because the loop changes it before the threads are done; the rest
        // is captured by reference and outlives them, since Join comes before the function's end.
        ASSERT_TRUE(threads.Add([&, n] {
            for (int i = 0; i < kObjects; ++i) {
                shared[n][i] = t.Share(&objects[i], Kalvent::kKindObject);
                Handle mine = t.Add(&own[n], Kalvent::kKindRecord);
                // Each round uses 1 plain handle and a run of 5, so 12000 rounds and 3000 shared
                // objects take 75000 handles, far below the point where the counter wraps.
                Handle run = t.AddRange(blocks[n], kMemory, sizeof blocks[n]);
                uint32_t offset = 0, size = 0;
                // The chain both checks and cleans up: it removes the plain handle and the run, so
                // after a clean round only the shared handles remain.
                if (t.Resolve(mine, Kalvent::kKindRecord) != &own[n] ||
                    t.ResolveRange(run + 2, kMemory, &offset, &size) != blocks[n] || offset != 2 ||
                    t.Remove(mine, Kalvent::kKindRecord) != &own[n] || !t.RemoveRange(run, kMemory))
                    ++wrong[n];
            }
        }));
    }
    threads.Start();
    // The results may be read only after the join, when no thread writes any more.
    threads.Join();
    for (int n = 0; n < kThreads; ++n) {
        EXPECT_EQ(wrong[n], 0) << "thread " << n;
        for (int i = 0; i < kObjects; ++i) {
            // Thread 0's row is the reference: whichever thread shared an object first, the others
            // must have received the same handle.
            ASSERT_EQ(shared[n][i], shared[0][i]) << "object " << i << ", thread " << n;
            ASSERT_EQ(t.Resolve(shared[n][i], Kalvent::kKindObject), &objects[i]);
        }
    }
    EXPECT_EQ(t.Size(), size_t(kObjects)) << "one handle per shared object, nothing else left";
}
