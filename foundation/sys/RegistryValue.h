// One registry value named by a single path whose last part is the value name. Every operation
// opens the key, makes its one call and closes the key again; nothing stays open between calls.
// Reads of a missing key or value give the empty result, and failed writes report nothing.
#pragma once

#include <windows.h>

#include <string>

namespace RegUtil {

class registry_value {
public:
    // "SOFTWARE\felbix\autologinuser" names the value "autologinuser" of key "SOFTWARE\felbix"
    // under rootKey; a path without '\' is both the key and the value name.
    registry_value(const std::string& path, HKEY rootKey);
    virtual ~registry_value() = default;

    // The key opens for reading and the value can be queried.
    bool Exists();

    const std::string& KeyPath() const { return keyPath; }
    const std::string& ValueName() const { return valueName; }

protected:
    bool OpenForReading();
    bool OpenForWriting();
    void Close();
    // Writes the value through an opened-for-writing key.
    void WriteData(DWORD type, const void* data, DWORD size);
    // The value's bytes up to the first zero; false when it cannot be read.
    bool ReadText(std::string& text);

    HKEY handle = nullptr;
    HKEY rootKey;
    std::string valueName;
    std::string keyPath;
};

template <class T>
class registry_binary;

// A REG_BINARY value holding one 44-byte WINDOWPLACEMENT.
template <>
class registry_binary<WINDOWPLACEMENT> : public registry_value {
public:
    using registry_value::registry_value;
    // A zeroed record unless the value fits the record exactly or is shorter.
    WINDOWPLACEMENT Read();
    void Write(const WINDOWPLACEMENT& placement);
};

template <class T>
class registry_string;

// A REG_SZ value read and written as text.
template <>
class registry_string<std::string> : public registry_value {
public:
    using registry_value::registry_value;
    std::string Read();
    void Write(const std::string& text);
    void Remove();
};

// A REG_SZ value read as a stream reads a boolean: "1" is true, "0" and anything else false.
template <>
class registry_string<bool> : public registry_value {
public:
    using registry_value::registry_value;
    bool Read();
};

}  // namespace RegUtil
