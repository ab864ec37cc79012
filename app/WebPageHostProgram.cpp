#include "app/WebPageHostProgram.h"

#include <windows.h>

#include <shellapi.h>

#include "foundation/core/WebAddress.h"

void WebPageHostProgram::OpenInBrowser(const std::string& address)
{
    // The window checked the address already; the shell is given nothing else all the same.
    if (IsWebAddress(address))
        ShellExecuteA(nullptr, "open", address.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
}
