/*
 * Pins down the behaviour of the archive classes and of ZipEntryStream, including their odd
 * corners: what a short read leaves behind, what a failed open returns, how names are matched. The
 * file-based tests work in a TempFolder of their own, so they share no state. Most write data
 * through one object and read it back through another, with WriteString and ReadString supplying
 * records whose exact byte counts the size checks rely on.
 */
#include <algorithm>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "foundation/data/ArchiveCRC32.h"
#include "foundation/data/ArchiveFile.h"
#include "foundation/data/ArchiveGZip.h"
#include "foundation/data/ArchiveMem.h"
#include "foundation/data/ArchiveZip.h"
#include "foundation/data/ZipEntryStream.h"
#include "testing/TempFolder.h"
#include "data/ZipBuilder.h"
#include "testing/gtest.h"

namespace {

// Built with an explicit length, so NUL bytes in the block are kept and compared.
std::string Bytes(const ArchiveMem& mem)
{
    return std::string(reinterpret_cast<const char*>(mem.Data()), mem.Length());
}

}  // namespace

TEST(ArchiveMem, GrowsInSteps)
{
    ArchiveMem mem;
    mem.Open(nullptr, false, 0);
    ASSERT_TRUE(mem.Write("x", 1));
    // One byte already takes a full step of 1024. The next write brings the length to 1025, one
    // past the step, so the capacity goes to 2048.
    EXPECT_EQ(mem.Capacity(), 1024u);
    std::string more(1024, 'y');
    ASSERT_TRUE(mem.Write(more.data(), 1024));
    EXPECT_EQ(mem.Capacity(), 2048u);
    EXPECT_EQ(mem.Length(), 1025u);
    EXPECT_EQ(Bytes(mem), "x" + more);
}

TEST(ArchiveMem, ShortReadCopiesTheRestAndFails)
{
    const char data[] = "0123456789";
    ArchiveMem mem;
    mem.Attach(data, 10);
    char out[10] = {};
    ASSERT_TRUE(mem.Read(out, 6));
    // Six bytes are gone, so four remain of the ten asked for. They are still copied out and the
    // position moves to the end, although the call reports failure.
    EXPECT_FALSE(mem.Read(out, 10));
    EXPECT_EQ(std::string(out, 4), "6789");
    EXPECT_EQ(mem.Position(), 10);
    EXPECT_FALSE(mem.Write("z", 1)) << "an attached block is read-only";
}

TEST(ArchiveString, FormAndEdgeCases)
{
    ArchiveMem mem;
    mem.Open(nullptr, false, 0);
    WriteString(mem, "");
    // A string is stored as a 4-byte length, low byte first, and then its text; an empty one is
    // the length alone.
    EXPECT_EQ(Bytes(mem), std::string(4, '\0'));

    struct Case {
        std::string stored;
        bool ok;
        std::string text;
    } cases[] = {
        {std::string("\x04\0\0\0ab\0c", 8), true, "ab"},  // a NUL cuts the text
        {std::string("\x03\0\0\0xyz", 7), true, "xyz"},
        {std::string(), false, "old"},             // at the end: no length
        {std::string("\x02\0", 2), false, "old"},  // length cut short
        {std::string("\0\0\0\0", 4), true, ""},
        {std::string("\x05\0\0\0abc", 7), false, "old"},  // text runs past the end
        {std::string("\xFF\xFF\xFF\x7F"
                     "abc",
                     7),
         false, "old"},  // absurd length, no allocation
    };
    // The text starts as "old" each time, which shows that a failed read leaves the caller's
    // string untouched. In the first case the length is 4, but the NUL after "ab" ends the result
    // at two characters.
    for (const Case& c : cases) {
        ArchiveMem in;
        in.Attach(c.stored.data(), static_cast<unsigned>(c.stored.size()));
        std::string text = "old";
        EXPECT_EQ(ReadString(in, text), c.ok) << c.stored.size();
        EXPECT_EQ(text, c.text);
    }
}

