// The program's whole life around the run routine: what the entry point sets up before the client
// runs (the registered messages and the random seed before everything, then COM, the common
// controls, the module object, the page behaviours and their host, the master style sheet, the
// libraries bound at start) and takes down after it. The entry point, the benchmarks of the
// program and the end-to-end tests start the program through it alone, so each starts it as a
// user's start does.
#pragma once

#include <windows.h>

// Runs the client (RunClient) with the command line and the show state inside the program's
// set-up and teardown; returns RunClient's result. The instance is the program's module.
int RunProgram(HINSTANCE instance, const char* commandLine, int showCommand);
