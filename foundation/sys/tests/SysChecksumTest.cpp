/*
 * Checks Crc32 against the published check value and zlib's own result, and RandomInt against its
 * bound.
 */
#include <cstdlib>
#include <string>

#include "common/native/zlib.h"
#include "foundation/sys/SysChecksum.h"
#include "testing/gtest.h"

TEST(Crc32, CheckValueOfTheStandard)
{
    EXPECT_EQ(Crc32("123456789", 9), 0xCBF43926u);
    EXPECT_EQ(Crc32("", 0), 0u);
}

TEST(Crc32, MatchesZlibOnTexts)
{
    std::string bytes;
    // 7 is odd, so the low byte runs through all 256 values, zero and those above 0x7F included.
    for (int i = 0; i < 1000; ++i)
        bytes += static_cast<char>(i * 7 + 3);
    const std::string cases[] = {"a", "abc", "felbix", "宠物@im.felbix", bytes};
    for (const std::string& text : cases) {
        // The inner call with a null buffer returns zlib's starting value.
        uLong expected =
            crc32(crc32(0, nullptr, 0), reinterpret_cast<const Bytef*>(text.data()), static_cast<uInt>(text.size()));
        EXPECT_EQ(Crc32(text), static_cast<uint32_t>(expected)) << text.size();
    }
}

TEST(RandomInt, StaysBelowItsBound)
{
    std::srand(7);
    for (int i = 0; i < 1000; ++i) {
        int r = RandomInt(6);
        ASSERT_GE(r, 0);
        ASSERT_LT(r, 6);
    }
    EXPECT_EQ(RandomInt(1), 0);
    EXPECT_EQ(RandomInt(0), 0);  // no division fault
}
