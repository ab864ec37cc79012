// Debian's HTML5 parser (the one litehtml parses with), included with _WIN32 hidden.
#pragma once
#include "common/native/begin.h"
#include <gumbo.h>
#include "common/native/end.h"
