// The launcher's command line. The launcher always passes seven words,
//   -usr <user> -pwd <password> -clientType <type> -run
// each switch at its fixed place. Windows-free, so it is tested natively too.
#pragma once

#include <string>
#include <vector>

struct LaunchOptions {
    std::string user;
    // Never logged or shown: the launcher's contract puts it on the command line, nothing more.
    std::string password;
    // "1" a normal start, "2" log in at once, anything else a partner-platform start.
    std::string clientType = "1";
};

// The process-wide record, filled once by ParseCommandLine before any window exists.
LaunchOptions& GetLaunchOptions();

// The blank-separated words of the text; runs of blanks give no empty words.
std::vector<std::string> SplitLaunchWords(const std::string& commandLine);

// Fills `options` from a seven-word command line; any other word count keeps the defaults.
void ParseCommandLine(const char* commandLine, LaunchOptions& options);
// The same, into the process-wide record.
void ParseCommandLine(const char* commandLine);

// Whether one of the words is exactly "-run" (the start gate).
bool HasRunSwitch(const char* commandLine);
