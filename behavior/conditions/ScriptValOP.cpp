/*
 * GetVar and LookUp walk the same chain, and the first hit wins, so a local variable called
 * "counter" hides the play count. For an unknown name GetVar gives 0, while LookUp returns false.
 * Either one refreshes lastCounter_ when it reaches "counter", so GetLastCounter tells what the
 * latest such read found.
 */
#include "behavior/conditions/ScriptValOP.h"

#include "behavior/conditions/BoardValues.h"
#include "behavior/conditions/variant_t.h"

namespace {

// The record's own integer getter, which ScriptVal's defaulting one hides.
bool IntOf(const ScriptVal* values, const std::string& name, int32_t& out)
{
    return values && values->Packet::CKeyVal<ic_string>::GetInt(ic_string(name.c_str()), out);
}

}  // namespace

ScriptValOP::ScriptValOP() = default;
ScriptValOP::~ScriptValOP() = default;

bool ScriptValOP::LocalInt(const std::string& name, int& out) const
{
    int32_t value = 0;
    if (!IntOf(&localVars_, name, value))
        return false;
    out = value;
    return true;
}

int ScriptValOP::Counter()
{
    int32_t value = 0;
    // A script without a stored count, or a context without context variables, counts as played 0
    // times.
    if (!IntOf(contextVars_, scriptKey_, value))
        value = 0;
    lastCounter_ = value;
    return value;
}

int ScriptValOP::GetVar(const std::string& name)
{
    if (name.empty())
        return 0;
    int value = 0;
    if (LocalInt(name, value))
        return value;
    if (name == "counter")
        return Counter();
    int32_t board = 0;
    if (IntOf(board_, name, board))
        return board;
    return 0;
}

bool ScriptValOP::LookUp(const std::string& name, variant_t* out)
{
    if (name.empty())
        return false;
    int value = 0;
    if (LocalInt(name, value)) {
        *out = variant_t(static_cast<int32_t>(value));
        return true;
    }
    if (name == "counter") {
        *out = variant_t(static_cast<int32_t>(Counter()));
        return true;
    }
    return LookUpBoardValue(board_, name, out);
}
