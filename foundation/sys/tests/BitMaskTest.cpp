/*
 * Checks the bit layout, the limits and the storage size of a mask over an inclusive number range.
 * Number n has index n - low, and index 0 is the top bit of byte 0.
 */
#include "foundation/sys/BitMask.h"
#include "testing/gtest.h"

TEST(BitMask, FirstBitOfEachByteIsTheMostSignificant)
{
    fund::BitMask mask(10, 20);
    ASSERT_EQ(mask.bits.size(), 2u);
    mask.Set(10, true);
    EXPECT_EQ(mask.bits[0], 0x80);
    // 17 has index 7, the lowest bit of byte 0, so 0x80 becomes 0x81; 18 begins byte 1.
    mask.Set(17, true);
    EXPECT_EQ(mask.bits[0], 0x81);
    mask.Set(18, true);
    EXPECT_EQ(mask.bits[1], 0x80);
    mask.Set(20, true);
    EXPECT_EQ(mask.bits[1], 0xA0);
    EXPECT_TRUE(mask.Test(10));
    EXPECT_TRUE(mask.Test(17));
    EXPECT_FALSE(mask.Test(11));
    mask.Set(10, false);
    EXPECT_EQ(mask.bits[0], 0x01);
    EXPECT_FALSE(mask.Test(10));
}

TEST(BitMask, OutsideTheRangeNothingIsSetOrFound)
{
    fund::BitMask mask(10, 20);
    for (uint32_t n = 10; n <= 20; ++n)
        mask.Set(n, true);
    EXPECT_FALSE(mask.Test(9));
    EXPECT_FALSE(mask.Test(21));
    EXPECT_FALSE(mask.Test(0xFFFFFFFFu));
    mask.Set(9, true);
    mask.Set(21, true);
    mask.Set(24, true);  // would land in the unused tail of byte 1
    // Eleven numbers fill byte 0 and the top three bits of byte 1, hence 0xE0.
    EXPECT_EQ(mask.bits[0], 0xFF);
    EXPECT_EQ(mask.bits[1], 0xE0);
}

TEST(BitMask, RangeSizes)
{
    struct Case {
        uint32_t low, high;
        size_t bytes;
    };
    // The size is (high - low) / 8 + 1, so 0..32 takes 5 bytes. A reversed range has no storage,
    // and Set and Test must cope with that.
    const Case cases[] = {{0, 32, 5}, {0, 7, 1}, {0, 8, 2}, {5, 5, 1}, {20, 10, 0}};
    for (const Case& c : cases) {
        fund::BitMask mask(c.low, c.high);
        EXPECT_EQ(mask.bits.size(), c.bytes) << c.low << ".." << c.high;
        mask.Set(c.high, true);
        EXPECT_EQ(mask.Test(c.high), c.bytes > 0) << c.low << ".." << c.high;
    }
}
