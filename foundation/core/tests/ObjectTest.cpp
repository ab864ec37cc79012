// Reference counting by method name, the object list, servers and the handle clean-up on
// destruction.
#include "foundation/core/ObjBase.h"
#include "foundation/core/ObjPtrList.h"
#include "foundation/core/ScriptCmd.h"
#include "foundation/core/ServerBase.h"
#include "foundation/core/SystemServer.h"
#include "kalvent/HandleTable.h"

#include "testing/LogCapture.h"
#include "testing/gtest.h"

namespace {

// Counts its own destruction, so a test sees exactly which objects were deleted.
class Probe : public ObjBase {
public:
    // The counter must outlive the probe. Tests with probes on the stack declare it first, so that
    // it is destroyed last.
    explicit Probe(int* deleted) : deleted_(deleted) {}
    ~Probe() override { ++*deleted_; }

private:
    int* deleted_;
};

// Reads the count the way a script does: Invoke pushes it through the ScriptCmd into vals under
// key 0. If nothing is pushed, -999 comes back, a value the tests never expect as a count.
int32_t RefCountOf(ObjBase& obj)
{
    Packet::CKeyVal<int> vals;
    ScriptCmd cmd(&vals);
    obj.Invoke("GetRefCount", &cmd);
    int32_t count = -999;
    vals.GetInt(0, count);
    return count;
}

}  // namespace

TEST(ObjBase, ReleaseDeletesOnlyWhenTheCountReachesZero)
{
    int deleted = 0;
    // A new object starts at 0, not 1, so two AddRef calls give 2. The second Release deletes it,
    // and obj must not be used after that.
    auto* obj = new Probe(&deleted);
    EXPECT_TRUE(obj->Invoke("AddRef", nullptr));
    EXPECT_TRUE(obj->Invoke("AddRef", nullptr));
    EXPECT_EQ(RefCountOf(*obj), 2);
    EXPECT_TRUE(obj->Invoke("Release", nullptr));
    EXPECT_EQ(deleted, 0);
    EXPECT_TRUE(obj->Invoke("Release", nullptr));
    EXPECT_EQ(deleted, 1);

    // From 0 the count goes negative and nothing is deleted; the way back up through 0 does not
    // delete either (only a release lands on 0).
    Probe kept(&deleted);
    kept.Invoke("Release", nullptr);
    EXPECT_EQ(kept.GetRefCount(), -1);
    kept.Invoke("AddRef", nullptr);
    EXPECT_EQ(kept.GetRefCount(), 0);
    EXPECT_EQ(deleted, 1);
}

TEST(ObjBase, MethodNamesAreExactAndOthersDoNothing)
{
    int deleted = 0;
    Probe obj(&deleted);
    // Raised to 1 so that a name wrongly taken for "Release" would bring the count to 0 and show
    // up in the checks below. Invoke returns true for unknown and null names too, so its result
    // does not tell whether a method was found.
    obj.AddRef();
    for (const char* name : {"addref", "RELEASE", "Release ", "Foo", "", static_cast<const char*>(nullptr)})
        EXPECT_TRUE(obj.Invoke(name, nullptr));
    EXPECT_EQ(obj.GetRefCount(), 1);
    EXPECT_EQ(deleted, 0);
    // Without a frame there is nowhere to put the count; nothing happens.
    EXPECT_TRUE(obj.Invoke("GetRefCount", nullptr));
}

TEST(ScriptCmd, PushesResultsUnderConsecutiveKeysReplacingOldValues)
{
    int deleted = 0;
    Probe obj(&deleted);
    // The frame keeps its place between calls: the first result goes to key 0, replacing the text
    // "old" along with its type, and the second to key 1. Key 5 is left alone, which makes three
    // entries.
    Packet::CKeyVal<int> vals;
    vals.SetString(0, "old");
    vals.SetInt(5, 55);
    ScriptCmd cmd(&vals);
    obj.Invoke("GetRefCount", &cmd);
    obj.AddRef();
    obj.Invoke("GetRefCount", &cmd);
    int32_t first = -1, second = -1;
    EXPECT_TRUE(vals.GetInt(0, first));
    EXPECT_TRUE(vals.GetInt(1, second));
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
    EXPECT_EQ(vals.Find(0)->type, Packet::kTagInt);
    EXPECT_EQ(vals.size(), 3u);

    ScriptCmd nowhere(nullptr);
    nowhere.PushInt(1);  // dropped, no crash
}

