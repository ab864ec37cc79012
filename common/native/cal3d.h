// Debian's Cal3D, included with _WIN32 hidden: it was built for Linux (its export macros and
// platform typedefs branch on _WIN32). Tracks and keyframes, which
// its main header leaves out, come along.
#pragma once
#include "common/native/begin.h"
#include <cal3d/cal3d.h>
#include <cal3d/corekeyframe.h>
#include <cal3d/coretrack.h>
#include "common/native/end.h"
