// The store of numbered system values (folders, file names, two numbers) that the configuration
// step fills once and servers and scripts read by number. The keys are in SystemValues.h.
#pragma once

#include <string>

#include "common/packet/CKeyVal.h"

class ScriptValInt : public Packet::CKeyVal<int> {
public:
    ScriptValInt() = default;
    virtual ~ScriptValInt() = default;

    int GetInt(int key, int defaultValue) const;
    float GetFloat(int key, float defaultValue) const;
    // Points into the store's last text; valid until the next GetString on this store.
    const char* GetString(int key, const char* defaultValue);
    void SetInt(int key, int value);
    void SetString(int key, const std::string& text);

private:
    std::string lastText_;
};
