#include "foundation/sys/ProcessConstants.h"

#include "foundation/core/ProgramMessages.h"

const ProcessConstants& GetProcessConstants()
{
    // A function-local static, so that other static initialisers may use it in any order.
    static const ProcessConstants constants = {
        RegisterWindowMessageA(kImNotifyName),      GetModuleHandleA(nullptr),
        GlobalAddAtomA("DialogLayout_HDWP"),        GlobalAddAtomA("DialogLayout_TopLeft"),
        GlobalAddAtomA("DialogLayout_BottomRight"),
    };
    return constants;
}

namespace {

const ProcessConstants& gMadeBeforeStart = GetProcessConstants();

}  // namespace
