// Pelto.dll: the exports around the player. The player reads the system's millisecond clock, or
// the clock that TestSetClock sets, which the tests of the library use to step time exactly.
#include <atomic>
#include <new>

#include "outside/pelto/Player.h"

#include <windows.h>

namespace {

std::atomic<bool> g_testClock{false};
std::atomic<uint64_t> g_testNow{0};
std::atomic<int> g_sound{0};

uint64_t Now()
{
    return g_testClock.load() ? g_testNow.load() : GetTickCount64();
}

// A movie's command goes to the player's window at once: its texts live only during the call.
void SendCommand(void* window, const char* command, const char* argument)
{
    SendMessageA(static_cast<HWND>(window), kMovieCommandMessage, reinterpret_cast<WPARAM>(command),
                 reinterpret_cast<LPARAM>(argument));
}

}  // namespace

extern "C" PeltoPlayer* WINAPI PeltoCreate()
{
    return new (std::nothrow) pelto::Player(&Now, &SendCommand);
}

extern "C" void WINAPI PeltoRelease(PeltoPlayer* player)
{
    if (player)
        player->Release();
}

// There is no sound to play: the choice is only kept.
extern "C" void WINAPI PeltoEnableSound(int on)
{
    g_sound.store(on != 0);
}

// From now on every player of the process reads ms as the time.
extern "C" void WINAPI PeltoTestSetClock(DWORD ms)
{
    g_testNow.store(ms);
    g_testClock.store(true);
}
