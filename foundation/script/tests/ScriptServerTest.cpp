// The script server and the binding of scripts to the host: Kalvent's exports by name, the
// host's natives through '@Kalvent', object creation, method calls and deletion.
#include "foundation/script/ScriptServer.h"
#include "foundation/core/ScriptCmd.h"
#include "foundation/script/tests/ScriptTestUtil.h"

#include "testing/gtest.h"

#include <fstream>
#include <sstream>

namespace {

// The test object behind the natives: its methods differ in parameter and result types, so each
// one exercises another conversion between script words and C++ values. The destructor reports
// through an outside int, because a deleted object can no longer be asked.
class Counter : public ObjBase {
public:
    explicit Counter(int* destroyed = nullptr) : destroyed_(destroyed) {}
    ~Counter() override
    {
        if (destroyed_)
            ++*destroyed_;
    }
    // Returns the running total, not the plain sum: with 2 and 3 a new counter gives 5, and the
    // same call again would give 10.
    int32_t Add(int32_t x, int32_t y) { return total += x + y; }
    float Half(int32_t x) const { return float(x) / 2; }
    const char* Name() { return "counter"; }
    double Scale(double x) { return x * 2; }
    // The result is a temporary, unlike Name's literal, so the binding has to keep a copy of the
    // text for the script to read after the call.
    std::string Greet(const std::string& who) { return "hi " + who; }

    int32_t total = 0;

private:
    // Not owned and may be null. When set, the int must outlive the counter.
    int* destroyed_;
};

int32_t Twice(int32_t x)
{
    return 2 * x;
}

// Supplies both halves of a script class: the natives that scripts import by name and the factory
// for the object those natives take as their first argument.
class CounterCreator : public ScriptServer::ScriptObjCreator {
public:
    explicit CounterCreator(int* destroyed = nullptr) : destroyed_(destroyed)
    {
        AddFunction(ScriptNative::Method<&Counter::Add>("Counter_Add"));
        AddFunction(ScriptNative::Method<&Counter::Half>("Counter_Half"));
        AddFunction(ScriptNative::Method<&Counter::Name>("Counter_Name"));
        AddFunction(ScriptNative::Method<&Counter::Scale>("Counter_Scale"));
        AddFunction(ScriptNative::Function<&Twice>("Twice"));
        AddFunction(ScriptNative::Method<&Counter::Greet>("Counter_Greet"));
    }
    ObjBase* CreateObject(const char* className) override
    {
        // The name must match exactly and must not be null. A null result means the class is not
        // known here, which lets the server go on to another creator.
        return std::string(className) == "Counter" ? new Counter(destroyed_) : nullptr;
    }

private:
    int* destroyed_;
};

// A server started for one test, with the counter creator after its own.
class ScriptHost : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(server.Init());
        server.AddCreator(new CounterCreator(&destroyed));
    }
    void TearDown() override { server.Shutdown(); }

    ObjBase* Object(const ScriptSlot& handle)
    {
        // Asking for the object kind is what makes the cast to ObjBase valid. The result is null
        // once the handle has been dropped, and the tests use that to see that an object is gone.
        return static_cast<ObjBase*>(
            ScriptEnvironment::Current().handles->Resolve(handle.Raw32(), Kalvent::kKindObject));
    }

    // Declared before the server and so destroyed after it: a counter deleted while the server
    // goes away still has a live int to raise.
    int destroyed = 0;
    ScriptServer server;
};

// Arguments are pushed first to last, and the number after a native's name counts them with the
// object included: Counter_Add takes 3, the object, x and y, and stores its result in r. Slots
// keep their values between runs, so "greet", "again" and "drop" depend on "main" having filled
// obj first.
const char* const kCounterScript = R"(
slot cls E = "Counter"
slot obj G
slot x G = 2
slot y G = 3
slot r G
slot h I
slot txt E ref
slot dx J = 1.25
slot dr J
slot tw G
import Kalvent.dll CreateObj DeleteObj
slot who E = "you"
slot hi E ref
slot hi2 E ref
import @Kalvent.dll Counter_Add Counter_Half Counter_Name Counter_Scale Twice Counter_Greet
func greet
  push obj
  push who
  ncall Counter_Greet 2 hi
  push obj
  push cls
  ncall Counter_Greet 2 hi2
  ret