TEST(ObjPtrList, ClearReleasesEachObjectOnceAndEmpties)
{
    int deleted = 0;
    // Add does not raise the count; the list takes over a reference the caller already holds.
    // Clear then gives back one per entry: once goes from 1 to 0 and is deleted, shared from 2 to
    // 1 and lives on.
    auto* once = new Probe(&deleted);
    once->AddRef();
    auto* shared = new Probe(&deleted);
    shared->AddRef();
    shared->AddRef();
    {
        ObjPtrList list;
        list.Add(once);
        list.Add(shared);
        list.Clear();
        EXPECT_TRUE(list.empty());
        EXPECT_EQ(deleted, 1);  // only the object whose count dropped to 0
        EXPECT_EQ(shared->GetRefCount(), 1);

        // The destructor frees the nodes only.
        list.Add(shared);
    }
    EXPECT_EQ(shared->GetRefCount(), 1);
    // Adding shared again left its count at 1 and the list's destructor released nothing, so this
    // last release is the one that deletes it.
    shared->Release();
    EXPECT_EQ(deleted, 2);
}

TEST(ServerBase, UnspecifiedStartAndStopReportFailure)
{
    ServerBase server;
    EXPECT_FALSE(server.Init());
    EXPECT_FALSE(server.Shutdown());
    server.Tick();
    EXPECT_EQ(server.GetRefCount(), 0);
}

TEST(SystemServer, PublishesItselfAndDrivesTheDispatcher)
{
    // Instance follows the lifetime of the server: it is null before construction and again after
    // destruction, so this test needs no other SystemServer to be alive.
    EXPECT_EQ(SystemServer::Instance(), nullptr);
    {
        SystemServer server;
        EXPECT_EQ(SystemServer::Instance(), &server);
        EXPECT_TRUE(server.Init());
        server.GetCmdDispatcher()->PostCmd(new CmdObject("x", kCmdUI));
        // No handler is registered, so the tick logs "x" as unhandled; the capture keeps that line
        // out of the test output.
        LogCapture capturedLog;
        server.Tick();
        capturedLog.Take();
        EXPECT_EQ(server.GetCmdDispatcher()->QueueSize(), 0u);
        // Queued after the tick so that Shutdown has a command left to remove.
        server.GetCmdDispatcher()->PostCmd(new CmdObject("y", kCmdUI));
        EXPECT_TRUE(server.Shutdown());
        EXPECT_EQ(server.GetCmdDispatcher()->QueueSize(), 0u);
    }
    EXPECT_EQ(SystemServer::Instance(), nullptr);
}

// A destroyed object leaves no handle behind in the script handle table, whichever way it goes.
class ObjectHandles : public testing::Test {
protected:
    // Static because the hook is a lambda without captures and can reach the current test's table
    // in no other way.
    static Kalvent::HandleTable* table;
    void SetUp() override
    {
        table = &table_;
        ObjBase::SetForgetHook([](const void* object) { table->Forget(object); });
    }
    void TearDown() override
    {
        // The hook is shared by all ObjBase objects, so it is removed before the pointer is
        // cleared. In the other order, an object destroyed in between would call Forget through
        // null.
        ObjBase::SetForgetHook(nullptr);
        table = nullptr;
    }
    Kalvent::HandleTable table_;
};
Kalvent::HandleTable* ObjectHandles::table = nullptr;

TEST_F(ObjectHandles, DestructionForgetsTheObjectsHandles)
{
    int deleted = 0;
    auto* owned = new Probe(&deleted);
    auto* counted = new Probe(&deleted);
    Probe other(&deleted);
    // Registered by its ObjBase address, the part of the object that the ObjBase destructor can
    // report to the hook.
    Kalvent::Handle hOwned = table_.Add(static_cast<ObjBase*>(owned), Kalvent::kKindObject);
    Kalvent::Handle hCounted = table_.Add(static_cast<ObjBase*>(counted), Kalvent::kKindObject);
    Kalvent::Handle hOther = table_.Add(static_cast<ObjBase*>(&other), Kalvent::kKindObject);

    delete owned;
    EXPECT_EQ(table_.Resolve(hOwned, Kalvent::kKindObject), nullptr);

    // Takes the second way to destruction: the release by name lands on 0 and deletes the object.
    // Its handle dies just as with a plain delete, and only the one for other remains.
    counted->AddRef();
    counted->Invoke("Release", nullptr);
    EXPECT_EQ(deleted, 2);
    EXPECT_EQ(table_.Resolve(hCounted, Kalvent::kKindObject), nullptr);

    EXPECT_EQ(table_.Resolve(hOther, Kalvent::kKindObject), static_cast<ObjBase*>(&other));
    EXPECT_EQ(table_.Size(), 1u);
}
