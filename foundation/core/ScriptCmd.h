// The argument and result frame of ObjBase::Invoke: the caller's integer-key record, into which
// results are written under the keys 0, 1, 2, ... in the order they are pushed.
#pragma once

#include "common/packet/CKeyVal.h"

#include <cstdint>

class ScriptCmd {
public:
    // The record stays the caller's; it may be null (a script passed no valid record), and then
    // results are dropped.
    explicit ScriptCmd(Packet::CKeyVal<int>* vals) : vals_(vals) {}
    virtual ~ScriptCmd() = default;

    // Stores an int under the next result key, replacing what was there.
    void PushInt(int32_t value);

    Packet::CKeyVal<int>* GetVals() const { return vals_; }

private:
    Packet::CKeyVal<int>* vals_;
    int32_t next_ = 0;
};
