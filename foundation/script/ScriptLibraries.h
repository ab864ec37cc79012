// The libraries that compiled scripts may bind. Images come from data archives that an outside
// updater maintains, and an image names the libraries it loads; so a script binds only the
// program's own modules on a fixed list (Kalvent), never an arbitrary library by name. Kalvent's
// exports are bound by name through typed entry points; its '@' form binds the host's natives
// through GetMethodAddress.
#pragma once

#include "foundation/script/ScriptNative.h"

#include <string>

namespace ScriptLibraries {

// True when the file name (without a leading '@') is a module scripts may bind.
bool IsAllowed(const std::string& fileName);

// The typed entry point of an export that scripts may call by name; null when the module does not
// offer that name to scripts (SetProxyObj, GetMethodAddress and GetHandleTable are the host's).
const ScriptNative* Export(const Kalvent::Api& kalvent, const std::string& name);

}  // namespace ScriptLibraries
