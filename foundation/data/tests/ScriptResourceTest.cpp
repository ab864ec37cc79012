// Compiled scripts from the data archives, and script values handed to script functions.
#include "foundation/script/CRunner.h"
#include "foundation/data/ResourceBin.h"
#include "foundation/data/ResourceMgr.h"
#include "foundation/script/ScriptServer.h"
#include "foundation/script/ScriptVal.h"
#include "foundation/data/tests/DataMgrFixture.h"
#include "foundation/script/tests/ScriptTestUtil.h"
#include "data/ZipBuilder.h"
#include "testing/gtest.h"

#include <fstream>
#include <iterator>
#include <sstream>

namespace {

std::string SampleSource()
{
    std::ifstream in(FELBIX_SOURCE_DIR "/testing/scriptasm/samples/ActionModel.sasm");
    std::stringstream source;
    source << in.rdbuf();
    return source.str();
}

std::string Bytes(const std::vector<uint8_t>& v)
{
    return std::string(v.begin(), v.end());
}

class ScriptValues : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(server.Init()); }
    void TearDown() override { server.Shutdown(); }
    ScriptServer server;
};

}  // namespace

TEST_F(ScriptValues, ScriptsCreateScriptValuesByTheirExactName)
{
    ObjBase* a = server.CreateObj("ScriptVal");
    ObjBase* b = server.CreateObj("ScriptVal");
    ASSERT_NE(dynamic_cast<ScriptVal*>(a), nullptr);
    EXPECT_NE(a, b);
    EXPECT_EQ(a->GetRefCount(), 0);
    EXPECT_EQ(server.CreateObj("scriptval"), nullptr);
    delete a;
    delete b;
    for (const char* name : {"ScriptVal_GetInt", "ScriptVal_SetInt", "ScriptVal_GetFloat", "ScriptVal_SetFloat",
                             "ScriptVal_GetString", "ScriptVal_SetString"}) {
        const ScriptNative* n = server.GetMethodAddress(name);
        ASSERT_NE(n, nullptr) << name;
        EXPECT_TRUE(n->method) << name;
    }
}

TEST_F(ScriptValues, CallScriptHandsTheValueToTheFunction)
{
    TestScript s(R"(
slot v K ref word=1
slot hunger E = "Hunger"
slot said E = "said"
slot hi E = "hi"
slot name E = "name"
slot none E = "none"
slot mood E = "mood"
slot five G = 5
slot half I = 0.5
slot n G
slot f I
slot text E ref
import @Kalvent.dll ScriptVal_GetInt ScriptVal_SetInt ScriptVal_GetFloat ScriptVal_SetFloat ScriptVal_GetString ScriptVal_SetString
func onEvent v
  push v
  push hunger
  push five
  ncall ScriptVal_GetInt 3 n
  push v
  push said
  push hi
  ncall ScriptVal_SetString 3
  push v
  push name
  push none
  ncall ScriptVal_GetString 3 text
  push v
  push mood
  push half
  ncall ScriptVal_SetFloat 3
  push v
  push mood
  push five
  ncall ScriptVal_GetFloat 3 f
  iadd n five
  push v
  push hunger
  push n
  ncall ScriptVal_SetInt 3
  ret
func twoArgs v n
  ret
func main
  ret
)",
                 ScriptEnvironment::Current());
    ASSERT_TRUE(s.Impl().IsLoaded()) << s.Impl().LastError();
    ScriptVal value;
    value.SetInt("HUNGER", 7);
    value.SetString("Name", "Mimi");
    ASSERT_TRUE(server.CallScript(s.runner.get(), "onEvent", &value)) << s.Impl().LastError();
    EXPECT_EQ(SlotNumber(s["n"]), 12);
    EXPECT_EQ(value.GetInt("hunger", 0), 12);
    EXPECT_STREQ(value.GetString("said", ""), "hi");
    EXPECT_STREQ(s.Impl().Memory().Text(s["text"].Raw32()), "Mimi");
    EXPECT_EQ(SlotNumber(s["f"]), 0.5);
    // The function must take exactly one such argument.
    EXPECT_FALSE(server.CallScript(s.runner.get(), "main", &value));
    EXPECT_FALSE(server.CallScript(s.runner.get(), "twoArgs", &value));
    EXPECT_FALSE(server.CallScript(s.runner.get(), "absent", &value));
    EXPECT_FALSE(server.CallScript(nullptr, "onEvent", &value));
    EXPECT_EQ(value.GetInt("hunger", 0), 12);
}

TEST(ScriptSample, TheSampleDataHoldsTheAssembledActionModel)
{
    std::ifstream in(FELBIX_SOURCE_DIR "/data/config/ActionModel.bin", std::ios::binary);
    std::string packed((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(packed, Bytes(ScriptAsm::Assemble(SampleSource()).bytes))
        << "data/config/ActionModel.bin is older than testing/scriptasm/samples/ActionModel.sasm";
}

TEST_F(ScriptValues, ResourceBinLoadsScriptsFromTheArchives)
{
    DataMgrFixture f;
    std::vector<uint8_t> bad = ScriptAsm::Assemble(SampleSource()).bytes;
    bad[0] ^= 1;
    ASSERT_TRUE(ZipBuilder()
                    .Add("ActionModel.bin", Bytes(ScriptAsm::Assemble(SampleSource()).bytes))
                    .Add("Bad.bin", Bytes(bad))
                    .Save(f.Data("config.zip")));
    ResourceMgr* mgr = f.Start().GetResourceMgr();
    server.AddCreator(new SampleHostCreator);

    auto* bin = dynamic_cast<ResourceBin*>(mgr->Get("ActionModel.bin"));
    ASSERT_NE(bin, nullptr);
    ASSERT_NE(bin->GetRunner(), nullptr);
    EXPECT_TRUE(server.RunMain(bin->GetRunner()));
    mgr->Release(bin);

    // A refused image is still a resource; its machine runs nothing.
    auto* refused = dynamic_cast<ResourceBin*>(mgr->Get("Bad.bin"));
    ASSERT_NE(refused, nullptr);
    ASSERT_NE(refused->GetRunner(), nullptr);
    EXPECT_FALSE(server.RunMain(refused->GetRunner()));
    mgr->Release(refused);

    EXPECT_EQ(mgr->Get("Missing.bin"), nullptr);
}
