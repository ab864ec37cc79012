// What compiled scripts run against: the handle table in which their addresses, records and host
// objects live, and Kalvent's exports through which they bind their libraries. The script server
// installs the process's environment (Kalvent's own table); without it a machine uses a private
// table and can bind no library.
#pragma once

#include "kalvent/HandleTable.h"
#include "kalvent/Kalvent.h"

struct ScriptEnvironment {
    Kalvent::HandleTable* handles = nullptr;
    const Kalvent::Api* kalvent = nullptr;

    static ScriptEnvironment Current();
    // Installs env (a null table restores the private one).
    static void SetCurrent(const ScriptEnvironment& env);
};
