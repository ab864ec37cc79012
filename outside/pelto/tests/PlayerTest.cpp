/*
 * Drives the player through its interface on a clock the tests set by hand, and reads the results
 * from the target's pixels, the frame index and the state counter. The movies are a few pixels in
 * size, so each expected buffer can be written out in full. The clock value and the list of sent
 * commands are shared by the whole file, so a test either sets them first or relies on differences
 * alone. The last test also uses the concrete class, to see the hovered and pressed areas and to
 * catch commands.
 */
#include "outside/pelto/Player.h"

#include <cstring>
#include <string>
#include <vector>

#include "outside/pelto/tests/PeltoFixtures.h"
#include "testing/gtest.h"

using namespace pelto_test;

namespace {

// Not reset between tests. That does no harm where a test just adds to it, because Load takes the
// current value as its start.
uint64_t g_now = 0;

uint64_t TestNow()
{
    return g_now;
}

// The commands the players of the tests sent, as "window command argument".
std::vector<std::string> g_commands;

// Joins the texts into a string of its own, since they live no longer than the call.
void RecordCommand(void* window, const char* command, const char* argument)
{
    g_commands.push_back(std::to_string(reinterpret_cast<uintptr_t>(window)) + " " + command + " " + argument);
}

// Packs a point as a mouse message carries it, x in the low word and y in the high one. The masks
// keep a negative x out of y's half: -3 is stored as 0xFFFD and read back as a signed word.
intptr_t At(int x, int y)
{
    return static_cast<intptr_t>((static_cast<uint32_t>(y & 0xFFFF) << 16) | static_cast<uint32_t>(x & 0xFFFF));
}

// A player on the test clock, released at the end of the scope.
class OwnedPlayer {
public:
    OwnedPlayer() : p_(new pelto::Player(&TestNow)) {}
    // The player's destructor is private, so Release is what frees it, also when a failed ASSERT
    // leaves the test early.
    ~OwnedPlayer() { p_->Release(); }
    // Hands out the interface, not the class, so these tests make the same virtual calls as the
    // program.
    PeltoPlayer* operator->() const { return p_; }
    PeltoPlayer* get() const { return p_; }

private:
    PeltoPlayer* p_;
};

bool LoadBytes(PeltoPlayer* player, const std::string& bytes)
{
    return player->Load(bytes.data(), static_cast<uint32_t>(bytes.size()));
}

// The target as a Windows bitmap has it: rows bottom-up, pixels as 32-bit words.
struct Target {
    // The default fill is a marker that no test movie draws, which makes untouched pixels easy to
    // tell.
    Target(int w, int h, uint32_t fill = 0xDEADBEEF) : width(w), height(h), pixels(size_t(w) * h, fill) {}
    // (x, y) with y counted from the top of the picture.
    uint32_t At(int x, int y) const { return pixels[size_t(height - 1 - y) * width + x]; }
    void* data() { return pixels.data(); }
    uint32_t bytes() const { return static_cast<uint32_t>(pixels.size() * 4); }
    int width;
    int height;
    std::vector<uint32_t> pixels;
};

// Channel 0 is blue, 1 green, 2 red and 3 alpha.
uint32_t Channel(uint32_t p, int i)
{
    return (p >> (8 * i)) & 0xFF;
}

// Three 1 x 1 frames, 100 ms each.
const uint32_t kFrameColours[3] = {0xFF102030, 0xFF405060, 0xFF708090};
// Each frame has its own colour, so the single target pixel tells which frame was drawn.
std::string ThreeFrames()
{
    return RawSequence(1, 1, 100, {{kFrameColours[0]}, {kFrameColours[1]}, {kFrameColours[2]}});
}

}  // namespace

