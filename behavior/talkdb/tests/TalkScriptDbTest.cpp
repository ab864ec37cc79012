/*
 * Checks how an index image becomes entries, how names are looked up and what survives a damaged
 * image. Images are written by TlkImgWriter, or patched together from its bytes, loaded, and
 * compared through a one-line listing of the database. Further tests cover cutting script texts by
 * their ranges, copying file entries and rebuilding from an archive.
 */
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "behavior/talkdb/TalkScriptDb.h"
#include "data/TlkImgWriter.h"
#include "data/ZipBuilder.h"
#include "foundation/data/tests/DataMgrFixture.h"
#include "testing/gtest.h"

namespace {

// The pointer refers into `image`, so the string must be a named object that lives through the
// Load call.
const unsigned char* Bytes(const std::string& image)
{
    return reinterpret_cast<const unsigned char*>(image.data());
}

TlkFileSpec File(const std::string& name, const std::string& condition, std::vector<TlkScriptSpec> scripts)
{
    TlkFileSpec file{name, condition, std::move(scripts)};
    TlkImgWriter::TalkText(file);
    return file;
}

// Names of the files in the database's order, each with its scripts in theirs.
std::string Listing(TalkScriptDb& db)
{
    // "g.tlk[1]: s=null@59+3#0;" reads as file g.tlk with condition 1, whose script s has
    // condition null, text at byte 59, 3 bytes long, and file index 0.
    std::string out;
    for (int i = 0; i < db.GetFileCount(); ++i) {
        TlkFileEntry* file = db.GetFile(i);
        out += file->name + "[" + file->condition + "]:";
        for (const TlkScriptEntry& s : file->scripts)
            out += " " + s.name + "=" + s.condition + "@" + std::to_string(s.offset) + "+" + std::to_string(s.length) +
                   "#" + std::to_string(s.fileIndex);
        out += ";";
    }
    return out;
}

}  // namespace

TEST(TalkScriptDb, ReadsFilesAndScriptsInImageOrder)
{
    TlkScriptSpec hello{"hello", "level > 1", "#say param=actor=1 param=text=hi\r\n"};
    TlkScriptSpec bye{"Bye", "null", "#say param=actor=1 param=text=bye\r\n"};
    const std::string image =
        TlkImgWriter().Add(File("Idle.TLK", "1", {hello, bye})).Add(File("empty.tlk", "", {})).Image();
    TalkScriptDb db;
    ASSERT_TRUE(db.Load(Bytes(image), image.size()));
    // The lengths 34 and 35 count the carriage return and line feed that end each text. File names
    // are lower-cased while "Bye" keeps its capital.
    EXPECT_EQ(Listing(db), "idle.tlk[1]: hello=level > 1@68+34#0 Bye=null@137+35#0;empty.tlk[]:;");

    EXPECT_EQ(db.FindFile("idle.tlk"), db.GetFile(0));
    EXPECT_EQ(db.FindFile("Idle.TLK"), nullptr) << "names are stored lower-cased, looked up exactly";
    EXPECT_EQ(db.FindFile("empty.tlk"), db.GetFile(1));
    EXPECT_EQ(db.FindFile("none.tlk"), nullptr);
    EXPECT_EQ(db.FindFile(nullptr), nullptr);
    EXPECT_EQ(db.GetFile(2), nullptr);
    EXPECT_EQ(db.GetFile(-1), nullptr);
    TlkFileEntry* idle = db.GetFile(0);
    EXPECT_EQ(idle->FindScript("Bye"), &idle->scripts[1]);
    EXPECT_EQ(idle->FindScript("bye"), nullptr) << "script names keep their case";
    EXPECT_EQ(idle->FindScript("hello"), &idle->scripts[0]);
}

TEST(TalkScriptDb, ScriptRangesCutTheTalkFile)
{
    // The first text holds a multi-byte character, so its range must count bytes; the second
    // consists of braces, which must come back as part of the script.
    TlkFileSpec file = File("a.tlk", "1", {{"one", "null", "#say param=text=一\r\n"}, {"two", "null", "{\r\n}\r\n"}});
    const std::string text = TlkImgWriter::TalkText(file);
    const std::string image = TlkImgWriter().Add(TlkImgWriter::IndexTalkText("a.tlk", text)).Image();
    TalkScriptDb db;
    ASSERT_TRUE(db.Load(Bytes(image), image.size()));
    std::string cut;
    ASSERT_TRUE(db.GetFile(0)->scripts[0].TextIn(text, cut));
    EXPECT_EQ(cut, "#say param=text=一\r\n");
    ASSERT_TRUE(db.GetFile(0)->scripts[1].TextIn(text, cut));
    EXPECT_EQ(cut, "{\r\n}\r\n");

    TlkScriptEntry beyond;
    // Two bytes remain from this offset and three are asked for, so the range fails by one byte.
    beyond.offset = static_cast<uint32_t>(text.size()) - 2;
    beyond.length = 3;
    EXPECT_FALSE(beyond.TextIn(text, cut));
    EXPECT_EQ(cut, "");
    // In 32 bits 0xFFFFFFF0 + 0x20 wraps to 0x10, which a check of the sum would take for a range
    // inside the text.
    beyond.offset = 0xFFFFFFF0u;
    beyond.length = 0x20;
    EXPECT_FALSE(beyond.TextIn(text, cut)) << "offset and length wrapping around";
}

