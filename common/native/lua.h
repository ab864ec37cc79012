// Lua 5.4, as Debian built it (the benchmarks compare the script machine with it).
#pragma once
#include "common/native/begin.h"
#include <lua5.4/lua.hpp>
#include "common/native/end.h"
