// A named command: an integer-key parameter map whose key 0 holds the name and key 1 the type.
// Further keys carry whatever parameters the poster adds with the map's setters.
#pragma once

#include "common/packet/CKeyVal.h"

#include <cstdint>
#include <string>

// Command types. A route word in a page or menu names one of them (GetCmdType).
enum CmdType : int32_t {
    kCmdEvent = 0,     // "event": becomes a script event
    kCmdUI = 1,        // "local": opens or drives a window
    kCmdProtocol = 2,  // "pro" and any unknown word: account and login actions
    kCmdNet = 3,       // "net": visit, fight and travel permissions
    kCmdChannel = 4,   // set by program code only
    kCmdNull = 6,      // "null": nothing is sent; the action counts as unavailable
    kCmdDialog = 8,    // "dialog"
};

class CmdObject : public Packet::CKeyVal<int> {
public:
    enum : int32_t { kKeyName = 0, kKeyType = 1 };

    // Throws "error" for a name of 65,535 bytes or more.
    CmdObject(const char* name, int32_t type);
    virtual ~CmdObject() = default;

    // The name, or an empty text when key 0 holds no text.
    std::string GetName() const;
    // The type, 0 when key 1 is missing.
    int32_t GetType() const;
    void SetType(int32_t type);
};

// The type a route word names, compared without case against the whole word; 2 for an empty,
// null or unknown word.
int32_t GetCmdType(const char* word);