func main
  push cls
  ncall CreateObj 1 obj
  push obj
  push x
  push y
  ncall Counter_Add 3 r
  push obj
  push x
  ncall Counter_Half 2 h
  push obj
  ncall Counter_Name 1 txt
  push obj
  push dx
  ncall Counter_Scale 2 dr
  push y
  ncall Twice 1 tw
  ret
func again
  push obj
  push x
  push y
  ncall Counter_Add 3 r
  ret
func drop
  push x
  push obj
  ncall DeleteObj 2
  ret
)";

}  // namespace

TEST_F(ScriptHost, CreatorsAnswerInRegistrationOrder)
{
    // The server's own class name is matched without regard to case, and it yields the running
    // server instead of a new object.
    EXPECT_EQ(server.CreateObj("scriptSERVER"), &server);
    EXPECT_EQ(server.CreateObj("Nothing"), nullptr);
    ObjBase* made = server.CreateObj("Counter");
    ASSERT_NE(made, nullptr);
    // A new object starts with no references, so nobody else holds it and the test may delete it
    // directly.
    EXPECT_EQ(made->GetRefCount(), 0);
    delete made;

    // The first creator that knows a name wins; a name added twice keeps its first function.
    auto* second = new CounterCreator;
    // Twice is a free function with one parameter. Had this later entry won, the checks below
    // would see no method and a single argument code.
    second->AddFunction(ScriptNative::Function<&Twice>("Counter_Add"));
    server.AddCreator(second);
    const ScriptNative* add = server.GetMethodAddress("Counter_Add");
    ASSERT_NE(add, nullptr);
    EXPECT_TRUE(add->method);
    // Two declared parameters give three codes, because the object itself travels first, as an
    // address.
    EXPECT_EQ(add->argCodes, (std::vector<uint8_t>{ScriptType::kAddress, ScriptType::kInt32, ScriptType::kInt32}));
    EXPECT_EQ(add->resultCode, ScriptType::kInt32);
    EXPECT_EQ(server.GetMethodAddress("counter_add"), nullptr);  // names compare with case
}

TEST_F(ScriptHost, ScriptsCreateObjectsAndCallRegisteredNatives)
{
    TestScript s(kCounterScript, ScriptEnvironment::Current());
    ASSERT_TRUE(s.Impl().IsLoaded()) << s.Impl().LastError();
    ASSERT_TRUE(s.Run()) << s.Impl().LastError();
    // Add starts from a total of 0, so 0 + 2 + 3 gives 5.
    EXPECT_EQ(SlotNumber(s["r"]), 5);
    EXPECT_EQ(SlotNumber(s["h"]), 1.0);
    EXPECT_STREQ(s.Impl().Memory().Text(s["txt"].Raw32()), "counter");
    // 1.25 * 2 is 2.5. The real values used here are exact in binary, so they can be compared for
    // equality.
    EXPECT_EQ(SlotNumber(s["dr"]), 2.5);
    EXPECT_EQ(SlotNumber(s["tw"]), 6);  // a free function takes every word as an argument
    // The cast succeeds only if the handle leads back to a real Counter, and its total shows that
    // Add ran on this very object.
    auto* counter = dynamic_cast<Counter*>(Object(s["obj"]));
    ASSERT_NE(counter, nullptr);
    EXPECT_EQ(counter->total, 5);

    // A returned text lives in script memory until the same native returns the next one.
    ASSERT_TRUE(s.Run("greet")) << s.Impl().LastError();
    // "greet" calls the native twice. The second text, made from cls, replaces "hi you", so the
    // address kept in hi no longer leads to a text.
    EXPECT_EQ(s.Impl().Memory().Text(s["hi"].Raw32()), nullptr);
    EXPECT_STREQ(s.Impl().Memory().Text(s["hi2"].Raw32()), "hi Counter");

    // Deleting through Kalvent deletes at once, and the handle is gone with the object.
    counter->AddRef();
    // With two references held, a mere Release would leave the object alive at 1, so a destroyed
    // count of 1 proves an outright delete. The counter pointer must not be used after "drop".
    counter->AddRef();
    ASSERT_TRUE(s.Run("drop"));
    EXPECT_EQ(destroyed, 1);
    EXPECT_EQ(Object(s["obj"]), nullptr);
    // A native called on the dead handle ends the run instead of reaching freed memory.
    EXPECT_FALSE(s.Run("again"));
    EXPECT_NE(s.Impl().LastError().find("not valid"), std::string::npos);
    EXPECT_EQ(destroyed, 1);
}

