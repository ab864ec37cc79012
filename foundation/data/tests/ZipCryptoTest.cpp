/*
 * Checks password-protected zip entries at three levels: the byte cipher alone, whole archives
 * written by ZipBuilder and read through ArchiveZip, and ZipCryptEntry fed by a lambda. ReadEntry
 * is the common path for archives: open the file, open the entry with its password, size the
 * buffer, read it in one go. The failure cases separate a password refused on opening from damaged
 * or missing data, which shows up only on reading.
 */
#include <algorithm>
#include <cstring>
#include <fstream>
#include <string>

#include "foundation/data/ArchiveZip.h"
#include "foundation/data/ZipCrypto.h"
#include "testing/TempFolder.h"
#include "data/ZipBuilder.h"
#include "testing/gtest.h"

namespace {

// The seed is fixed and unsigned arithmetic wraps, so each run gets the same bytes and a failure
// can be repeated.
std::string Sample(size_t n)
{
    std::string s;
    unsigned x = 12345;
    for (size_t i = 0; i < n; ++i) {
        x = x * 1103515245u + 12345u;
        // Half text, half noise: compresses somewhat, spans several raw reads.
        s += (i % 2) ? static_cast<char>('a' + (x >> 16) % 26) : static_cast<char>(x >> 24);
    }
    return s;
}

// False covers a failed archive, entry or read alike. The buffer gets its full size before the
// read, and an entry of size 0 still goes through Read, which has to accept a zero count.
bool ReadEntry(const std::string& archive, const char* entry, const char* password, std::string& out)
{
    ArchiveZip zip;
    if (!zip.Open(archive.c_str(), true, 0) || !zip.OpenEntry(entry, password))
        return false;
    out.assign(static_cast<size_t>(zip.Size()), '\0');
    return zip.Read(&out[0], zip.Size());
}

}  // namespace

TEST(ZipCipher, EncryptThenDecryptGivesTheBytesBack)
{
    // The cipher's keys move on with each byte, so each direction needs its own object. Both start
    // from the same password and handle the same bytes in the same order, which keeps them in
    // step.
    ZipCipher enc("secret");
    ZipCipher dec("secret");
    std::string text = "The quick brown fox";
    for (char& c : text)
        c = static_cast<char>(dec.Decrypt(enc.Encrypt(static_cast<uint8_t>(c))));
    EXPECT_EQ(text, "The quick brown fox");
}

TEST(ZipCrypto, ReadsEntriesThatMinizipEncrypted)
{
    TempFolder dir;
    const std::string big = Sample(100000);
    ASSERT_TRUE(ZipBuilder()
                    .Add("deflated.txt", big, ZipBuilder::kDeflated, "tavrix.org")
                    .Add("stored.tlk", "讲话 talk", ZipBuilder::kStored, "tavrix.org")
                    .Add("empty.txt", "", ZipBuilder::kDeflated, "tavrix.org")
                    .Add("plain.htm", "<p>hi</p>")
                    .Save(dir.Native("pw.zip")));
    const std::string archive = dir.Path() + "pw.zip";
    std::string out;
    ASSERT_TRUE(ReadEntry(archive, "deflated.txt", "tavrix.org", out));
    EXPECT_EQ(out, big);
    ASSERT_TRUE(ReadEntry(archive, "STORED.TLK", "tavrix.org", out));
    EXPECT_EQ(out, "讲话 talk");
    ASSERT_TRUE(ReadEntry(archive, "empty.txt", "tavrix.org", out));
    EXPECT_EQ(out, "");
    ASSERT_TRUE(ReadEntry(archive, "plain.htm", "tavrix.org", out)) << "a password on a plain entry is not needed";
    EXPECT_EQ(out, "<p>hi</p>");

    ArchiveZip zip;
    ASSERT_TRUE(zip.Open(archive.c_str(), true, 0));
    EXPECT_FALSE(zip.OpenEntry("deflated.txt", "wrong")) << "check byte";
    EXPECT_FALSE(zip.OpenEntry("deflated.txt", nullptr)) << "encrypted, no password";
    EXPECT_FALSE(zip.OpenEntry("deflated.txt", ""));
    char c;
    // The three refused opens must leave no entry behind that could still be read.
    EXPECT_FALSE(zip.Read(&c, 1));
}

TEST(ZipCrypto, CorruptEncryptedDataFailsTheRead)
{
    TempFolder dir;
    // The entry is stored, not deflated, so one changed byte in the file changes one byte of the
    // content and leaves the length alone.
    const std::string data(20000, 'q');
    ASSERT_TRUE(ZipBuilder().Add("a.txt", data, ZipBuilder::kStored, "pw").Save(dir.Native("c.zip")));
    // Opening for both input and output keeps the existing content, so the put below overwrites a
    // single byte at offset 5047.
    std::fstream file(dir.Native("c.zip"), std::ios::in | std::ios::out | std::ios::binary);
    // Local header (30 bytes + name) and the 12 cipher header bytes come first; flip a data byte.
    file.seekp(30 + 5 + 12 + 5000);
    file.put('\x55');
    // Closing writes the change out before ReadEntry opens the same file.
    file.close();
    std::string out;
    EXPECT_FALSE(ReadEntry(dir.Path() + "c.zip", "a.txt", "pw", out)) << "the CRC does not match";
}

TEST(ZipCryptEntry, TruncatedSourceFails)
{
    // A deflated entry whose raw bytes stop early: the decoder never reports success.
    std::string raw(12, '\0');
    ZipCipher cipher("k");
    // The last header byte is the one checked against the password, so it has to equal the 0xAB
    // handed to Begin.
    uint8_t header[12] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 0xAB};
    for (int i = 0; i < 12; ++i)
        raw[static_cast<size_t>(i)] = static_cast<char>(cipher.Encrypt(header[i]));
    size_t pos = 0;
    ZipCryptEntry entry;
    // Hands out what is left, down to 0 bytes at the end, and moves pos on so that successive
    // calls continue where the last one stopped.
    auto source = [&](void* buf, unsigned n) {
        unsigned give = static_cast<unsigned>(std::min<size_t>(n, raw.size() - pos));
        std::memcpy(buf, raw.data() + pos, give);
        pos += give;
        return static_cast<int>(give);
    };
    // Method 8 is deflate. The raw size claims 112 bytes while the source holds only the 12 of the
    // header, so Begin succeeds and the read below finds no data.
    ASSERT_EQ(entry.Begin("k", 8, 12 + 100, 0x12345678u, 0xAB, source), ZipCryptEntry::Status::kOk);
    char out[64];
    EXPECT_EQ(entry.Read(out, 64), -1);
}
