// Process-wide values made before the entry point runs, so every window and server can use them
// from the first message on. They never change afterwards and are read on the UI thread.
#pragma once

#include <windows.h>

#include "foundation/sys/ProcessNames.h"

struct ProcessConstants {
    UINT imNotifyMessage;  // registered "WMIMNOTIFY", posted by the IM hub to the main dialog
    HMODULE module;        // the program module, which holds the dialog templates
    // Property names of the dialog-layout code: a window's deferred-positioning handle and its
    // layout corners packed as (top << 16) | (left & 0xFFFF) and (bottom << 16) | (right & 0xFFFF).
    ATOM layoutHdwp;         // "DialogLayout_HDWP"
    ATOM layoutTopLeft;      // "DialogLayout_TopLeft"
    ATOM layoutBottomRight;  // "DialogLayout_BottomRight"
};

// Made on first use; a static initialiser makes it before the entry point.
const ProcessConstants& GetProcessConstants();
