// A named variable record: a text-key record (keys compare without case) that is also an ObjBase,
// so scripts can create it by class name and count references to it. It persists itself in a
// small frame guarded by a CRC-32: length, CRC of the length's four bytes, length again, entries.
#pragma once

#include <string>

#include "common/packet/CKeyVal.h"
#include "foundation/core/ObjBase.h"

class Archive;

class ScriptVal : public Packet::CKeyVal<ic_string>, public ObjBase {
public:
    ScriptVal() = default;
    ~ScriptVal() override = default;

    int GetInt(const char* name, int defaultValue);
    float GetFloat(const char* name, float defaultValue);
    // Points into the record's last text; valid until the next GetString or destruction.
    const char* GetString(const char* name, const char* defaultValue);
    void SetInt(const char* name, int value);
    void SetFloat(const char* name, float value);
    void SetString(const char* name, const char* text);

    // Saves in writing mode, loads in reading mode. A frame with a wrong CRC or short data leaves
    // the record as it was; entry data that does not parse leaves it empty. Never throws.
    void Serialize(Archive& archive);

    using Packet::CKeyVal<ic_string>::Serialize;

private:
    void Save(Archive& archive);
    void Load(Archive& archive);

    std::string lastText_;
};