TEST_F(ScriptHost, DestroyedObjectsLeaveNoHandle)
{
    TestScript s(kCounterScript, ScriptEnvironment::Current());
    ASSERT_TRUE(s.Run());
    ObjBase* counter = Object(s["obj"]);
    ASSERT_NE(counter, nullptr);
    // The count goes from 0 to 1 and back to 0, and reaching 0 in Release is what deletes the
    // object.
    counter->AddRef();
    counter->Release();  // the owner lets go: the forget hook drops the handle
    // The slot still holds the old handle number, but the table no longer resolves it.
    EXPECT_EQ(Object(s["obj"]), nullptr);
    EXPECT_EQ(destroyed, 1);
    EXPECT_FALSE(s.Run("again"));
}

TEST_F(ScriptHost, UnknownNativeNamesRefuseTheImage)
{
    // Counter_Add is known, yet one unresolved name is enough to refuse the whole image, and the
    // error tells which name it was.
    TestScript s("import @Kalvent.dll Counter_Add NoSuchNative\nfunc main\n  ret\n", ScriptEnvironment::Current());
    EXPECT_FALSE(s.Impl().IsLoaded());
    EXPECT_NE(s.Impl().LastError().find("NoSuchNative"), std::string::npos);
    // The host's own exports are not offered to scripts.
    EXPECT_FALSE(TestScript("import Kalvent.dll SetProxyObj\nfunc main\n  ret\n", ScriptEnvironment::Current())
                     .Impl()
                     .IsLoaded());
}

TEST_F(ScriptHost, RecordsThroughKalventsExports)
{
    TestScript s(R"(
slot rec G
slot key G = 1
slot v G = 42
slot out G
slot pout G ref
slot ok E
slot skey G = 2
slot text E = "abc"
slot buf E array 8
slot size G = 8
slot big G = 9
slot got E
import Kalvent.dll CreateKeyVal SetInt GetInt SetString GetString DeleteKeyVal
func main
  ncall CreateKeyVal 0 rec
  push rec
  push key
  push v
  ncall SetInt 3 ok
  addr out pout
  push rec
  push key
  push pout
  ncall GetInt 3 ok
  push rec
  push skey
  push text
  ncall SetString 3 ok
  push rec
  push skey
  push buf
  push size
  ncall GetString 4 got
  ret
func overflow
  push rec
  push skey
  push buf
  push big
  ncall GetString 4 got
  ret
func done
  push rec
  ncall DeleteKeyVal 1
  ret
)",
                 ScriptEnvironment::Current());
    ASSERT_TRUE(s.Impl().IsLoaded()) << s.Impl().LastError();
    ASSERT_TRUE(s.Run()) << s.Impl().LastError();
    // SetInt stored 42 under key 1, and GetInt wrote it into out through the address that "addr"
    // had put in pout.
    EXPECT_EQ(SlotNumber(s["out"]), 42);
    EXPECT_EQ(SlotNumber(s["got"]), 1);
    // Four bytes are asked for: the three letters and the terminating zero.
    EXPECT_STREQ(reinterpret_cast<const char*>(s.Impl().Memory().Access(s["buf"].Raw32(), 4)), "abc");
    // A size larger than the buffer is refused before Kalvent could write past it.
    EXPECT_FALSE(s.Run("overflow"));
    // buf has 8 bytes and big is 9, so this is the smallest size that must be refused.
    EXPECT_NE(s.Impl().LastError().find("exceeds"), std::string::npos);
    // A failed run does not spoil the script: the record's handle is still good, and "done" can
    // free it.
    EXPECT_TRUE(s.Run("done"));
    EXPECT_EQ(ScriptEnvironment::Current().handles->Resolve(s["rec"].Raw32(), Kalvent::kKindRecord), nullptr);
}

