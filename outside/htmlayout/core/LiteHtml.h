// Debian's litehtml, included with _WIN32 hidden: in its Windows configuration it would use
// std::wstring, which is not 16-bit text in the Wine build.
#pragma once
#include "common/native/begin.h"
#include <litehtml/litehtml.h>
#include "common/native/end.h"
