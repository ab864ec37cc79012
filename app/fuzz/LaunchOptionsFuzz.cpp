// The launcher's command line from hostile bytes (up to the first zero byte, as the program gets
// it). Words are never empty and hold no blank; only a line of exactly seven words changes the
// options; the start gate opens exactly when one word is "-run".
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/LaunchOptions.h"
#include "testing/FuzzSupport.h"

using felbix_fuzz::Check;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string line(reinterpret_cast<const char*>(data), size);
    const char* commandLine = line.c_str();

    const std::vector<std::string> words = SplitLaunchWords(commandLine);
    bool run = false;
    for (const std::string& word : words) {
        Check(!word.empty() && word.find(' ') == std::string::npos);
        run = run || word == "-run";
    }
    Check(HasRunSwitch(commandLine) == run);

    LaunchOptions options;
    options.user = "u";
    options.password = "p";
    options.clientType = "t";
    ParseCommandLine(commandLine, options);
    if (words.size() != 7) {
        Check(options.user == "u" && options.password == "p" && options.clientType == "t");
    } else {
        Check(options.user == (words[0] == "-usr" ? words[1] : "u"));
        Check(options.password == (words[2] == "-pwd" ? words[3] : "p"));
        Check(options.clientType == (words[4] == "-clientType" ? words[5] : "t"));
    }
    return 0;
}