TEST_F(ScriptHost, VariadicCallsPassFloatsAsDoubles)
{
    TestScript s(R"(
slot cls E = "Counter"
slot obj G
slot f I = 1.5
slot d J
slot plain J
import Kalvent.dll CreateObj DeleteObj
import @Kalvent.dll Counter_Scale
func main
  push cls
  ncall CreateObj 1 obj
  push obj
  push f
  ncallv Counter_Scale 2 d
  ret
func plain
  push obj
  push f
  ncall Counter_Scale 2 plain
  ret
func drop
  push obj
  push obj
  ncall DeleteObj 2
  ret
)",
                 ScriptEnvironment::Current());
    ASSERT_TRUE(s.Run()) << s.Impl().LastError();
    // f is 1.5 and reaches Scale as a double, giving 3.0.
    EXPECT_EQ(SlotNumber(s["d"]), 3.0);
    // The float's stack entry itself became a double.
    EXPECT_EQ(s.Impl().StackEntry(1).type, ScriptLetter::kDouble);
    // Entry 1 is f, pushed after obj. It has to be read before the next run pushes its own
    // arguments.
    EXPECT_EQ(s.Impl().StackEntry(1).Get<double>(), 1.5);
    // A plain native call passes the float as one word, which a double parameter cannot take.
    EXPECT_FALSE(s.Run("plain"));
    EXPECT_NE(s.Impl().LastError().find("argument words"), std::string::npos);
    EXPECT_TRUE(s.Run("drop"));
    EXPECT_EQ(destroyed, 1);
}

TEST_F(ScriptHost, CallMethodAndDeleteObjThroughTheProxy)
{
    Packet::CKeyVal<int> args;
    auto* counter = new Counter(&destroyed);
    counter->AddRef();
    counter->AddRef();
    server.CallMethod("GetRefCount", counter, &args);
    int32_t count = 0;
    // CallMethod leaves the method's result in the record under key 0.
    EXPECT_TRUE(args.GetInt(0, count));
    EXPECT_EQ(count, 2);
    server.CallMethod("GetRefCount", nullptr, &args);  // nothing happens
    // The object goes although two references are still held, as DeleteObj does not wait for the
    // count.
    server.DeleteObj(counter);
    EXPECT_EQ(destroyed, 1);
    server.DeleteObj(nullptr);
    server.DeleteObj(&server);  // the shared server is not the script's to delete
    EXPECT_EQ(ScriptServer::Instance(), &server);
}

TEST_F(ScriptHost, ScriptsCannotCountTheSharedServerAway)
{
    // AddRef then two Releases would bring the server to 0 and delete it under its owner.
    TestScript s(R"(
slot cls E = "ScriptServer"
slot addref E = "AddRef"
slot release E = "Release"
slot count E = "GetRefCount"
slot srv G
slot rec G
slot zero G
slot out G = -1
slot pout G ref
import Kalvent.dll CreateObj CreateKeyVal CallMethod GetInt DeleteKeyVal
func main
  push cls
  ncall CreateObj 1 srv
  ncall CreateKeyVal 0 rec
  push addref
  push srv
  push rec
  ncall CallMethod 3
  push release
  push srv
  push rec
  ncall CallMethod 3
  push release
  push srv
  push rec
  ncall CallMethod 3
  push count
  push srv
  push rec
  ncall CallMethod 3
  addr out pout
  push rec
  push zero
  push pout
  ncall GetInt 3
  push rec
  ncall DeleteKeyVal 1
  ret
)",
                 ScriptEnvironment::Current());
    const int32_t before = server.GetRefCount();
    ASSERT_TRUE(s.Run()) << s.Impl().LastError();
    EXPECT_EQ(Object(s["srv"]), &server);
    // out starts at -1, so a call that stored nothing would show. Had one AddRef and two Releases
    // been counted, the script would have read before - 1.
    EXPECT_EQ(SlotNumber(s["out"]), before) << "other methods still reach the server";
    EXPECT_EQ(server.GetRefCount(), before);
    EXPECT_EQ(ScriptServer::Instance(), &server);

    // Objects the script made keep their counting.
    Packet::CKeyVal<int> args;
    auto* counter = new Counter(&destroyed);
    server.CallMethod("AddRef", counter, &args);
    server.CallMethod("Release", counter, &args);
    // The new counter went from 0 to 1 and back to 0 through CallMethod, which deleted it.
    EXPECT_EQ(destroyed, 1);
}

