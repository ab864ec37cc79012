/*
 * Keeps name and type as entries of the parameter map under keys 0 and 1, and translates route
 * words into command types.
 */
#include "foundation/core/CmdObject.h"

CmdObject::CmdObject(const char* name, int32_t type)
{
    // A null name is stored as empty text.
    SetString(kKeyName, name ? name : "");
    SetInt(kKeyType, type);
}

std::string CmdObject::GetName() const
{
    std::string name;
    GetString(kKeyName, name);
    return name;
}

int32_t CmdObject::GetType() const
{
    // A missing type therefore reads as kCmdEvent, which is also 0.
    int32_t type = 0;
    GetInt(kKeyType, type);
    return type;
}

void CmdObject::SetType(int32_t type)
{
    SetInt(kKeyType, type);
}

int32_t GetCmdType(const char* word)
{
    if (!word)
        return kCmdProtocol;
    static const struct {
        const char* word;
        int32_t type;
    } kWords[] = {
        {"event", kCmdEvent}, {"local", kCmdUI},     {"net", kCmdNet},
        {"null", kCmdNull},   {"pro", kCmdProtocol}, {"dialog", kCmdDialog},
    };
    const ic_string w(word);
    for (const auto& k : kWords) {
        if (w == k.word)
            return k.type;
    }
    return kCmdProtocol;
}
