/*
 * Checks how ZipFileSystem maps entry names to archives and to positions inside them. Init scans a
 * folder and builds the index that FindArchive and FindEntry answer from, while FindEntryInArchive
 * also serves an archive that the index leaves out. A position is useful only together with its
 * archive: ArchiveZip opens the entry there without searching for the name. The helpers at the end
 * compare that route with the archive's own search, which serves as the reference.
 */
#include <string>

#include "foundation/data/ArchiveZip.h"

#include "foundation/data/ZipFileSystem.h"
#include "testing/TempFolder.h"
#include "data/ZipBuilder.h"
#include "testing/gtest.h"

TEST(ZipFileSystem, IndexesTheRightArchivesAndFindsByName)
{
    TempFolder dir;
    ASSERT_TRUE(ZipBuilder()
                    .Add("Items.txt", "id,name\n1,ball\n")
                    .Add("models/a.cfg", "cfg")
                    .AddFolder("models")
                    .Add("zero.txt", "")
                    .Add("../evil.txt", "x")
                    .Add("C:/evil.txt", "x")
                    .Save(dir.Native("CONFIG.ZIP")));
    // This archive and the next are valid and have the right extension, yet both are expected to
    // stay out of the index whatever the case of their names. The .bak file after them fails on
    // its ending.
    ASSERT_TRUE(ZipBuilder().Add("ui.htm", "ui").Save(dir.Native("UI.ZIP")));
    ASSERT_TRUE(ZipBuilder().Add("t.tlk", "t").Save(dir.Native("Tlk.Zip")));
    ASSERT_TRUE(ZipBuilder().Add("bak.txt", "b").Save(dir.Native("config.zip.bak")));
    dir.WriteFile("broken.zip", "not a zip");
    ASSERT_TRUE(ZipBuilder().Add("npc.txt", "n").Save(dir.Native("npc.zip")));

    ZipFileSystem index;
    std::string folder = dir.Path();
    folder.pop_back();  // given without its trailing separator
    index.Init(folder, ".zip");
    EXPECT_EQ(index.GetDataFolder(), dir.Path());

    EXPECT_EQ(index.FindArchive("items.TXT"), dir.Path() + "CONFIG.ZIP");
    // The name has to match whole, extension included; only its case is free. Further down,
    // "a.cfg" without its folder is not found for the same reason.
    EXPECT_EQ(index.FindArchive("Items"), "");
    EXPECT_EQ(index.FindArchive("models/a.cfg"), dir.Path() + "CONFIG.ZIP");
    EXPECT_EQ(index.FindArchive("a.cfg"), "");
    EXPECT_EQ(index.FindArchive("models/"), "") << "folder entries are not indexed";
    EXPECT_EQ(index.FindArchive("zero.txt"), "") << "empty entries are not indexed";
    EXPECT_EQ(index.FindArchive("../evil.txt"), "") << "unsafe names are refused";
    EXPECT_EQ(index.FindArchive("C:/evil.txt"), "");
    EXPECT_EQ(index.FindArchive("ui.htm"), "");
    EXPECT_EQ(index.FindArchive("t.tlk"), "");
    EXPECT_EQ(index.FindArchive("bak.txt"), "");
    EXPECT_EQ(index.FindArchive("npc.txt"), dir.Path() + "npc.zip") << "a broken archive does not stop the scan";
    // CONFIG.ZIP and npc.zip remain. The broken file takes up no place in the index.
    EXPECT_EQ(index.GetIndex().size(), 2u);

    // Entries open at the directory position the index noted, without a search.
    ZipEntryPos pos;
    ASSERT_TRUE(index.FindEntry(dir.Path() + "CONFIG.ZIP", "ITEMS.txt", pos));
    // The lookup is limited to the archive named, even though another indexed archive holds
    // Items.txt.
    EXPECT_FALSE(index.FindEntry(dir.Path() + "npc.zip", "Items.txt", pos));
    // Asked again after the failed lookup, so that pos belongs to models/a.cfg when the entry is
    // opened with it.
    ASSERT_TRUE(index.FindEntry(dir.Path() + "CONFIG.ZIP", "models/a.cfg", pos));
    ArchiveZip zip;
    ASSERT_TRUE(zip.Open((dir.Path() + "CONFIG.ZIP").c_str(), true, 0));
    ASSERT_TRUE(zip.OpenEntryAt(pos, nullptr));
    char cfg[3];
    ASSERT_TRUE(zip.Read(cfg, 3));
    EXPECT_EQ(std::string(cfg, 3), "cfg");

    // Clearing drops the folder as well as the entries.
    index.Clear();
    EXPECT_EQ(index.FindArchive("npc.txt"), "");
    EXPECT_EQ(index.GetDataFolder(), "");
}

