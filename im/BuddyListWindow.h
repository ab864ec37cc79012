// The program's one buddy list: its object lives for the run, its window is made anew by each
// opening (the old one destroyed first).
#pragma once

#include "foundation/core/WindowTypes.h"

// A new buddy list window owned by the parent, not shown; null when it could not be made (and
// always in the Windows-free build, which has no windows).
HWND CreateBuddyListWindow(HWND parent);