TEST_F(ScriptHost, ShutdownClearsKalventsProxy)
{
    const Kalvent::Api* k = ScriptEnvironment::Current().kalvent;
    ASSERT_NE(k, nullptr);
    // Handle 0 stands for no object. The same table pointer is asked again after Shutdown, so only
    // the server behind it has changed.
    EXPECT_NE(k->CreateObj("ScriptServer"), 0u);
    EXPECT_NE(k->GetMethodAddress("Counter_Add"), nullptr);
    server.Shutdown();
    EXPECT_EQ(k->CreateObj("ScriptServer"), 0u);
    EXPECT_EQ(k->GetMethodAddress("Counter_Add"), nullptr);
    // Scripts loaded from now on bind nothing.
    EXPECT_FALSE(TestScript(kCounterScript, ScriptEnvironment::Current()).Impl().IsLoaded());
    // TearDown shuts the server down again, so it is started once more here.
    ASSERT_TRUE(server.Init());
}

TEST_F(ScriptHost, RunMainRunsTheSampleActionModel)
{
    std::ifstream in(FELBIX_SOURCE_DIR "/testing/scriptasm/samples/ActionModel.sasm");
    ASSERT_TRUE(in.good());
    std::stringstream source;
    source << in.rdbuf();
    auto* sample = new SampleHostCreator;
    // The creator must be added before RunMain, since the sample's imports are bound by name when
    // the script loads.
    server.AddCreator(sample);
    ScriptAsm::Image image = ScriptAsm::Assemble(source.str());
    CRunner runner(image.bytes.data(), unsigned(image.bytes.size()));
    EXPECT_TRUE(server.RunMain(&runner));
    // Without a runner nothing runs, and the single model counted below shows that this call made
    // none.
    EXPECT_FALSE(server.RunMain(nullptr));
    // "main" made one model over the start-up script itself and handed it to the server.
    ASSERT_EQ(sample->models.size(), 1u);
    EXPECT_EQ(sample->models[0]->script, "ActionModel.bin");
    ASSERT_EQ(sample->host.added.size(), 1u);
    // The model came back from the script as the same pointer that the creator had handed out.
    EXPECT_EQ(sample->host.added[0], sample->models[0].get());
}

TEST_F(ScriptHost, MethodsByNameThroughCallMethod)
{
    TestScript s(R"(
slot cls E = "Counter"
slot addref E = "AddRef"
slot count E = "GetRefCount"
slot obj G
slot rec G
slot zero G
slot out G = -1
slot pout G ref
slot r G
import Kalvent.dll CreateObj CreateKeyVal CallMethod GetInt DeleteKeyVal
func main
  push cls
  ncall CreateObj 1 obj
  ncall CreateKeyVal 0 rec
  push addref
  push obj
  push rec
  ncall CallMethod 3 r
  push count
  push obj
  push rec
  ncall CallMethod 3 r
  addr out pout
  push rec
  push zero
  push pout
  ncall GetInt 3
  push rec
  ncall DeleteKeyVal 1
  ret
)",
                 ScriptEnvironment::Current());
    ASSERT_TRUE(s.Run()) << s.Impl().LastError();
    // r holds what CallMethod itself returned, while out holds what the record had under key 0.
    // Both are 1 here.
    EXPECT_EQ(SlotNumber(s["r"]), 1);
    EXPECT_EQ(SlotNumber(s["out"]), 1);
    ObjBase* counter = Object(s["obj"]);
    ASSERT_NE(counter, nullptr);
    EXPECT_EQ(counter->GetRefCount(), 1);
    // The script's AddRef left the only reference, so this Release deletes the counter.
    counter->Release();
    EXPECT_EQ(destroyed, 1);
}
