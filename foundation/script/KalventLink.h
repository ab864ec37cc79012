// Kalvent's exports as the program reaches them: linked directly in the native build, and in the
// Wine build bound from "Kalvent.dll", which stays loaded for the rest of the run.
#pragma once

#include "kalvent/Kalvent.h"

namespace KalventLink {

// The exports, or null when the library or one of its exports is missing.
const Kalvent::Api* Get();

}  // namespace KalventLink
