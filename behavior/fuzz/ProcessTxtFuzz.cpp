// "process.txt" read by the desktop watcher, and the news time texts the game server sends. The
// input is both: the watcher loads it and checks a machine whose processes are the input's pieces;
// every item it keeps has a lower-case name and a value name, and each value it sets is 1 and
// private to this machine. Then
// each line of the input is parsed as a news time.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "behavior/CNews.h"
#include "behavior/DesktopWatcher.h"
#include "foundation/script/ScriptVal.h"
#include "testing/FuzzSupport.h"

namespace {

class Machine : public DesktopWatcher::Desktop {
public:
    uint32_t TimeGetTime() override { return now += 2000; }
    std::string GetForegroundProcessName() override
    {
        return names.empty() ? std::string() : names[now / 2000 % names.size()];
    }
    bool ListProcessNames(std::vector<std::string>& out) override
    {
        out = names;
        return true;
    }
    bool QueryRecycleBinBytes(uint64_t& bytes) override
    {
        bytes = now;
        return true;
    }

    uint32_t now = 0;
    std::vector<std::string> names;
};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    felbix_fuzz::QuietStdout();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string input(reinterpret_cast<const char*>(data), size);
    Machine machine;
    std::string piece;
    for (char c : input) {
        if (c == ' ' || c == '\r' || c == '\n' || c == '\t' || c == ';') {
            if (!piece.empty() && machine.names.size() < 64)
                machine.names.push_back(DesktopWatcher::BaseName(piece));
            piece.clear();
        } else {
            piece += c;
        }
    }
    DesktopWatcher watcher(&machine);
    watcher.LoadText(input);
    for (const auto& entry : watcher.GetItems()) {
        felbix_fuzz::Check(entry.first == entry.second.programName && !entry.second.valueName.empty());
        for (char c : entry.first)
            felbix_fuzz::Check(c < 'A' || c > 'Z');
    }
    ScriptVal values;
    for (int i = 0; i < 3; ++i)
        watcher.Tick(values);
    for (const auto& entry : watcher.GetItems()) {
        int32_t value = 0;
        const Packet::CKeyPair* found = values.Find(ic_string(entry.second.valueName.c_str()));
        // "garbage" is the recycle bin's, whatever a line names.
        felbix_fuzz::Check(!found || DesktopWatcher::IsPrivateValue(entry.second.valueName));
        if (found && ic_string(entry.second.valueName.c_str()) != ic_string("garbage"))
            felbix_fuzz::Check(found->GetInt(value) && value == 1);
    }

    size_t start = 0;
    while (start <= input.size()) {
        size_t end = input.find('\n', start);
        if (end == std::string::npos)
            end = input.size();
        int64_t seconds = 0;
        CNews::ParseTime(input.substr(start, end - start), seconds);
        start = end + 1;
    }
    return 0;
}
