/*
 * Stores and fetches single registry values through one handle held by the base class. Each
 * operation opens the key for reading or writing, makes its query or change on that handle, and
 * calls Close before returning, so the open must succeed before anything uses the handle. The
 * typed classes only convert: the text and boolean readers share ReadText, and both writers go
 * through WriteData.
 */
#include "foundation/sys/RegistryValue.h"

#include <sstream>
#include <vector>

namespace RegUtil {

namespace {

// A record whose 64-bit layout matches the 32-bit one: the stored bytes are portable.
static_assert(sizeof(WINDOWPLACEMENT) == 44, "WINDOWPLACEMENT is stored as 44 bytes");

}  // namespace

registry_value::registry_value(const std::string& path, HKEY root) : rootKey(root)
{
    // Only the last backslash splits: "A\B\c" gives key "A\B" and value "c".
    size_t slash = path.rfind('\\');
    if (slash == std::string::npos) {
        keyPath = path;
        valueName = path;
    } else {
        keyPath = path.substr(0, slash);
        valueName = path.substr(slash + 1);
    }
}

bool registry_value::OpenForReading()
{
    return RegOpenKeyExA(rootKey, keyPath.c_str(), 0, KEY_READ, &handle) == ERROR_SUCCESS;
}

bool registry_value::OpenForWriting()
{
    // Creating rather than opening lets the first write succeed when the key does not exist yet;
    // an existing key is simply opened.
    return RegCreateKeyExA(rootKey, keyPath.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_WRITE, nullptr, &handle,
                           nullptr) == ERROR_SUCCESS;
}

void registry_value::Close()
{
    if (handle)
        RegCloseKey(handle);
    handle = nullptr;
}

bool registry_value::Exists()
{
    if (!OpenForReading())
        return false;
    // With no type, buffer or size asked for, the query tests presence alone, so a value of any
    // type counts.
    bool exists = RegQueryValueExA(handle, valueName.c_str(), nullptr, nullptr, nullptr, nullptr) == ERROR_SUCCESS;
    Close();
    return exists;
}

void registry_value::WriteData(DWORD type, const void* data, DWORD size)
{
    if (!OpenForWriting())
        return;
    RegSetValueExA(handle, valueName.c_str(), 0, type, static_cast<const BYTE*>(data), size);
    Close();
}

bool registry_value::ReadText(std::string& text)
{
    text.clear();
    if (!OpenForReading())
        return false;
    DWORD size = 0;
    // The first query asks only for the byte count. An empty value stops here and returns true
    // with empty text.
    bool ok = RegQueryValueExA(handle, valueName.c_str(), nullptr, nullptr, nullptr, &size) == ERROR_SUCCESS;
    if (ok && size > 0) {
        // One spare zero: a stored value need not end in one.
        std::vector<char> buffer(size + 1, 0);
        // If the value grew since the size query, this call fails and the text stays empty.
        ok = RegQueryValueExA(handle, valueName.c_str(), nullptr, nullptr, reinterpret_cast<BYTE*>(buffer.data()),
                              &size) == ERROR_SUCCESS;
        if (ok)
            text = buffer.data();
    }
    Close();
    return ok;
}

WINDOWPLACEMENT registry_binary<WINDOWPLACEMENT>::Read()
{
    WINDOWPLACEMENT placement = {};
    if (!OpenForReading())
        return placement;
    // Read into a scratch record: a failed query leaves its buffer undefined.
    WINDOWPLACEMENT stored = {};
    // In: the room available. A longer value makes the query fail, while a shorter one leaves the
    // tail of the record zero.
    DWORD size = sizeof(stored);
    if (RegQueryValueExA(handle, valueName.c_str(), nullptr, nullptr, reinterpret_cast<BYTE*>(&stored), &size) ==
        ERROR_SUCCESS)
        placement = stored;
    Close();
    return placement;
}

void registry_binary<WINDOWPLACEMENT>::Write(const WINDOWPLACEMENT& placement)
{
    WriteData(REG_BINARY, &placement, sizeof(placement));
}

std::string registry_string<std::string>::Read()
{
    std::string text;
    ReadText(text);
    return text;
}

void registry_string<std::string>::Write(const std::string& text)
{
    // The size of a REG_SZ value includes its terminating zero, so "abc" is stored as 4 bytes.
    WriteData(REG_SZ, text.c_str(), static_cast<DWORD>(text.size() + 1));
}

void registry_string<std::string>::Remove()
{
    if (!OpenForWriting())
        return;
    RegDeleteValueA(handle, valueName.c_str());
    Close();
}

bool registry_string<bool>::Read()
{
    std::string text;
    if (!ReadText(text))
        return false;
    std::istringstream stream(text);
    bool value = false;
    stream >> value;
    // The stream accepts only 0 and 1 as a boolean: "2" sets the fail bit and so reads as false.
    return !stream.fail() && value;
}

}  // namespace RegUtil
