// The one part of SysDateTime that asks the system.
#include <windows.h>

#include "foundation/sys/SysDateTime.h"

SysDateTime SysDateTime::Now()
{
    SYSTEMTIME t;
    GetLocalTime(&t);
    return SysDateTime(t.wYear, t.wMonth, t.wDay, t.wHour, t.wMinute, t.wSecond, t.wMilliseconds, 0, 0);
}
