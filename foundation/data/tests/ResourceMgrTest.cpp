#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <sys/resource.h>

#include "foundation/data/CTableCSV.h"
#include "foundation/data/CTextRes.h"
#include "foundation/data/Resource.h"
#include "foundation/data/ResourceMgr.h"
#include "foundation/data/tests/DataMgrFixture.h"
#include "data/ZipBuilder.h"
#include "testing/TempFolder.h"
#include "testing/gtest.h"

namespace {

const char kPassword[] = "tavrix.org";

class ResourceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(ZipBuilder()
                        .Add("Items.txt", "id,name\n1,ball\n2,\"big, red\"\n", ZipBuilder::kDeflated, kPassword)
                        .Add("page.htm", "<p>first</p>")
                        .Add("talk.tlk", "说话", ZipBuilder::kStored, kPassword)
                        .Add("gesture.ml", std::string("\x01\x02\x00\x03", 4))
                        .Add("zero.c", "")
                        .Add("model.fcl", "FUNCTION_BLOCK")
                        .Save(f.Data("config.zip")));
        ASSERT_TRUE(ZipBuilder().Add("PAGE.HTM", "<p>second</p>").Add("other.emo", "emo").Save(f.Data("npc.zip")));
        ASSERT_TRUE(ZipBuilder().Add("skip.htm", "ui").Save(f.Data("ui.zip")));
        mgr = f.Start().GetResourceMgr();
    }
    void TearDown() override
    {
        for (Resource* r : held)
            mgr->Release(r);
    }
    // Get, with the reference given back after the test.
    Resource* Get(const char* name)
    {
        Resource* r = mgr->Get(name);
        if (r)
            held.push_back(r);
        return r;
    }

    DataMgrFixture f;
    ResourceMgr* mgr = nullptr;
    std::vector<Resource*> held;
};

// Serves ".fcl" names, as the behaviour server's loader does.
class FclLoader : public ResourceLoader {
public:
    int made = 0;
    Resource* Create(const std::string& name) override
    {
        if (name.size() < 4 || name.compare(name.size() - 4, 4, ".fcl") != 0)
            return nullptr;
        ++made;
        return new ResourceString;
    }
};

}  // namespace

TEST_F(ResourceTest, SharedByNameAndReleasedByCount)
{
    Resource* items = mgr->Get("Items.txt");
    ASSERT_NE(items, nullptr);
    EXPECT_EQ(static_cast<ResourceString*>(items)->GetText(), "id,name\n1,ball\n2,\"big, red\"\n");
    EXPECT_EQ(mgr->Get("Items.txt"), items);
    EXPECT_EQ(mgr->Get("items.TXT"), items);
    EXPECT_EQ(items->GetRefCount(), 4);
    EXPECT_EQ(mgr->Find("ITEMS.txt"), items);
    mgr->Release(items);
    mgr->Release(items);
    EXPECT_EQ(mgr->Find("Items.txt"), items);
    mgr->Release(items);
    EXPECT_EQ(mgr->Find("Items.txt"), nullptr) << "the last caller's release unloads it";
    EXPECT_EQ(mgr->GetResourceCount(), 0u);

    ResourceString stranger;
    mgr->Release(&stranger);
    EXPECT_EQ(stranger.GetRefCount(), 0) << "an object that is not listed is left alone";
}

TEST_F(ResourceTest, KindsPasswordsAndTheFirstArchive)
{
    auto* page = static_cast<ResourceString*>(Get("page.HTM"));
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->GetText(), "<p>first</p>") << "the archive listed first wins";
    auto* talk = static_cast<ResourceString*>(Get("TALK.TLK"));
    ASSERT_NE(talk, nullptr) << ".tlk entries are read with the password";
    EXPECT_EQ(talk->GetText(), "说话");
    auto* ml = static_cast<ResourceCommFile*>(Get("gesture.ml"));
    ASSERT_NE(ml, nullptr);
    ASSERT_EQ(ml->GetSize(), 4u);
    EXPECT_EQ(std::memcmp(ml->GetData(), "\x01\x02\x00\x03", 4), 0);
    EXPECT_NE(Get("other.emo"), nullptr);

    EXPECT_EQ(Get("skip.htm"), nullptr) << "ui.zip is not indexed";
    EXPECT_EQ(Get("missing.txt"), nullptr);
    EXPECT_EQ(Get("model.fcl"), nullptr) << "the common loader serves no .fcl";
    EXPECT_EQ(Get("Items.dat"), nullptr);
    EXPECT_EQ(mgr->GetResourceCount(), 4u);
}

TEST_F(ResourceTest, LaterLoadersServeWhatTheCommonOneDoesNot)
{
    auto* fcl = new FclLoader;
    mgr->AddLoader(fcl);
    Resource* model = Get("model.fcl");
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(fcl->made, 1);
    EXPECT_EQ(static_cast<ResourceString*>(model)->GetText(), "FUNCTION_BLOCK");
    EXPECT_EQ(Get("missing.fcl"), nullptr);
    EXPECT_EQ(fcl->made, 2) << "made, then deleted: no archive holds it";
    EXPECT_EQ(mgr->GetResourceCount(), 1u);
}

