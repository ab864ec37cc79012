// Pelto.dll bound at run time, as the program binds it: by name through the library cache and by
// ordinals 1 and 2.
#include <string>
#include <vector>

#include "outside/pelto/PeltoPlayer.h"
#include "outside/pelto/tests/PeltoFixtures.h"
#include "testing/gtest.h"

#include <windows.h>

using namespace pelto_test;

namespace {

typedef void(WINAPI* SetClockFn)(DWORD ms);

// Loaded on first use and kept in a static for all tests here. A failed load is kept as null too,
// which is why each test asserts on it first.
HMODULE Library()
{
    static HMODULE module = LoadLibraryA("Pelto");  // the name the program loads
    return module;
}

// Gives null when the library has no such export; the caller must name the type that matches the
// export, as the cast checks nothing.
template <class Fn>
Fn Bind(LPCSTR name)
{
    return reinterpret_cast<Fn>(reinterpret_cast<void*>(GetProcAddress(Library(), name)));
}

// GetProcAddress takes an ordinal in place of a name when the pointer's value is a small number,
// so this pointer must never be read as text.
LPCSTR Ordinal(int i)
{
    return reinterpret_cast<LPCSTR>(static_cast<ULONG_PTR>(i));
}

}  // namespace

TEST(PeltoLibrary, LoadsByNameAndBindsEveryExport)
{
    ASSERT_NE(Library(), nullptr) << "LoadLibraryA(\"Pelto\") failed: " << GetLastError();
    EXPECT_EQ(LoadLibraryA("Pelto.dll"), Library());
    // Gives back the reference the second LoadLibraryA call took; the one held by Library() keeps
    // the module loaded for the tests that follow.
    FreeLibrary(Library());
    EXPECT_NE(Bind<PeltoCreateFn>("Create"), nullptr);
    EXPECT_NE(Bind<PeltoEnableSoundFn>("EnableSound"), nullptr);
    EXPECT_NE(Bind<PeltoCreateFn>(Ordinal(1)), nullptr);
    EXPECT_NE(Bind<PeltoReleaseFn>(Ordinal(2)), nullptr);
    EXPECT_NE(Bind<SetClockFn>("TestSetClock"), nullptr);
}

TEST(PeltoLibrary, OrdinalPlayersPlayOnTheTestClock)
{
    ASSERT_NE(Library(), nullptr);
    auto create = Bind<PeltoCreateFn>(Ordinal(1));
    auto release = Bind<PeltoReleaseFn>(Ordinal(2));
    auto setClock = Bind<SetClockFn>("TestSetClock");
    ASSERT_TRUE(create && release && setClock);
    // Set before the movie is loaded, so its first frame is timed from 1000.
    setClock(1000);
    PeltoPlayer* player = create();
    ASSERT_NE(player, nullptr);
    const std::string movie = TwoFrameSequence();
    ASSERT_TRUE(player->Load(movie.data(), static_cast<uint32_t>(movie.size())));
    PeltoInfo info{};
    player->GetInfo(&info);
    EXPECT_EQ(info.width, 2);
    EXPECT_EQ(info.height, 2);
    EXPECT_EQ(info.frameMs, 100);
    EXPECT_EQ(info.frameCount, 2);
    std::vector<uint32_t> pixels(4, 0);
    player->SetTarget(2, 2, 32, pixels.data(), 16);
    // The buffer starts with the bottom row, so blue and half white come before red and green.
    EXPECT_EQ(pixels, (std::vector<uint32_t>{kBlue, kHalfWhitePremultiplied, kRed, kGreen}));
    // 99 ms is one short of a frame; the next call adds 1 ms to what was kept and reaches 100.
    setClock(1099);
    EXPECT_FALSE(player->Advance());
    setClock(1100);
    EXPECT_TRUE(player->Advance());
    EXPECT_EQ(player->CurrentFrame(), 1);
    EXPECT_EQ(pixels, std::vector<uint32_t>(4, kHalfBrownPremultiplied));
    release(player);
    release(nullptr);  // nothing to free
}

TEST(PeltoLibrary, NamedCreateAndSound)
{
    ASSERT_NE(Library(), nullptr);
    auto create = Bind<PeltoCreateFn>("Create");
    auto sound = Bind<PeltoEnableSoundFn>("EnableSound");
    ASSERT_TRUE(create && sound);
    sound(1);
    sound(0);
    PeltoPlayer* player = create();
    ASSERT_NE(player, nullptr);
    const std::string still = EncodePng(1, 1, {kHalfWhite});
    ASSERT_TRUE(player->Load(still.data(), static_cast<uint32_t>(still.size())));
    int32_t w = 0, h = 0;
    player->GetFrameSize(&w, &h);
    EXPECT_EQ(w, 1);
    EXPECT_EQ(h, 1);
    uint32_t pixel = 0;
    // No byte size is passed here, as a caller may leave it out; the buffer must then really hold
    // width x height pixels.
    player->SetTarget(1, 1, 4, &pixel);
    EXPECT_EQ(pixel, kHalfWhitePremultiplied);
    // Ends through the player's own method, where the test above used the release function bound
    // by ordinal.
    player->Release();
}
