#include "app/AppMessages.h"

#include <map>
#include <string>

// No window system: each name gets the next number of the registered range, the same one again
// when asked again.
UINT RegisterAppMessage(const char* name)
{
    static std::map<std::string, UINT> numbers;
    auto found = numbers.find(name);
    if (found != numbers.end())
        return found->second;
    const UINT number = 0xC000u + static_cast<UINT>(numbers.size());
    numbers.emplace(name, number);
    return number;
}
