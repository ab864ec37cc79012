// SysDateTime::Now for the native build, from the C library's local time.
#include <sys/time.h>

#include <ctime>

#include "foundation/sys/SysDateTime.h"

SysDateTime SysDateTime::Now()
{
    timeval now = {};
    gettimeofday(&now, nullptr);
    time_t seconds = now.tv_sec;
    tm local = {};
    localtime_r(&seconds, &local);
    return SysDateTime(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec,
                       static_cast<int>(now.tv_usec / 1000), 0, 0);
}