TEST_F(ResourceTest, WrongPasswordFailsCleanly)
{
    f.data->SetArchivePassword("not.it.at.all");
    EXPECT_EQ(Get("Items.txt"), nullptr);
    EXPECT_EQ(mgr->GetResourceCount(), 0u);
    EXPECT_NE(Get("page.htm"), nullptr) << "entries without a password still load";
    f.data->SetArchivePassword(kPassword);
    EXPECT_NE(Get("Items.txt"), nullptr);
}

TEST_F(ResourceTest, LoadFileAndReadArchiveEntry)
{
    std::string archive = f.data->GetDataFolder() + "config.zip";
    Resource* a = mgr->LoadFile(archive.c_str(), "gesture.ml");
    Resource* b = mgr->LoadFile(archive.c_str(), "gesture.ml");
    held = {a, b};
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_NE(a, b);
    EXPECT_EQ(mgr->GetResourceCount(), 2u);
    EXPECT_EQ(mgr->LoadFile(archive.c_str(), "none.ml"), nullptr);

    int size = -1;
    unsigned char* zero = ReadArchiveEntry("config.zip", "zero.c", &size);
    ASSERT_NE(zero, nullptr);
    EXPECT_EQ(size, 0);
    delete[] zero;
    unsigned char* bytes = ReadArchiveEntry("npc.zip", "other.emo", &size);
    ASSERT_NE(bytes, nullptr);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(bytes), static_cast<size_t>(size)), "emo");
    delete[] bytes;
    EXPECT_EQ(ReadArchiveEntry("nothere.zip", "other.emo", &size), nullptr);
    EXPECT_EQ(size, 0);
    EXPECT_EQ(mgr->GetResourceCount(), 2u) << "ReadArchiveEntry leaves nothing listed";

    ResourceString into;
    EXPECT_TRUE(mgr->LoadInto("page.htm", &into));
    EXPECT_EQ(into.GetText(), "<p>first</p>");
    EXPECT_FALSE(mgr->LoadInto("missing.htm", &into));
}

TEST_F(ResourceTest, TablesFromTheArchive)
{
    CTableCSV table("config.zip", "Items.txt");
    ASSERT_EQ(table.GetRowCount(), 3u);
    EXPECT_EQ(table.GetName(), "Items.txt");
    std::string out[2];
    EXPECT_EQ(table.GetStrings(2, out, "name, id"), 2);
    EXPECT_EQ(out[0], "big, red");
    EXPECT_EQ(out[1], "2");
    EXPECT_EQ(table.GetInt(1, "id", -1), 1);
    EXPECT_EQ(mgr->GetResourceCount(), 0u) << "the text is released once the table is built";

    const char* error = nullptr;
    try {
        CTableCSV missing("config.zip", "missing.txt");
    } catch (const char* text) {
        error = text;
    }
    ASSERT_NE(error, nullptr);
    EXPECT_STREQ(error, "CTextRes无法构造");
    EXPECT_THROW(CTextRes("nothere.zip", "Items.txt"), const char*);

    CTextRes text("npc.zip", "other.emo");
    EXPECT_EQ(text.GetText(), "emo");
    EXPECT_EQ(mgr->GetResourceCount(), 1u);
}

namespace {

// The archive with the uncompressed size of its one entry rewritten in the local and the central
// header, which must agree for the entry to open.
std::string ClaimingSize(std::string zip, uint32_t size)
{
    const std::pair<std::string, size_t> fields[] = {{"PK\x03\x04", 22}, {"PK\x01\x02", 24}};
    for (const auto& [signature, offset] : fields) {
        size_t header = zip.find(signature);
        if (header == std::string::npos || header + offset + 4 > zip.size())
            return std::string();
        for (int k = 0; k < 4; ++k)
            zip[header + offset + size_t(k)] = char(size >> (8 * k));
    }
    return zip;
}

size_t PeakResidentKb()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return size_t(usage.ru_maxrss);
}

}  // namespace

TEST(ReadWholeEntry, TakesOnlyTheBytesTheEntryHoldsWhateverItsSizeClaims)
{
    TempFolder dir;
    std::string text;  // over 64 KB: read in growing steps
    for (int i = 0; text.size() < 200000; ++i)
        text += std::to_string(i) + ",";
    ASSERT_TRUE(ZipBuilder().Add("big.txt", text).Save(dir.Native("made.zip")));
    std::ifstream in(dir.Native("made.zip"), std::ios::binary);
    const std::string zip((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());

    struct Case {
        uint32_t claim;
        bool reads;
    };
    const Case cases[] = {
        {uint32_t(text.size()), true},
        {uint32_t(text.size()) + 1, false},  // one byte more than the data gives
        {512u << 20, false},                 // a tiny archive claiming half a gigabyte
    };
    for (const Case& c : cases) {
        const std::string patched = ClaimingSize(zip, c.claim);
        ASSERT_FALSE(patched.empty());
        dir.WriteFile("claims.zip", patched);
        std::vector<unsigned char> out(3, 'x');
        const size_t peakBefore = PeakResidentKb();
        EXPECT_EQ(ReadWholeEntry(dir.Path() + "claims.zip", "big.txt", nullptr, out), c.reads) << c.claim;
        if (c.reads)
            EXPECT_EQ(std::string(out.begin(), out.end()), text);
        else
            EXPECT_TRUE(out.empty()) << c.claim;
        EXPECT_LT(PeakResidentKb() - peakBefore, 64u * 1024) << "memory followed the claim of " << c.claim;
    }
}
