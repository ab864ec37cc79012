// zlib, as Debian built it.
#pragma once
#include "common/native/begin.h"
#include <zlib.h>
#include "common/native/end.h"
