#include "im/CDialogTest.h"

#include "foundation/core/Log.h"

// A window-free build has no dialogs.
INT_PTR CDialogTest::DoModal(HWND)
{
    Log(LogLevel::kInfo, LogTag::kIm, ConsoleColor::kDefault, "CDialogTest: no windows in this build\n");
    return 0;
}
