/*
 * Checks that the keeper copies one frame and ignores those after it. OnFormat has to come first,
 * because its sizes decide how much OnFrame copies. A frame that comes too early or without pixels
 * does not use up the single shot, so a later one is still kept.
 */
#include <vector>

#include "testing/gtest.h"
// Windows' min and max macros must come after the C++ headers.
#include "gfx/SlotDataSingleShot.h"

TEST(SlotDataSingleShot, KeepsTheFirstFrameOnly)
{
    SlotDataSingleShot keeper;
    EXPECT_FALSE(keeper.captured);
    SlotDataInspector& inspector = keeper;
    // 2 * 3 * 4 gives the 24 bytes of each frame below.
    inspector.OnFormat(0, 2, 3, 4, 0, 0);
    std::vector<uint8_t> first(24), second(24, 0xEE);
    for (size_t i = 0; i < first.size(); ++i)
        first[i] = static_cast<uint8_t>(i);
    inspector.OnFrame(0, first.data());
    inspector.OnFrame(1, second.data());
    ASSERT_TRUE(keeper.captured);
    EXPECT_EQ(keeper.pixels, first);
}

TEST(SlotDataSingleShot, NothingIsKeptBeforeTheFormat)
{
    SlotDataSingleShot keeper;
    std::vector<uint8_t> frame(8, 0x11);
    keeper.OnFrame(0, frame.data());  // sizes still 0
    EXPECT_FALSE(keeper.captured);
    EXPECT_TRUE(keeper.pixels.empty());
    keeper.OnFormat(0, 2, 2, 2, 0, 0);
    keeper.OnFrame(0, nullptr);  // no pixels
    EXPECT_FALSE(keeper.captured);
    keeper.OnFrame(1, frame.data());
    ASSERT_TRUE(keeper.captured);
    EXPECT_EQ(keeper.pixels, frame);
}

TEST(SlotDataSingleShot, NegativeSizesKeepNothing)
{
    SlotDataSingleShot keeper;
    keeper.OnFormat(0, -2, -2, 1, 0, 0);  // a product of 4 from nonsense sizes
    std::vector<uint8_t> frame(4);
    keeper.OnFrame(0, frame.data());
    EXPECT_FALSE(keeper.captured);
}