TEST(ArchiveCRC32, CheckValueFromFileAndWrites)
{
    TempFolder dir;
    dir.WriteFile("digits.bin", "123456789");
    ArchiveCRC32 file;
    EXPECT_TRUE(file.Open((dir.Path() + "digits.bin").c_str(), true, 0));
    // 0xCBF43926 is the well-known CRC-32 check value for the digits 1 to 9.
    EXPECT_EQ(file.GetCRC(), 0xCBF43926u);
    EXPECT_EQ(file.GetCRC(), 0xCBF43926u) << "complemented once";

    ArchiveCRC32 written;
    written.Open(nullptr, false, 0);
    // The same digits in two writes must give the same sum: the CRC carries over from one write to
    // the next.
    written.Write("1234", 4);
    written.Write("56789", 5);
    EXPECT_EQ(written.GetCRC(), 0xCBF43926u);

    ArchiveCRC32 missing;
    // A missing file does not make Open fail here. Callers get a CRC of 0, the same as for no
    // data.
    EXPECT_TRUE(missing.Open((dir.Path() + "none.bin").c_str(), true, 0));
    EXPECT_EQ(missing.GetCRC(), 0u);
}

TEST(ArchiveFile, ModesAndSeek)
{
    TempFolder dir;
    const std::string name = dir.Path() + "f.bin";
    ArchiveFile out;
    ASSERT_TRUE(out.Open(name.c_str(), false, 0));
    ASSERT_TRUE(out.Write("abcdef", 6));
    out.Seek(0, 0);  // no effect on a file created for writing
    // Size stays 0 for a file open for writing, even with six bytes written. The 8 seen on reading
    // below shows that the second write followed the first, so the Seek did nothing.
    EXPECT_EQ(out.Size(), 0);
    ASSERT_TRUE(out.Write("gh", 2));
    out.Close();

    ArchiveFile in;
    ASSERT_TRUE(in.Open(name.c_str(), true, 0));
    EXPECT_EQ(in.Size(), 8);
    char buf[8];
    in.Seek(2, 0);
    in.Seek(5, 2);  // origin 2 is ignored
    // Reading starts at offset 2, where the first Seek put it, and gives "cde".
    ASSERT_TRUE(in.Read(buf, 3));
    EXPECT_EQ(std::string(buf, 3), "cde");
    // Origin 1 counts from the current position: 5 plus 1 is 6, which leaves "gh". ReadSome
    // returns those 2 bytes where Read would fail, and then 0 at the end.
    in.Seek(1, 1);
    EXPECT_EQ(in.ReadSome(buf, 8), 2);
    EXPECT_EQ(std::string(buf, 2), "gh");
    EXPECT_EQ(in.ReadSome(buf, 8), 0);
    EXPECT_FALSE(in.Read(buf, 1));
    in.Close();

    ArchiveFile append;
    // A third argument of 1 opens an existing file for writing without emptying it. The two bytes
    // replace "ab" and the other six stay.
    ASSERT_TRUE(append.Open(name.c_str(), false, 1));
    ASSERT_TRUE(append.Write("XY", 2));  // at the start of the file
    append.Close();
    ASSERT_TRUE(in.Open(name.c_str(), true, 0));
    ASSERT_TRUE(in.Read(buf, 8));
    EXPECT_EQ(std::string(buf, 8), "XYcdefgh");

    EXPECT_FALSE(in.Open((dir.Path() + "missing.bin").c_str(), true, 0));
    EXPECT_FALSE(in.Read(buf, 1));
    // This mode needs the file to exist; it does not create one.
    EXPECT_FALSE(append.Open((dir.Path() + "missing.bin").c_str(), false, 1));
}

