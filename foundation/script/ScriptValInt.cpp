/*
 * Reads and writes values by number over CKeyVal; a read that fails there gives the caller's
 * default instead of a status.
 */
#include "foundation/script/ScriptValInt.h"

int ScriptValInt::GetInt(int key, int defaultValue) const
{
    int32_t value = 0;
    return CKeyVal::GetInt(key, value) ? value : defaultValue;
}

float ScriptValInt::GetFloat(int key, float defaultValue) const
{
    float value = 0;
    return CKeyVal::GetFloat(key, value) ? value : defaultValue;
}

const char* ScriptValInt::GetString(int key, const char* defaultValue)
{
    // A null default becomes an empty string, so the returned pointer is never null.
    if (!CKeyVal::GetString(key, lastText_))
        lastText_ = defaultValue ? defaultValue : "";
    return lastText_.c_str();
}

void ScriptValInt::SetInt(int key, int value)
{
    CKeyVal::SetInt(key, value);
}

void ScriptValInt::SetString(int key, const std::string& text)
{
    CKeyVal::SetString(key, text);
}
