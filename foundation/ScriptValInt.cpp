/*
 * Wraps the base store's getters with defaults. The calls name the base class because the methods
 * here share its names and would otherwise hide them.
 */
#include "foundation/ScriptValInt.h"

int32_t ScriptValInt::GetInt(int32_t key, int32_t def) const
{
    int32_t v = def;
    return CKeyVal<int>::GetInt(key, v) ? v : def;
}

float ScriptValInt::GetFloat(int32_t key, float def) const
{
    float v = def;
    return CKeyVal<int>::GetFloat(key, v) ? v : def;
}

const char* ScriptValInt::GetString(int32_t key, const char* def)
{
    // Read into a local first, then kept in last_, which owns the returned pointer.
    std::string text;
    if (CKeyVal<int>::GetString(key, text))
        last_ = text;
    else
        last_ = def ? def : "";
    return last_.c_str();
}

void ScriptValInt::SetInt(int32_t key, int32_t value)
{
    CKeyVal<int>::SetInt(key, value);
}

void ScriptValInt::SetString(int32_t key, const char* text)
{
    try {
        // A null text is stored as empty.
        CKeyVal<int>::SetString(key, text ? text : "");
    } catch (const char*) {
        // longer than a record text can be: the entry stays as it was
    }
}