// Callers reach these methods by their place in the virtual table, so moving, adding or removing a
// virtual method in the interface breaks them. The numbers missing below, 0, 3, 5 and 7, belong to
// the unused methods that hold the places open.
TEST(PeltoPlayer, SlotsStandWhereTheProgramCallsThem)
{
    // Under the Itanium C++ ABI a pointer to a virtual member holds 1 + the slot's byte offset.
    auto slot = [](auto member) {
        ptrdiff_t words[2];
        static_assert(sizeof(member) == sizeof(words), "a member pointer is two words");
        std::memcpy(words, &member, sizeof(words));
        // With 8-byte pointers the third method is held as 1 + 16 = 17, and (17 - 1) / 8 gives
        // slot 2.
        return static_cast<int>((words[0] - 1) / static_cast<ptrdiff_t>(sizeof(void*)));
    };
    EXPECT_EQ(slot(&PeltoPlayer::Release), 1);
    EXPECT_EQ(slot(&PeltoPlayer::SetTarget), 2);
    EXPECT_EQ(slot(&PeltoPlayer::Advance), 4);
    EXPECT_EQ(slot(&PeltoPlayer::Play), 6);
    EXPECT_EQ(slot(&PeltoPlayer::Load), 8);
    EXPECT_EQ(slot(&PeltoPlayer::GetInfo), 9);
    EXPECT_EQ(slot(&PeltoPlayer::GetState), 10);
    EXPECT_EQ(slot(&PeltoPlayer::MouseEvent), 11);
    EXPECT_EQ(slot(&PeltoPlayer::CurrentFrame), 12);
    EXPECT_EQ(slot(&PeltoPlayer::SetWindow), 13);
    EXPECT_EQ(slot(&PeltoPlayer::GetFrameSize), 14);
    static_assert(sizeof(PeltoInfo) == 16, "GetInfo fills 16 bytes");
}

TEST(PeltoPlayer, TwoFramesScaledToTheTargetPremultipliedBottomUp)
{
    OwnedPlayer player;
    ASSERT_TRUE(LoadBytes(player.get(), TwoFrameSequence()));
    Target t(4, 4);
    player->SetTarget(4, 4, 4, t.data());  // the 2D scene's call: no byte size
    // The corners are the source's corners; the picture's top row is the buffer's last.
    EXPECT_EQ(t.At(0, 0), kRed);
    EXPECT_EQ(t.At(3, 0), kGreen);
    EXPECT_EQ(t.At(0, 3), kBlue);
    EXPECT_EQ(t.At(3, 3), kHalfWhitePremultiplied);
    // With 4 pixels a row, index 0 starts the bottom row and index 12 the top one.
    EXPECT_EQ(t.pixels[0], kBlue);
    EXPECT_EQ(t.pixels[12], kRed);
    // Between red and green: mostly red, some green, opaque.
    const uint32_t between = t.At(1, 0);
    // Ranges rather than exact colours, so the test fixes the direction of the mixing and not its
    // precise weights.
    EXPECT_EQ(Channel(between, 3), 255u);
    EXPECT_GT(Channel(between, 2), 128u);
    EXPECT_GT(Channel(between, 1), 0u);
    EXPECT_LT(Channel(between, 1), 128u);
    for (uint32_t p : t.pixels) {
        ASSERT_NE(p, 0xDEADBEEFu) << "every pixel is drawn";
        for (int c = 0; c < 3; ++c)
            ASSERT_LE(Channel(p, c), Channel(p, 3)) << std::hex << p << ": colour above alpha";
    }

    // One frame time after the load. The second frame has a single colour, so scaling must leave
    // all 16 pixels exactly alike.
    g_now += 100;
    EXPECT_TRUE(player->Advance());
    EXPECT_EQ(player->CurrentFrame(), 1);
    EXPECT_EQ(t.pixels, std::vector<uint32_t>(16, kHalfBrownPremultiplied));
}

TEST(PeltoPlayer, ATargetOfTheMovieSizeGetsTheFrameAsItIs)
{
    OwnedPlayer player;
    ASSERT_TRUE(LoadBytes(player.get(), TwoFrameSequence()));
    Target t(2, 2);
    player->SetTarget(2, 2, 32, t.data(), t.bytes());  // the windows' call: bits per pixel, byte size
    // At equal size no neighbours are mixed: the rows are turned over and the values stay exact.
    EXPECT_EQ(t.pixels, (std::vector<uint32_t>{kBlue, kHalfWhitePremultiplied, kRed, kGreen}));
}

TEST(PeltoPlayer, AdvanceStepsByTheTimeSinceTheLastCall)
{
    // A start away from 0 shows that time is counted from the load and not from the clock's own
    // zero.
    g_now = 5000;
    OwnedPlayer player;
    ASSERT_TRUE(LoadBytes(player.get(), ThreeFrames()));
    Target t(1, 1);
    player->SetTarget(1, 1, 4, t.data(), t.bytes());
    EXPECT_EQ(t.pixels[0], kFrameColours[0]);
    // The rows build on one another, as each step starts from the frame and the spare milliseconds
    // the one before left behind.
    const struct {
        uint64_t elapsed;
        bool changed;
        int frame;
    } steps[] = {
        {0, false, 0},   {99, false, 0},  // not yet a whole frame
        {1, true, 1},                     // 100 ms in all
        {250, true, 0},                   // two frames on, wrapping; 50 ms kept
        {50, true, 1},                    // the kept 50 ms count
        {300, false, 1},                  // a whole round comes back to the same frame
    };
    for (const auto& s : steps) {
        g_now += s.elapsed;
        EXPECT_EQ(player->Advance(), s.changed) << "after " << s.elapsed << " ms";
        EXPECT_EQ(player->CurrentFrame(), s.frame) << "after " << s.elapsed << " ms";
        // Checked also when Advance returns false: the target must go on showing the current
        // frame.
        EXPECT_EQ(t.pixels[0], kFrameColours[s.frame]) << "after " << s.elapsed << " ms";
    }
    // The step back counts as 0 ms, and the player takes the earlier reading as its new starting
    // point.
    g_now -= 1000;  // a clock that steps back moves nothing
    EXPECT_FALSE(player->Advance());
    EXPECT_EQ(player->CurrentFrame(), 1);
}

