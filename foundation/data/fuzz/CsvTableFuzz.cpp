// Game tables from hostile text: the CSV grammar and the table over it. Whatever rows the parser
// keeps (all of them, or those before a malformed spot) must come back unchanged when written out
// again with every field quoted; the table must answer for every column its header names.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "foundation/data/CParserCSV.h"
#include "foundation/data/CTableCSV.h"
#include "testing/FuzzSupport.h"

namespace {

std::string Quoted(const CParserCSV::Table& rows)
{
    std::string text;
    for (const auto& row : rows) {
        for (size_t i = 0; i < row.size(); ++i) {
            text += i ? ",\"" : "\"";
            for (char c : row[i])
                text += c == '"' ? std::string("\"\"") : std::string(1, c);
            text += '"';
        }
        text += '\n';
    }
    return text;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // Malformed tables and missing cells are reported on standard output; libFuzzer uses standard error.
    felbix_fuzz::QuietStdout();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);

    CParserCSV parser;
    if (parser.SetText(text.data(), static_cast<int>(text.size())) != !text.empty())
        std::abort();
    CParserCSV::Table rows;
    parser.Parse(rows);
    for (const auto& row : rows) {
        if (row.empty())
            std::abort();
    }
    if (!rows.empty()) {
        const std::string again = Quoted(rows);
        CParserCSV reparser;
        CParserCSV::Table back;
        if (!reparser.SetText(again.data(), static_cast<int>(again.size())) || !reparser.Parse(back) || back != rows)
            std::abort();
    }

    CTableCSV table;
    table.LoadText("fuzz.txt", text);
    if (table.GetRowCount() != rows.size())
        std::abort();
    if (rows.empty())
        return 0;
    // Every column by its header name, in every row and one past the last.
    std::string tags;
    for (const std::string& name : rows[0])
        tags += name + " ";
    std::vector<std::string> strings(tags.size() + 1);
    std::vector<int> ints(tags.size() + 1);
    for (unsigned row = 0; row <= rows.size() && row < 64; ++row) {
        table.GetStrings(row, strings.data(), tags.c_str());
        table.GetInts(row, ints.data(), tags.c_str());
        table.GetInt(row, rows[0][0].c_str(), -1);
    }
    return 0;
}
