// FELBIX.dll's exports. "Create" hands out a new renderer object and "Destroy" frees one; a pointer
// this library did not hand out, or one already freed, is ignored. "TestCallLog" is for tests: it
// copies the slot calls made on the renderer created last (kept after its "Destroy" until the next
// "Create") into the caller's buffer, NUL-terminated and cut to fit, and returns the full length;
// an empty text before the first "Create".
#include "outside/felbix3d/LoggedRenderer.h"

#include <windows.h>

#include <algorithm>
#include <cstring>
#include <mutex>
#include <set>
#include <string>

namespace {

std::mutex g_lock;
std::set<Renderer3D*> g_live;
LoggedRenderer* g_last = nullptr;
std::string g_lastCalls;

}  // namespace

extern "C" Renderer3D* WINAPI FelbixCreate()
{
    auto* renderer = new (std::nothrow) LoggedRenderer;
    if (renderer == nullptr)
        return nullptr;
    std::lock_guard<std::mutex> hold(g_lock);
    g_live.insert(renderer);
    g_last = renderer;
    g_lastCalls.clear();
    return renderer;
}

extern "C" void WINAPI FelbixDestroy(Renderer3D* renderer)
{
    std::lock_guard<std::mutex> hold(g_lock);
    auto found = g_live.find(renderer);
    if (found == g_live.end())
        return;
    auto* ours = static_cast<LoggedRenderer*>(renderer);
    if (ours == g_last) {
        g_lastCalls = ours->Calls();
        g_last = nullptr;
    }
    g_live.erase(found);
    delete ours;
}

extern "C" int WINAPI FelbixTestCallLog(char* buffer, int size)
{
    std::lock_guard<std::mutex> hold(g_lock);
    std::string calls = g_last != nullptr ? g_last->Calls() : g_lastCalls;
    if (buffer != nullptr && size > 0) {
        size_t copied = std::min(calls.size(), static_cast<size_t>(size) - 1);
        std::memcpy(buffer, calls.data(), copied);
        buffer[copied] = '\0';
    }
    return static_cast<int>(calls.size());
}
