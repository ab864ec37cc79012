// Functions of libraries loaded by name. Each library is loaded once and stays loaded until
// FreeCachedDll; the cache keys on the CRC-32 of the name's exact bytes, so names that differ in
// case are separate entries. UI thread only: the cache has no lock.
#pragma once

#include <windows.h>

// The function, loading and caching the library on first use; null when either is missing.
FARPROC GetDllProc(const char* dllName, const char* functionName);

// The address as the function type the caller knows it by (declared WINAPI, as every function
// of a library is).
template <class Fn>
Fn ProcAs(FARPROC proc)
{
    return reinterpret_cast<Fn>(reinterpret_cast<void*>(proc));
}

// Releases a cached library and forgets it; nothing for a name that is not cached.
void FreeCachedDll(const char* dllName);
