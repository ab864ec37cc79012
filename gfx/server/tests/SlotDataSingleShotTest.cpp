/*
 * Checks which frame the keeper stores: OnFrameInfo must give the sizes first, then the first
 * OnFrameData with pixels is copied and later frames are ignored.
 */
#include <vector>

#include "testing/gtest.h"
// Windows' min and max macros must come after the C++ headers.
#include "gfx/server/SlotDataSingleShot.h"

TEST(SlotDataSingleShot, KeepsTheFirstFrameOnly)
{
    GfxServer::SlotDataSingleShot keeper;
    EXPECT_FALSE(keeper.captured);
    GfxServer::SlotDataInspector& inspector = keeper;
    inspector.OnFrameInfo("", 2, 3, 4, true, false);
    // 2 × 3 × 4 gives the 24 bytes of a frame.
    std::vector<uint8_t> first(24), second(24, 0xEE);
    for (size_t i = 0; i < first.size(); ++i)
        first[i] = static_cast<uint8_t>(i);
    inspector.OnFrameData(0, first.data());
    inspector.OnFrameData(1, second.data());
    ASSERT_TRUE(keeper.captured);
    EXPECT_EQ(keeper.pixels, first);
}

TEST(SlotDataSingleShot, NothingIsKeptBeforeTheFormat)
{
    GfxServer::SlotDataSingleShot keeper;
    std::vector<uint8_t> frame(8, 0x11);
    keeper.OnFrameData(0, frame.data());  // sizes still 0
    EXPECT_FALSE(keeper.captured);
    EXPECT_TRUE(keeper.pixels.empty());
    keeper.OnFrameInfo("", 2, 2, 2, true, false);
    // A null frame does not use up the single shot, so the next frame is still kept.
    keeper.OnFrameData(0, nullptr);  // no pixels
    EXPECT_FALSE(keeper.captured);
    keeper.OnFrameData(1, frame.data());
    ASSERT_TRUE(keeper.captured);
    EXPECT_EQ(keeper.pixels, frame);
}

TEST(SlotDataSingleShot, NegativeSizesKeepNothing)
{
    GfxServer::SlotDataSingleShot keeper;
    // The product is positive, so checking it alone would let these sizes through; each size has
    // to be looked at.
    keeper.OnFrameInfo("", -2, -2, 1, true, false);  // a product of 4 from nonsense sizes
    std::vector<uint8_t> frame(4);
    keeper.OnFrameData(0, frame.data());
    EXPECT_FALSE(keeper.captured);
}