TEST(ArchiveGZip, RoundTripAndShortRead)
{
    TempFolder dir;
    const std::string name = dir.Path() + "state.gz";
    ArchiveGZip out;
    ASSERT_TRUE(out.Open(name.c_str(), false, 0));
    // A write of no bytes counts as a failure, so callers must not take false here as a damaged
    // file.
    EXPECT_FALSE(out.Write("", 0));
    WriteString(out, "宠物 state");
    out.Close();

    ArchiveGZip in;
    ASSERT_TRUE(in.Open(name.c_str(), true, 0));
    std::string text;
    ASSERT_TRUE(ReadString(in, text));
    EXPECT_EQ(text, "宠物 state");
    char more[4];
    // The string took up the whole stream, length included, so not one of the four bytes is there.
    EXPECT_FALSE(in.Read(more, 4)) << "nothing left: a short read fails";
    EXPECT_FALSE(in.Open((dir.Path() + "none.gz").c_str(), true, 0));
    EXPECT_FALSE(in.Read(more, 1));
}

TEST(ArchiveZip, WritesAndReadsEntries)
{
    TempFolder dir;
    const std::string name = dir.Path() + "user.zip";
    ArchiveZip out;
    ASSERT_TRUE(out.Open(name.c_str(), false, 0));
    ASSERT_TRUE(out.NewEntry("Profile.dat"));
    WriteString(out, "first");
    // Starting another entry needs no call to end the one before.
    ASSERT_TRUE(out.NewEntry("second.dat"));
    WriteString(out, "second");
    ASSERT_TRUE(out.NewEntry("images/friendlist/game.png"));
    WriteString(out, "third");
    // Tell reports 0 on an archive being written, whatever has gone into the entry.
    EXPECT_EQ(out.Tell(), 0);
    ASSERT_TRUE(out.Close());

    ArchiveZip in;
    ASSERT_TRUE(in.Open(name.c_str(), true, 0));
    EXPECT_FALSE(in.OpenEntry("missing.dat", nullptr));
    ASSERT_TRUE(in.OpenEntry("PROFILE.DAT", "")) << "names compare without case; empty password";
    // Nine bytes: four for the length and five for "first". Tell reaches the same number once the
    // string is read.
    EXPECT_EQ(in.Size(), 9);
    std::string text;
    ASSERT_TRUE(ReadString(in, text));
    EXPECT_EQ(text, "first");
    EXPECT_EQ(in.Tell(), 9);

    std::vector<std::string> names;
    ZipEntryInfo info;
    for (bool more = in.FirstEntry(); more && in.GetEntryInfo(&info); more = in.NextEntry())
        names.push_back(info.name);
    // The walk gives names in the order they were added and with their own case, although lookups
    // ignore case.
    EXPECT_EQ(names, (std::vector<std::string>{"Profile.dat", "second.dat", "images/friendlist/game.png"}));

    // A name with Windows' separators finds the entry; a separator alone does not make one up.
    ASSERT_TRUE(in.OpenEntry("images\\friendlist\\game.png", nullptr));
    // Reading the text proves that the right entry was opened, not just that some entry was.
    ASSERT_TRUE(ReadString(in, text));
    EXPECT_EQ(text, "third");
    EXPECT_FALSE(in.OpenEntry("images\\friendlist\\job.png", nullptr));

    ASSERT_TRUE(in.OpenEntry("second.dat", nullptr));
    char buf[32];
    EXPECT_FALSE(in.Read(buf, 11)) << "the entry holds 10 bytes: a short read is a failure";
}

TEST(ArchiveZip, BadArchivesDoNotOpen)
{
    TempFolder dir;
    dir.WriteFile("text.zip", "this is not a zip archive at all");
    ASSERT_TRUE(ZipBuilder().Add("a.txt", std::string(5000, 'a')).Save(dir.Native("good.zip")));
    std::ifstream good(dir.Native("good.zip"), std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(good)), std::istreambuf_iterator<char>());
    // A zip's central directory lies at the end of the file, so the first half alone has none and
    // cannot be opened.
    dir.WriteFile("cut.zip", bytes.substr(0, bytes.size() / 2));

    ArchiveZip zip;
    EXPECT_FALSE(zip.Open((dir.Path() + "text.zip").c_str(), true, 0));
    EXPECT_FALSE(zip.Open((dir.Path() + "cut.zip").c_str(), true, 0));
    EXPECT_FALSE(zip.Open((dir.Path() + "none.zip").c_str(), true, 0));
    // After failed opens the object must still answer: calls return false and the size is 0.
    EXPECT_FALSE(zip.OpenEntry("a.txt", nullptr));
    char c;
    EXPECT_FALSE(zip.Read(&c, 1));
    EXPECT_EQ(zip.Size(), 0);
}