// Both archives stay in the index although their entries differ only in case. The expected winner
// is taken from the first index element, so the test does not depend on the order in which the
// system lists the files.
TEST(ZipFileSystem, FirstArchiveOfTheListingWins)
{
    TempFolder dir;
    ASSERT_TRUE(ZipBuilder().Add("same.txt", "one").Save(dir.Native("a.zip")));
    ASSERT_TRUE(ZipBuilder().Add("SAME.txt", "two").Save(dir.Native("b.zip")));
    ZipFileSystem index;
    index.Init(dir.Path(), ".zip");
    ASSERT_EQ(index.GetIndex().size(), 2u);
    EXPECT_EQ(index.FindArchive("same.txt"), dir.Path() + index.GetIndex()[0].fileName);
}

// Two dots are refused only as a whole path component, between separators of either kind, so
// "a..b.txt" passes while "a\..\b" does not. A leading separator, a drive prefix and an empty name
// are refused too.
TEST(ZipFileSystem, SafeEntryNames)
{
    struct Case {
        const char* name;
        bool safe;
    } cases[] = {
        {"a.txt", true},       {"models/a.cfg", true}, {"a..b.txt", true},  {"..", false},
        {"../a", false},       {"a/../../b", false},   {"a\\..\\b", false}, {"/etc/passwd", false},
        {"\\root.txt", false}, {"C:evil", false},      {"", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ZipFileSystem::IsSafeEntryName(c.name), c.safe) << c.name;
}

namespace {

// The bytes of the entry at a position of the archive; "<none>" when it does not open.
std::string EntryAt(const std::string& archive, const ZipEntryPos& pos)
{
    ArchiveZip zip;
    if (!zip.Open(archive.c_str(), true, 0) || !zip.OpenEntryAt(pos, nullptr))
        return "<none>";
    std::string bytes(static_cast<size_t>(zip.Size()), '\0');
    return bytes.empty() || zip.Read(&bytes[0], static_cast<int>(bytes.size())) ? bytes : "<none>";
}

// The bytes the archive's own search finds under that name; "<none>" when it finds nothing.
std::string EntrySearched(const std::string& archive, const std::string& name)
{
    ArchiveZip zip;
    if (!zip.Open(archive.c_str(), true, 0) || !zip.OpenEntry(name.c_str(), nullptr))
        return "<none>";
    std::string bytes(static_cast<size_t>(zip.Size()), '\0');
    return bytes.empty() || zip.Read(&bytes[0], static_cast<int>(bytes.size())) ? bytes : "<none>";
}

// Both steps have to work: the lookup must find a position, and that position must open in the
// same archive.
std::string Found(const ZipFileSystem& index, const std::string& archive, const std::string& name)
{
    ZipEntryPos pos;
    return index.FindEntryInArchive(archive, name, pos) ? EntryAt(archive, pos) : "<none>";
}

}  // namespace

TEST(ZipFileSystem, EntriesOfArchivesOutsideTheIndexAreFoundAsTheSearchFindsThem)
{
    TempFolder dir;
    const std::string ui = dir.Path() + "ui.zip";
    // Includes two names that differ only in case, to see which one wins, and a name of 300
    // characters, to see that long names are not cut.
    ASSERT_TRUE(ZipBuilder()
                    .Add("buy.htm", "page")
                    .Add("skin/bg.png", "bg")
                    .Add("Same.txt", "one")
                    .Add("SAME.TXT", "two")
                    .Add(std::string(300, 'n'), "long")
                    .Save(dir.Native("ui.zip")));
    ZipFileSystem index;
    index.Init(dir.Path(), ".zip");
    ASSERT_EQ(index.FindArchive("buy.htm"), "") << "ui.zip stays out of the index";

    // Mixes case, both separators, a bare file name, a folder, absent names and the empty name.
    // The results are compared with the archive's own search, so no expected text is listed here.
    const std::string names[] = {"buy.htm",
                                 "BUY.HTM",
                                 "skin/bg.png",
                                 "skin\\bg.png",
                                 "Skin\\BG.png",
                                 "same.txt",
                                 "bg.png",
                                 "skin\\",
                                 "nothere.png",
                                 "skin\\nothere.png",
                                 "",
                                 std::string(300, 'n')};
    for (const std::string& name : names) {
        // Twice: the first look reads the directory, the second uses what it learnt.
        EXPECT_EQ(Found(index, ui, name), EntrySearched(ui, name)) << name;
        EXPECT_EQ(Found(index, ui, name), EntrySearched(ui, name)) << name;
    }
    // The loop would also pass if both routes found nothing, so these checks pin the actual
    // content.
    EXPECT_EQ(Found(index, ui, "skin\\bg.png"), "bg");
    EXPECT_EQ(Found(index, ui, "same.txt"), "one") << "the first of two names that differ in case";
    EXPECT_EQ(Found(index, dir.Path() + "nothere.zip", "buy.htm"), "<none>");

    // The archive replaced (the updater writes a new one): the new directory is read.
    ASSERT_TRUE(ZipBuilder().Add("new.htm", "fresh").Add("buy.htm", "new page").Save(dir.Native("ui.zip")));
    // This name was in the old archive too, with the content "page". A directory remembered from
    // before the replacement would give a wrong position here, and would still list skin/bg.png
    // below.
    EXPECT_EQ(Found(index, ui, "buy.htm"), "new page");
    EXPECT_EQ(Found(index, ui, "skin/bg.png"), "<none>");
}
