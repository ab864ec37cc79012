// The native-call frame: the words a script passes to a native function, their type codes, and
// where and how the result is stored. Each machine owns one (CRunDllCall) and reuses it.
#pragma once

#include "foundation/script/ScriptNative.h"

#include <cstdint>
#include <string>
#include <vector>

struct ScriptSlot;

class CFuncCall {
public:
    virtual ~CFuncCall() = default;

    void Clear();
    // Appends the words of one argument slot (kind, type and unsigned flag decide the words).
    void AddArgument(const ScriptSlot& slot);
    // The result goes into the slot's value, read as the slot's letters say; no slot, no result.
    void SetResult(ScriptSlot* slot);

    const std::vector<uint32_t>& Words() const { return words_; }
    const std::vector<uint8_t>& Codes() const { return codes_; }
    uint8_t ResultType() const { return resultType_; }

protected:
    std::vector<uint32_t> words_;  // in the order the arguments came off the stack
    std::vector<uint8_t> codes_;
    std::vector<uint32_t> ordered_;  // the words in parameter order, for the call
    uint8_t* result_ = nullptr;
    uint8_t resultType_ = ScriptType::kNone;
};

class CRunDllCall : public CFuncCall {
public:
    // Calls the native with the frame's words and stores its result. False with error set when
    // the native refused its arguments; nothing is stored then.
    bool Call(const ScriptNative& native, ScriptMemory& memory, uint32_t* textResult, std::string& error);
};
