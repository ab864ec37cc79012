// The game-server connections' thread wrapper is the program's one (foundation/sys).
#pragma once

#include "foundation/sys/CThreadImpl.h"

namespace PublicLib {

template <class T>
using CThreadImpl = ::CThreadImpl<T>;

}  // namespace PublicLib
