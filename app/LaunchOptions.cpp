#include "app/LaunchOptions.h"

#include <cstddef>

LaunchOptions& GetLaunchOptions()
{
    static LaunchOptions options;
    return options;
}

namespace {

bool IsTrimmedSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

}  // namespace

std::vector<std::string> SplitLaunchWords(const std::string& commandLine)
{
    size_t begin = 0;
    size_t end = commandLine.size();
    while (begin < end && IsTrimmedSpace(commandLine[begin]))
        ++begin;
    while (end > begin && IsTrimmedSpace(commandLine[end - 1]))
        --end;
    std::vector<std::string> words;
    std::string word;
    for (size_t i = begin; i < end; ++i) {
        if (commandLine[i] == ' ') {
            if (!word.empty())
                words.push_back(word);
            word.clear();
        } else {
            word += commandLine[i];
        }
    }
    if (!word.empty())
        words.push_back(word);
    return words;
}

void ParseCommandLine(const char* commandLine, LaunchOptions& options)
{
    const std::vector<std::string> words = SplitLaunchWords(commandLine ? commandLine : "");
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
    for (const std::string& word : SplitLaunchWords(commandLine ? commandLine : ""))
        if (word == "-run")
            return true;
    return false;
}
