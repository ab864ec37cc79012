/*
 * Turns script slots into the 32-bit words a native function receives, and its result back into a
 * slot. For each call the owner clears the frame, adds the arguments as they come off the stack,
 * names the result slot and then runs Call. The words gather in stack order and are reversed just
 * before the native runs. SetResult keeps a pointer into the slot, so the slot must stay in place
 * until Call has returned.
 */
#include "foundation/script/CFuncCall.h"

#include "foundation/script/ScriptSlot.h"

#include <algorithm>
#include <cstring>

// ordered_ is left alone because Call refills it from words_ each time.
void CFuncCall::Clear()
{
    words_.clear();
    codes_.clear();
    result_ = nullptr;
    resultType_ = ScriptType::kNone;
}

void CFuncCall::AddArgument(const ScriptSlot& s)
{
    using namespace ScriptView;
    // Words and codes grow together, so the code at an index describes the word at that index; a
    // double takes two of each.
    auto add = [this](uint32_t w, uint8_t code) {
        words_.push_back(w);
        codes_.push_back(code);
    };
    if (!s.IsScalar()) {
        add(s.Raw32(), ScriptType::kAddress);
        return;
    }
    switch (s.type) {
    case 'E':
        // Small integers widen to a full word by their sign: the byte 0xFF becomes 0xFFFFFFFF when
        // signed and 0x000000FF when unsigned.
        s.isUnsigned ? add(UInt8(s), ScriptType::kUInt8) : add(uint32_t(int32_t(Int8(s))), ScriptType::kInt8);
        break;
    case 'F':
        s.isUnsigned ? add(UInt16(s), ScriptType::kUInt16) : add(uint32_t(int32_t(Int16(s))), ScriptType::kInt16);
        break;
    case 'G':
    case 'H': s.isUnsigned ? add(UInt32(s), ScriptType::kUInt32) : add(uint32_t(Int32(s)), ScriptType::kInt32); break;
    case 'I': add(s.Raw32(), ScriptType::kFloat); break;
    case 'J': {
        uint64_t bits = s.Get<uint64_t>();
        // The high word goes first because Call reverses the whole list. For 1.0 the words are
        // 0x3FF00000 and 0, and the native gets 0 and then 0x3FF00000, the order of a double in
        // little-endian memory.
        add(uint32_t(bits >> 32), ScriptType::kDouble);
        add(uint32_t(bits), ScriptType::kDouble);
        break;
    }
    default: break;
    }
}

void CFuncCall::SetResult(ScriptSlot* d)
{
    result_ = nullptr;
    resultType_ = ScriptType::kNone;
    if (!d)
        return;
    result_ = d->value;
    if (!d->IsScalar()) {
        resultType_ = ScriptType::kAddress;
        return;
    }
    switch (d->type) {
    case 'E': resultType_ = d->isUnsigned ? ScriptType::kUInt8 : ScriptType::kInt8; break;
    case 'F': resultType_ = d->isUnsigned ? ScriptType::kUInt16 : ScriptType::kInt16; break;
    case 'G':
    case 'H': resultType_ = d->isUnsigned ? ScriptType::kUInt32 : ScriptType::kInt32; break;
    case 'I': resultType_ = ScriptType::kFloat; break;
    case 'J': resultType_ = ScriptType::kDouble; break;
    // With a type that has no storage form the pointer is dropped again, and Call then treats the
    // result as unwanted.
    default: result_ = nullptr; break;
    }
}

bool CRunDllCall::Call(const ScriptNative& native, ScriptMemory& memory, uint32_t* textResult, std::string& error)
{
    // The script's first argument came off the stack last.
    ordered_.assign(words_.rbegin(), words_.rend());
    ScriptNativeCall call(ordered_.data(), ordered_.size(), memory, textResult);
    if (!native.Invoke(call)) {
        error = native.name + ": " + call.Error();
        return false;
    }
    // Without a destination or a result the call still succeeds, and the slot keeps its old value.
    if (!result_ || call.ResultKind() == ScriptNativeCall::Result::None)
        return true;
    // Integers land as their low bits; a real result is stored as the slot's float or double.
    bool real = call.ResultKind() == ScriptNativeCall::Result::Real;
    // A real goes through 64 bits and keeps the low 32. The narrow cases below then copy only the
    // low bytes, so 300 stored in an int8 slot becomes 44.
    uint32_t n = real ? uint32_t(uint64_t(ScriptView::TruncInt64(call.Real()))) : call.Integer();
    switch (resultType_) {
    case ScriptType::kInt8:
    case ScriptType::kUInt8: std::memcpy(result_, &n, 1); break;
    case ScriptType::kInt16:
    case ScriptType::kUInt16: std::memcpy(result_, &n, 2); break;
    case ScriptType::kInt32:
    case ScriptType::kUInt32:
    case ScriptType::kAddress: std::memcpy(result_, &n, 4); break;
    case ScriptType::kFloat: {
        // An integer result counts as signed here, so 0xFFFFFFFF is stored as -1.0.
        float f = real ? float(call.Real()) : float(int32_t(n));
        std::memcpy(result_, &f, 4);
        break;
    }
    case ScriptType::kDouble: {
        double v = real ? call.Real() : double(int32_t(n));
        std::memcpy(result_, &v, 8);
        break;
    }
    default: break;
    }
    return true;
}
