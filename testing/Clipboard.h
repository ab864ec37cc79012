// What the clipboard holds, read in tests.
#pragma once

#include <windows.h>

#include <cstdint>
#include <vector>

namespace felbix_test {

// The bytes of the clipboard's format (a packed DIB for CF_DIB); empty when it has none.
inline std::vector<uint8_t> ClipboardBytes(UINT format)
{
    std::vector<uint8_t> bytes;
    if (!OpenClipboard(nullptr))
        return bytes;
    HANDLE data = GetClipboardData(format);
    const auto* locked = data ? static_cast<const uint8_t*>(GlobalLock(data)) : nullptr;
    if (locked) {
        bytes.assign(locked, locked + GlobalSize(data));
        GlobalUnlock(data);
    }
    CloseClipboard();
    return bytes;
}

inline bool EmptyTheClipboard()
{
    if (!OpenClipboard(nullptr))
        return false;
    const bool emptied = EmptyClipboard();
    CloseClipboard();
    return emptied;
}

}  // namespace felbix_test
