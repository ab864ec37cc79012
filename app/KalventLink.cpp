/*
 * Binds one DLL function for the life of the link object and shares it through a file-wide
 * pointer, so callers need no instance.
 */
#include "app/KalventLink.h"

#include <cstdio>

namespace {
KalventLink::SetProxyObjFn gSetProxyObj = nullptr;
}

KalventLink::KalventLink()
{
    module_ = LoadLibraryA("Kalvent.dll");
    if (module_ != nullptr)
        gSetProxyObj = reinterpret_cast<SetProxyObjFn>(reinterpret_cast<void*>(GetProcAddress(module_, MAKEINTRESOURCEA(1))));
    if (gSetProxyObj == nullptr)
        std::printf("[CPP] Kalvent.dll: SetProxyObj is missing\n");
}

KalventLink::~KalventLink()
{
    // Cleared before the library is unloaded, so SetProxyObj cannot return an address in unmapped
    // code.
    gSetProxyObj = nullptr;
    if (module_ != nullptr)
        FreeLibrary(module_);
}

KalventLink::SetProxyObjFn KalventLink::SetProxyObj()
{
    return gSetProxyObj;
}
