// Debian's DevIL, included with _WIN32 hidden: it was built for Linux.
#pragma once
#include "common/native/begin.h"
#include <IL/il.h>
#include "common/native/end.h"
