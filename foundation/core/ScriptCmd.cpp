/*
 * Writes results under rising keys; with a null record the key does not advance.
 */
#include "foundation/core/ScriptCmd.h"

void ScriptCmd::PushInt(int32_t value)
{
    if (!vals_)
        return;
    vals_->SetInt(next_++, value);
}
