#pragma once

// The run routine: the "-run" gate, the single instance, the main dialog and the message loop.
// -1 when another instance runs, 0 when the start is refused or the dialog cannot be made,
// otherwise the loop's exit code.
int RunClient(const char* commandLine, int showCommand);

// The single-instance mutex's name ("控制Felbix一个实例" in the program's code page).
extern const char kSingleInstanceMutex[];
