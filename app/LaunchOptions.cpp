/*
 * Splits the command line into words and reads them by position into one shared record.
 */
#include "app/LaunchOptions.h"

#include "foundation/core/TrimBlanks.h"
#include "foundation/core/TextSplit.h"

LaunchOptions& GetLaunchOptions()
{
    static LaunchOptions options;
    return options;
}

std::vector<std::string> SplitLaunchWords(const std::string& commandLine)
{
    std::vector<std::string> words;
    SplitByDelimiters(words, TrimBlanks(commandLine), " ");
    return words;
}

void ParseCommandLine(const char* commandLine, LaunchOptions& options)
{
    const std::vector<std::string> words = SplitLaunchWords(commandLine ? commandLine : "");
    // "-usr a -pwd b -clientType 2 -run" makes seven words. An empty password leaves six and one
    // containing a blank makes eight, and then no field is set at all.
    if (words.size() != 7)
        return;
    // Each switch is checked on its own: a misspelt one leaves only its own field alone.
    if (words[0] == "-usr")
        options.user = words[1];
    if (words[2] == "-pwd")
        options.password = words[3];
    if (words[4] == "-clientType")
        options.clientType = words[5];
}

void ParseCommandLine(const char* commandLine)
{
    ParseCommandLine(commandLine, GetLaunchOptions());
}

bool HasRunSwitch(const char* commandLine)
{
    // Unlike ParseCommandLine, this accepts the switch at any position and with any word count.
    for (const std::string& word : SplitLaunchWords(commandLine ? commandLine : ""))
        if (word == "-run")
            return true;
    return false;
}
