// The exports under test: bound straight to the functions in the native build, and loaded from
// "Kalvent.dll" by name in the Wine build.
#pragma once

#include "kalvent/Kalvent.h"

const Kalvent::Api& TheApi();