TEST(PeltoPlayer, PlayZeroHoldsTheFrameAndTheHeldTimeIsNotPlayed)
{
    g_now = 0;
    OwnedPlayer player;
    ASSERT_TRUE(LoadBytes(player.get(), ThreeFrames()));
    Target t(1, 1);
    player->SetTarget(1, 1, 4, t.data());
    // The 500 ms that pass now must not show up later. Play(1) reads the clock anew at 500, so the
    // 100 ms after it make exactly one step, where counting the hold would make six.
    player->Play(0);
    g_now += 500;
    EXPECT_FALSE(player->Advance());
    EXPECT_EQ(player->CurrentFrame(), 0);
    player->Play(1);
    g_now += 100;
    EXPECT_TRUE(player->Advance());
    EXPECT_EQ(player->CurrentFrame(), 1);
    EXPECT_EQ(t.pixels[0], kFrameColours[1]);
}

TEST(PeltoPlayer, WithoutATargetTimeStillMovesTheFrame)
{
    g_now = 0;
    OwnedPlayer player;
    ASSERT_TRUE(LoadBytes(player.get(), ThreeFrames()));
    // Two frame times pass with nowhere to draw. The index still moves to 2, and the result is
    // false because it reports a drawn change, not a moved index.
    g_now += 200;
    EXPECT_FALSE(player->Advance()) << "nothing drawn";
    EXPECT_EQ(player->CurrentFrame(), 2);
    Target t(1, 1);
    player->SetTarget(1, 1, 4, t.data());
    // SetTarget paints the current frame at once, without waiting for the next Advance.
    EXPECT_EQ(t.pixels[0], kFrameColours[2]);
}

TEST(PeltoPlayer, InfoAndFrameSize)
{
    OwnedPlayer player;
    // Filled with other values beforehand, so the zeros must have been written by a player without
    // a movie.
    PeltoInfo info{1, 2, 3, 4};
    player->GetInfo(&info);
    EXPECT_EQ(info.width, 0);
    EXPECT_EQ(info.height, 0);
    EXPECT_EQ(info.frameMs, 0);
    EXPECT_EQ(info.frameCount, 0);
    ASSERT_TRUE(LoadBytes(player.get(), RawSequence(3, 2, 40,
                                                    {std::vector<uint32_t>(6, kRed), std::vector<uint32_t>(6, kGreen),
                                                     std::vector<uint32_t>(6, kBlue)})));
    player->GetInfo(&info);
    EXPECT_EQ(info.width, 3);
    EXPECT_EQ(info.height, 2);
    EXPECT_EQ(info.frameMs, 40);
    EXPECT_EQ(info.frameCount, 3);
    int32_t w = 0, h = 0;
    player->GetFrameSize(&w, &h);
    EXPECT_EQ(w, 3);
    EXPECT_EQ(h, 2);
    // Null pointers are accepted and nothing is written through them.
    player->GetInfo(nullptr);
    player->GetFrameSize(nullptr, nullptr);
}

TEST(PeltoPlayer, APngStillIsOneFrame)
{
    OwnedPlayer player;
    ASSERT_TRUE(LoadBytes(player.get(), EncodePng(2, 1, {kGreen, kHalfWhite})));
    PeltoInfo info{};
    player->GetInfo(&info);
    EXPECT_EQ(info.width, 2);
    EXPECT_EQ(info.height, 1);
    EXPECT_EQ(info.frameMs, 0);
    EXPECT_EQ(info.frameCount, 1);
    Target t(2, 1);
    player->SetTarget(2, 1, 32, t.data(), t.bytes());
    EXPECT_EQ(t.pixels, (std::vector<uint32_t>{kGreen, kHalfWhitePremultiplied}));
    // However long it is shown, a single frame never steps.
    g_now += 10000;
    EXPECT_FALSE(player->Advance());
    EXPECT_EQ(player->CurrentFrame(), 0);
}

