// The numbered system values (folders, file names, the cache limit, the auto-away time) that the
// configuration step fills once and servers and scripts read by number.
#pragma once

#include "common/packet/CKeyVal.h"

#include <cstdint>
#include <string>

class ScriptValInt : public Packet::CKeyVal<int> {
public:
    ScriptValInt() = default;
    virtual ~ScriptValInt() = default;

    // The stored value converted, or the default when the key is absent or does not convert.
    int32_t GetInt(int32_t key, int32_t def) const;
    float GetFloat(int32_t key, float def) const;
    // The stored text, or a copy of the default; valid until the next GetString on this store.
    const char* GetString(int32_t key, const char* def);
    void SetInt(int32_t key, int32_t value);
    void SetString(int32_t key, const char* text);

private:
    std::string last_;
};
