/*
 * Turns a native's text result into a script address, replacing the copy its call site kept; null
 * gives 0.
 */
#include "foundation/script/ScriptNative.h"

void ScriptNativeCall::SetText(const char* text)
{
    if (textResult_ && *textResult_) {
        memory_.Free(*textResult_);
        *textResult_ = 0;
    }
    uint32_t address = text ? memory_.AddText(text) : 0;
    if (textResult_)
        *textResult_ = address;
    SetInteger(address);
}
