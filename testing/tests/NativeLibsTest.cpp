// zlib and minizip, as both builds link them through the project's wrapper headers.
#include "common/native/minizip.h"
#include "common/native/zlib.h"
#include "testing/gtest.h"

#include <cstdio>
#include <string>
#include <vector>

TEST(NativeLibs, ZlibChecksumAndRoundTrip)
{
    const char text[] = "123456789";
    // 0xCBF43926 is the standard CRC-32 check value for these nine digits; the length 9 leaves out
    // the terminating NUL.
    EXPECT_EQ(crc32(0, reinterpret_cast<const Bytef*>(text), 9), 0xCBF43926u);

    std::string input(5000, 'q');
    // compressBound gives the worst-case size for the buffer. compress then lowers packedSize to
    // the bytes it wrote, and uncompress is given that count, not the buffer's size.
    uLongf packedSize = compressBound(input.size());
    std::vector<Bytef> packed(packedSize);
    ASSERT_EQ(compress(packed.data(), &packedSize, reinterpret_cast<const Bytef*>(input.data()), input.size()), Z_OK);
    std::vector<Bytef> unpacked(input.size());
    uLongf unpackedSize = unpacked.size();
    ASSERT_EQ(uncompress(unpacked.data(), &unpackedSize, packed.data(), packedSize), Z_OK);
    EXPECT_EQ(std::string(unpacked.begin(), unpacked.end()), input);
}

TEST(NativeLibs, MinizipWritesAndReadsAnArchive)
{
    const std::string path = "native_libs_test.zip";
    const std::string body = "宠物 pet";
    // Creating afresh drops the entries of an archive left behind when an earlier run stopped at a
    // failed ASSERT.
    zipFile zf = zipOpen(path.c_str(), APPEND_STATUS_CREATE);
    ASSERT_NE(zf, nullptr);
    ASSERT_EQ(
        zipOpenNewFileInZip(zf, "a.txt", nullptr, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED, Z_DEFAULT_COMPRESSION),
        ZIP_OK);
    ASSERT_EQ(zipWriteInFileInZip(zf, body.data(), body.size()), ZIP_OK);
    // The entry is closed before the archive, because this flushes the deflated data and settles
    // the CRC and sizes that zipClose puts in the central directory.
    ASSERT_EQ(zipCloseFileInZip(zf), ZIP_OK);
    ASSERT_EQ(zipClose(zf, nullptr), ZIP_OK);

    unzFile uf = unzOpen(path.c_str());
    ASSERT_NE(uf, nullptr);
    EXPECT_EQ(unzLocateFile(uf, "b.txt", 0), UNZ_END_OF_LIST_OF_FILE);
    ASSERT_EQ(unzLocateFile(uf, "a.txt", 0), UNZ_OK);
    unz_file_info info;
    ASSERT_EQ(unzGetCurrentFileInfo(uf, &info, nullptr, 0, nullptr, 0, nullptr, 0), UNZ_OK);
    EXPECT_EQ(info.uncompressed_size, body.size());
    ASSERT_EQ(unzOpenCurrentFile(uf), UNZ_OK);
    char buf[64] = {};
    int n = unzReadCurrentFile(uf, buf, sizeof buf);
    // A negative n is an error code; taken as length 0 it fails the comparison instead of becoming
    // a huge size.
    EXPECT_EQ(std::string(buf, n > 0 ? n : 0), body);
    // With the whole entry read, this close also reports a CRC mismatch.
    EXPECT_EQ(unzCloseCurrentFile(uf), UNZ_OK);
    unzClose(uf);
    std::remove(path.c_str());
}