TEST(TalkScriptDb, SameNamesFindTheFirstListed)
{
    // "B.tlk" becomes "b.tlk" on reading, so the image holds two files of one name as well as two
    // scripts "x". Sorting puts "a" first and must keep the "x" with condition "1" ahead of the
    // one with "3".
    const std::string image = TlkImgWriter()
                                  .Add(File("b.tlk", "1", {{"x", "1", ""}, {"a", "2", ""}, {"x", "3", ""}}))
                                  .Add(File("B.tlk", "2", {}))
                                  .Image();
    TalkScriptDb db;
    ASSERT_TRUE(db.Load(Bytes(image), image.size()));
    EXPECT_EQ(db.FindFile("b.tlk"), db.GetFile(0));
    EXPECT_EQ(db.GetFile(0)->FindScript("x")->condition, "1");
    EXPECT_EQ(db.GetFile(0)->FindScript("a")->condition, "2");
}

TEST(TalkScriptDb, FileEntriesCopyWithTheirOwnIndex)
{
    // "z" comes before "y" in the image but after it in the name index, so copying the index
    // without regard to positions would show.
    const std::string image = TlkImgWriter().Add(File("c.tlk", "1", {{"z", "1", ""}, {"y", "2", ""}})).Image();
    TalkScriptDb db;
    ASSERT_TRUE(db.Load(Bytes(image), image.size()));
    TlkFileEntry copy = *db.GetFile(0);
    ASSERT_NE(copy.FindScript("y"), nullptr);
    EXPECT_EQ(copy.FindScript("y"), &copy.scripts[1]);
    TlkFileEntry assigned;
    assigned = copy;
    EXPECT_EQ(assigned.FindScript("z"), &assigned.scripts[0]);
}

struct Damage {
    const char* what;
    std::string image;
    std::string kept;  // Listing of what is kept
};

void PrintTo(const Damage& d, std::ostream* os)
{
    *os << d.what;
}

class DamagedImages : public ::testing::TestWithParam<Damage> {};

TEST_P(DamagedImages, KeepOnlyCompleteFiles)
{
    const Damage& d = GetParam();
    // The reader gets exactly the image's bytes in a buffer of their own, so the address
    // sanitizer sees any read beyond them.
    std::vector<unsigned char> bytes(d.image.begin(), d.image.end());
    TalkScriptDb db;
    // An empty image is passed as a null pointer, which Load has to accept.
    EXPECT_FALSE(db.Load(bytes.empty() ? nullptr : bytes.data(), bytes.size()));
    EXPECT_EQ(Listing(db), d.kept);
}

std::string Good()
{
    return TlkImgWriter().Add(File("g.tlk", "1", {{"s", "null", "x\r\n"}})).Image();
}

// Puts a little-endian file count before `rest`: 2 becomes 02 00 00 00. The count need not match
// the records that follow.
std::string WithCount(uint32_t count, const std::string& rest)
{
    std::string out(4, '\0');
    for (int i = 0; i < 4; ++i)
        out[static_cast<size_t>(i)] = static_cast<char>((count >> (8 * i)) & 0xFF);
    return out + rest;
}

// Strings with zero bytes carry an explicit length, as a plain literal would end at the first
// zero. The length 0x8000 has all its bytes present, so only the length limit rejects it. Cutting
// 5 bytes from the good image leaves 3 of the script's 4 offset bytes. The 10 bytes of the last
// row cover name and condition, 7 + 3, and stop before the script count.
const Damage kDamages[] = {
    {"empty", "", ""},
    {"short count", std::string("\001\000", 2), ""},
    {"more files than data", WithCount(2, Good().substr(4)), "g.tlk[1]: s=null@59+3#0;"},
    {"huge file count", WithCount(0xFFFFFFFFu, ""), ""},
    {"name beyond the data", WithCount(1, std::string("\020\000abc", 5)), ""},
    {"name length 0x8000", WithCount(1, std::string("\000\200", 2) + std::string(0x8000, 'a')), ""},
    {"huge script count", WithCount(1, std::string("\001\000a\000\000\377\377\377\377", 9)), ""},
    {"script cut in its offset", Good().substr(0, Good().size() - 5), ""},
    {"good file, then a cut one", WithCount(2, Good().substr(4) + Good().substr(4, 10)), "g.tlk[1]: s=null@59+3#0;"},
};

INSTANTIATE_TEST_SUITE_P(Table, DamagedImages, ::testing::ValuesIn(kDamages));

TEST(TalkScriptDb, OnlyACountOfZeroIsAnEmptyDatabase)
{
    // Four zero bytes are a complete image, unlike no bytes at all, which the damage table expects
    // to fail.
    const std::string image = WithCount(0, "");
    TalkScriptDb db;
    ASSERT_TRUE(db.Load(Bytes(image), image.size()));
    EXPECT_EQ(db.GetFileCount(), 0);
    const std::string trailing = Good() + "junk";
    EXPECT_TRUE(db.Load(Bytes(trailing), trailing.size())) << "bytes after the last record are not looked at";
    EXPECT_EQ(db.GetFileCount(), 1);
}

TEST(TalkScriptDb, BuildDBReadsTheIndexOfTheDataArchives)
{
    DataMgrFixture f;
    const std::string image = TlkImgWriter().Add(File("idle.tlk", "1", {{"s", "null", "x\r\n"}})).Image();
    ASSERT_TRUE(ZipBuilder().Add("tlk.img", image).Save(f.Data("emofiles.zip")));
    f.Start();
    TalkScriptDb db;
    db.BuildDB();
    EXPECT_EQ(Listing(db), "idle.tlk[1]: s=null@59+3#0;");

    // Rebuilt without the archive: empty, and the program goes on.
    f.Stop();
    // The archive exists but has no "tlk.img", so BuildDB must clear the file it read before.
    ASSERT_TRUE(ZipBuilder().Add("other.img", "x").Save(f.Data("emofiles.zip")));
    f.Start();
    db.BuildDB();
    EXPECT_EQ(db.GetFileCount(), 0);
}
