// minizip (zip reading and writing), as Debian built it.
#pragma once
#include "common/native/begin.h"
#include <minizip/unzip.h>
#include <minizip/zip.h>
#include "common/native/end.h"
