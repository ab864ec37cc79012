// The program's entry point.
#include <windows.h>

#include "app/ProgramLife.h"
#include "outside/atlwtl/CAppModule.h"

WTL::CAppModule _Module;

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR commandLine, int showCommand)
{
    return RunProgram(instance, commandLine, showCommand);
}

// Winelib enters a program through main. Its start-up library brings a main that calls WinMain,
// but the linker takes it only when no linked library exports a main already, and the fuzzy-logic
// library exports one (its console tool's), which would run in place of the program. So the
// program has its own: the command line after the program's name, and the start-up show state.
int main(int, char**)
{
    const char* line = GetCommandLineA();
    if (*line == '"') {
        ++line;
        while (*line != '\0' && *line != '"')
            ++line;
        if (*line == '"')
            ++line;
    } else {
        while (*line != '\0' && *line != ' ' && *line != '\t')
            ++line;
    }
    while (*line == ' ' || *line == '\t')
        ++line;
    STARTUPINFOA info = {};
    info.cb = sizeof info;
    GetStartupInfoA(&info);
    const int show = (info.dwFlags & STARTF_USESHOWWINDOW) != 0 ? info.wShowWindow : SW_SHOWNORMAL;
    return WinMain(GetModuleHandleA(nullptr), nullptr, const_cast<char*>(line), show);
}