TEST(PeltoPlayer, RefusedTargetsAreNeverWritten)
{
    OwnedPlayer player;
    ASSERT_TRUE(LoadBytes(player.get(), TwoFrameSequence()));
    // The true buffer holds 2 x 2 pixels, 16 bytes. The absurd size passes no byte size, so it is
    // the limit on a side, 32768, that must refuse it.
    const struct {
        const char* what;
        int32_t width, height, pixelSize;
        bool pixels;
        uint32_t byteSize;
    } cases[] = {
        {"no buffer", 2, 2, 4, false, 0},          {"24-bit pixels", 2, 2, 3, true, 0},
        {"24 bits per pixel", 2, 2, 24, true, 0},  {"zero width", 0, 2, 4, true, 0},
        {"negative height", 2, -2, 4, true, 0},    {"buffer one byte short", 2, 2, 4, true, 15},
        {"absurd size", 40000, 40000, 4, true, 0},
    };
    for (const auto& c : cases) {
        Target t(2, 2);
        player->SetTarget(c.width, c.height, c.pixelSize, c.pixels ? t.data() : nullptr, c.byteSize);
        // Time for a whole frame passes, so the player would have something to draw. Both the
        // false result and the untouched marker show that it kept no target.
        g_now += 100;
        EXPECT_FALSE(player->Advance()) << c.what;
        EXPECT_EQ(t.pixels, std::vector<uint32_t>(4, 0xDEADBEEF)) << c.what;
    }
}

TEST(PeltoPlayer, AFailedLoadKeepsThePreviousMovie)
{
    OwnedPlayer player;
    ASSERT_TRUE(LoadBytes(player.get(), TwoFrameSequence()));
    // 30 bytes are the 20-byte head, the 5 bytes that open the first entry and 5 of its 16 pixel
    // bytes, so the head is good and the cut comes later.
    const std::string broken = TwoFrameSequence().substr(0, 30);
    EXPECT_FALSE(LoadBytes(player.get(), broken));
    EXPECT_FALSE(LoadBytes(player.get(), std::string("FWS\x0a", 4) + std::string(40, '\0')));
    EXPECT_FALSE(player->Load(nullptr, 10));
    // The bytes are there but the size is 0, which is refused just like a null pointer.
    EXPECT_FALSE(player->Load("PFSQ", 0));
    PeltoInfo info{};
    player->GetInfo(&info);
    EXPECT_EQ(info.frameCount, 2);
    EXPECT_EQ(info.width, 2);
}

TEST(PeltoPlayer, AnotherLoadStartsAtItsFirstFrameInTheSameTarget)
{
    g_now = 0;
    OwnedPlayer player;
    ASSERT_TRUE(LoadBytes(player.get(), ThreeFrames()));
    Target t(1, 1);
    player->SetTarget(1, 1, 4, t.data());
    g_now += 200;
    player->Advance();
    // The first movie stands at its last frame, an index the next movie of two frames does not
    // have, so the load must set it back.
    ASSERT_EQ(player->CurrentFrame(), 2);
    ASSERT_TRUE(LoadBytes(player.get(), RawSequence(1, 1, 100, {{kBlue}, {kGreen}})));
    EXPECT_EQ(player->CurrentFrame(), 0);
    // Drawn by the load itself, into the target given for the previous movie.
    EXPECT_EQ(t.pixels[0], kBlue);
    // The clock stood at 200 when the second movie was loaded, so 300 is its first full frame
    // time.
    g_now += 100;
    EXPECT_TRUE(player->Advance()) << "timed from the load";
    EXPECT_EQ(t.pixels[0], kGreen);
}

TEST(PeltoPlayer, StateChangesExactlyWhenThePictureDoes)
{
    g_now = 0;
    OwnedPlayer player;
    ASSERT_TRUE(LoadBytes(player.get(), ThreeFrames()));
    Target t(1, 1);
    player->SetTarget(1, 1, 4, t.data());
    player->SetWindow(reinterpret_cast<void*>(0x1234));
    const int32_t before = player->GetState();
    // With no area to hit, hovered and pressed both stay at -1, so nothing is redrawn and the
    // counter stands still.
    player->MouseEvent(0x201, 1, 0x00050005);  // a left press: the movie has no areas
    EXPECT_EQ(player->GetState(), before);
    g_now += 100;
    ASSERT_TRUE(player->Advance());
    EXPECT_NE(player->GetState(), before);
}