// The entry stream reads an entry whole, in any pieces, for stored and deflated entries, and
// never past the entry; entries it cannot read itself are not located.
TEST(ZipEntryStream, ReadsStoredAndDeflatedEntriesInAnyPieces)
{
    TempFolder dir;
    std::string data;
    // The pattern repeats every 253 bytes and moves up by one every 4096. A 16384-byte buffer
    // skipped or used twice would therefore show in the comparison. At 200000 bytes the stored
    // data span many such buffers.
    for (int i = 0; i < 200000; ++i)
        data += static_cast<char>(i * 7 % 253 + (i / 4096));
    // The leading entry keeps the entries under test away from the start of the archive, so a
    // wrong offset would be noticed.
    ASSERT_TRUE(ZipBuilder()
                    .Add("first.bin", "leading entry")
                    .Add("stored.bin", data, ZipBuilder::kStored)
                    .Add("dir/deflated.bin", data)
                    .Add("empty.bin", "")
                    .Add("locked.bin", data, ZipBuilder::kDeflated, "secret")
                    .Save(dir.Native("a.zip")));
    const std::string path = dir.Path() + "a.zip";
    // The second name differs from the stored one in case and separator, so Locate must match as
    // OpenEntry does.
    for (const char* name : {"stored.bin", "DIR\\Deflated.bin", "empty.bin"}) {
        const std::string expected = std::string(name) == "empty.bin" ? std::string() : data;
        ZipEntryData entry;
        ZipEntryInfo info;
        ASSERT_TRUE(ZipEntryStream::Locate(path, name, &entry, &info)) << name;
        EXPECT_EQ(expected.size(), entry.size) << name;
        ZipEntryStream stream;
        ASSERT_TRUE(stream.Open(entry)) << name;
        std::string got(expected.size(), '\0');
        // Pieces of every size from 1 up, across the read buffer's edges.
        size_t at = 0;
        for (size_t piece = 1; at < got.size(); ++piece) {
            // Pieces grow as 37, 74, 111 and so on, cut to what is left: the 104th would be 3848
            // bytes but just 1828 remain. For the empty entry the loop does not run.
            const size_t n = std::min(piece * 37, got.size() - at);
            ASSERT_TRUE(stream.Read(&got[at], n)) << name << " at " << at;
            at += n;
        }
        // Compared inside EXPECT_TRUE, so a failure does not print 200000 bytes twice.
        EXPECT_TRUE(got == expected) << name;
        EXPECT_EQ(expected.size(), stream.Produced()) << name;
        char c;
        // This failure also marks the stream as failed. The Open that follows, with no Close
        // between, has to clear that as well as return to the first byte.
        EXPECT_FALSE(stream.Read(&c, 1)) << name << ": past the entry";
        // Opened again it starts over.
        ASSERT_TRUE(stream.Open(entry)) << name;
        std::string again(std::min<size_t>(expected.size(), 1000), '\0');
        // For the empty entry this asks for zero bytes, which succeeds because the buffer pointer
        // is not null.
        ASSERT_TRUE(stream.Read(&again[0], again.size())) << name;
        EXPECT_EQ(expected.substr(0, again.size()), again) << name;
    }
    ZipEntryData entry;
    // A null info is allowed, as here, when the caller needs just the entry's place.
    EXPECT_FALSE(ZipEntryStream::Locate(path, "missing.bin", &entry, nullptr));
    EXPECT_FALSE(ZipEntryStream::Locate(path, "locked.bin", &entry, nullptr)) << "encrypted";
    EXPECT_FALSE(ZipEntryStream::Locate(dir.Path() + "none.zip", "stored.bin", &entry, nullptr));
}
