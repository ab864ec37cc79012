#include "testing/gtest.h"
