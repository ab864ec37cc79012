// The program's one buddy list: its object lives for the run, its window is made anew by each
// opening (the old one destroyed first).
#pragma once

#include "foundation/core/WindowTypes.h"

class GameClientFace;

// A new buddy list window owned by the parent, not shown; null when it could not be made (and
// always in the Windows-free build, which has no windows).
// The own nick and account come from the client (the process's one: the first call's is kept).
HWND CreateBuddyListWindow(HWND parent, GameClientFace& client);
