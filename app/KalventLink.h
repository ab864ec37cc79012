// Kalvent.dll, loaded at start and kept for the whole run. The script server installs its proxy
// through SetProxyObj (ordinal 1). The library is bound by ordinal at run time rather than through
// an import library: the Winelib linker has no import library for our own DLL, and a missing DLL
// then shows as a clear log line instead of a refused start.
#pragma once

#include <windows.h>

class KalventLink {
public:
    typedef void(WINAPI* SetProxyObjFn)(void* proxy);

    KalventLink();
    ~KalventLink();
    KalventLink(const KalventLink&) = delete;
    KalventLink& operator=(const KalventLink&) = delete;

    // The bound SetProxyObj, or null when the library is missing.
    static SetProxyObjFn SetProxyObj();

private:
    HMODULE module_ = nullptr;
};
