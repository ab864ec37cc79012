// The optional updater, as our own small module. The data manager calls `_Init@0` when it starts
// and `_Stop@0` when it shuts down; the module does no updating of its own and only records the
// calls, which DravinCalls reports (init calls in the low 16 bits, stop calls in the high 16).
#include <windows.h>

namespace {

LONG g_initCalls = 0;
LONG g_stopCalls = 0;

}  // namespace

extern "C" int WINAPI DravinInit()
{
    InterlockedIncrement(&g_initCalls);
    return 1;
}

extern "C" int WINAPI DravinStop()
{
    InterlockedIncrement(&g_stopCalls);
    return 1;
}

extern "C" int WINAPI DravinCalls()
{
    return static_cast<int>((g_stopCalls << 16) | (g_initCalls & 0xFFFF));
}
