// INI sections from hostile text. The input starts with the section name's length (below 16), the
// comment character and the start offset (byte - 8, so negative starts are tried too), then the
// name, then the text. Both readers must agree with what they return, keep values free of
// surrounding white space and keys free of trailing white space.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "foundation/data/IniSection.h"
#include "testing/FuzzSupport.h"

namespace {

const char kSpace[] = " \t\r\n\v\f";

bool TrimmedRight(const std::string& s)
{
    return s.empty() || s.find_last_not_of(kSpace) == s.size() - 1;
}

bool Trimmed(const std::string& s)
{
    return TrimmedRight(s) && (s.empty() || s.find_first_not_of(kSpace) == 0);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // Repeated keys are reported on standard output; libFuzzer uses standard error.
    felbix_fuzz::QuietStdout();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 3)
        return 0;
    const size_t nameLength = data[0] % 16;
    const char comment = static_cast<char>(data[1]);
    const int start = static_cast<int>(data[2]) - 8;
    if (size < 3 + nameLength)
        return 0;
    const std::string section(reinterpret_cast<const char*>(data + 3), nameLength);
    const std::string text(reinterpret_cast<const char*>(data + 3 + nameLength), size - 3 - nameLength);

    std::vector<std::pair<std::string, std::string>> list;
    const int listed = ReadIniSectionList(text, section.c_str(), list, start, comment);
    if (listed != static_cast<int>(list.size()))
        std::abort();
    for (const auto& pair : list) {
        if (!TrimmedRight(pair.first) || !Trimmed(pair.second))
            std::abort();
    }
    std::map<std::string, std::string> map;
    const int mapped = ReadIniSectionMap(text, section.c_str(), map, start, comment);
    if (mapped != static_cast<int>(map.size()) || mapped > listed)
        std::abort();
    for (const auto& pair : map) {
        if (!TrimmedRight(pair.first) || !Trimmed(pair.second))
            std::abort();
    }
    return 0;
}
