/*
 * Keeps one process-wide environment and hands out copies of it, putting a private table where the
 * handle table is null.
 */
#include "foundation/script/ScriptEnvironment.h"

namespace {

Kalvent::HandleTable& PrivateTable()
{
    static Kalvent::HandleTable table;
    return table;
}

ScriptEnvironment g_current;

}  // namespace

ScriptEnvironment ScriptEnvironment::Current()
{
    ScriptEnvironment env = g_current;
    if (!env.handles)
        env.handles = &PrivateTable();
    return env;
}

void ScriptEnvironment::SetCurrent(const ScriptEnvironment& env)
{
    g_current = env;
}
