// The one GoogleTest include of the project: Debian's GoogleTest was built for Linux, so its
// headers must not see the _WIN32 that winegcc defines.
#pragma once
#include "common/native/begin.h"
#include <gtest/gtest.h>
#include <gmock/gmock.h>
#include "common/native/end.h"
