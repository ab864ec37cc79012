// Boost Spirit (classic), as Debian ships it.
#pragma once
#include "common/native/begin.h"
#include <boost/spirit/include/classic_core.hpp>
#include <boost/spirit/include/classic_chset.hpp>
#include "common/native/end.h"
