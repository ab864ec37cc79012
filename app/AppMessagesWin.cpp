/*
 * Registers the name with Windows, which returns zero when that fails.
 */
#include "app/AppMessages.h"

UINT RegisterAppMessage(const char* name)
{
    return RegisterWindowMessageA(name);
}
