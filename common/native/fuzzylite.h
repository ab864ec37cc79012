// Debian's fuzzylite (FCL models and their evaluation), included with _WIN32 hidden: it was built
// for Linux, and its headers pick export macros and a Windows configuration from _WIN32.
#pragma once
#include "common/native/begin.h"
#include <fl/Headers.h>
#include "common/native/end.h"
