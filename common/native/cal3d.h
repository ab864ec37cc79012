// Debian's Cal3D, included with _WIN32 hidden: it was built for Linux (its export macros and
// platform typedefs branch on _WIN32).
#pragma once
#include "common/native/begin.h"
#include <cal3d/cal3d.h>
#include "common/native/end.h"