// A menu movie of 8 x 8 pixels with two areas ("left" at x 0-3, "right" at x 4-7 of the lower
// half), played into a target twice its size: a press released over the same area sends its label
// once; hover and press are drawn and change the state.
TEST(PeltoPlayer, AClickOnAnAreaSendsItsLabelToTheWindow)
{
    const std::string movie = RawSequence(8, 8, 100, {std::vector<uint32_t>(64, 0xFF404040)}) +
                              AreaBlock({{0, 4, 4, 4, "left"}, {4, 4, 4, 4, "right"}});
    // Made directly, since the shared wrapper passes no sink and hides the two area getters. It is
    // therefore released by hand at the end.
    pelto::Player* player = new pelto::Player(&TestNow, &RecordCommand);
    ASSERT_TRUE(LoadBytes(player, movie));
    Target t(16, 16);
    player->SetTarget(16, 16, 32, t.data(), t.bytes());
    player->SetWindow(reinterpret_cast<void*>(77));
    g_commands.clear();
    // Target pixel (11, 12) is movie pixel (5, 6), inside "right". That area spans 8 to 15 both
    // ways in the target, so the point also lies clear of its two-pixel frame and shows the tint
    // alone.
    const uint32_t plain = t.At(11, 12);

    // The steps share one player, and each starts from the hover and press the one before left. A
    // drag off an area keeps the press, so the release over "right" that follows sends nothing:
    // the press began on "left".
    const struct {
        uint32_t message;
        int x, y;
        int hovered, pressed;
        const char* sent;  // null: nothing
    } steps[] = {
        {0x200, 2, 1, -1, -1, nullptr},   // over no area
        {0x200, 3, 10, 0, -1, nullptr},   // over "left" (movie 1, 5)
        {0x201, 3, 10, 0, 0, nullptr},    // pressed there
        {0x200, 12, 12, 1, 0, nullptr},   // dragged onto "right"
        {0x202, 12, 12, 1, -1, nullptr},  // released elsewhere: nothing
        {0x201, 12, 12, 1, 1, nullptr},   // pressed on "right"
        {0x202, 15, 15, 1, -1, "77 fscommand right"},
        {0x2A3, 0, 0, -1, -1, nullptr},   // the mouse left the window
        {0x201, -3, 7, -1, -1, nullptr},  // outside the target
        {0x202, -3, 7, -1, -1, nullptr},
    };
    size_t sent = 0;
    for (const auto& step : steps) {
        const int32_t before = player->GetState();
        const int hoveredBefore = player->HoveredArea(), pressedBefore = player->PressedArea();
        player->MouseEvent(step.message, 0, At(step.x, step.y));
        EXPECT_EQ(player->HoveredArea(), step.hovered) << step.message << " at " << step.x << "," << step.y;
        EXPECT_EQ(player->PressedArea(), step.pressed) << step.message << " at " << step.x << "," << step.y;
        // The counter must move when hover or press changes and stay put otherwise; pressing
        // outside the target, for example, redraws nothing.
        const bool changed = step.hovered != hoveredBefore || step.pressed != pressedBefore;
        EXPECT_EQ(player->GetState() != before, changed) << "the state changes with the picture";
        if (step.sent) {
            // The expected count rises here alone, so a second send for one click, or one at a
            // later step, fails the comparison below.
            ASSERT_EQ(g_commands.size(), ++sent);
            EXPECT_EQ(g_commands.back(), step.sent);
        }
        EXPECT_EQ(g_commands.size(), sent);
        if (step.hovered == 1 && step.pressed == -1) {
            // The area's top left corner. Its bytes in memory are 30 C8 FF FF, blue first, which
            // read as this word.
            EXPECT_EQ(t.At(8, 8), 0xFFFFC830u) << "the hovered area's gold frame";
            EXPECT_GT(Channel(t.At(11, 12), 0), Channel(plain, 0)) << "and its lighter inside";
        }
        if (step.hovered == 1 && step.pressed == 1) {
            // The plain channel is 0x40, or 64: pressed it falls to 48, while under the hover it
            // rises to 111.
            EXPECT_LT(Channel(t.At(11, 12), 0), Channel(plain, 0)) << "a pressed area is darker";
        }
        if (step.hovered == -1) {
            // Leaving the area repaints the whole frame, so the old tint must be gone without a
            // trace.
            EXPECT_EQ(t.At(11, 12), plain) << "no hover, the frame as it is";
        }
    }
    player->Release();
}
