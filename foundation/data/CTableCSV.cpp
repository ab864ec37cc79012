/*
 * Turns CSV text into rows of strings and finds cells by row number and column name. The
 * constructor gets the text through CTextRes and passes it to LoadText, which parses it and builds
 * header_, the map from the names in row 0 to their positions. The getters go through Cell, which
 * logs a miss and returns null; they then keep the caller's value or use the default. GetStrings
 * and GetInts share tags_ as scratch space, so even these lookups change the object.
 */
#include "foundation/data/CTableCSV.h"

#include <cstdio>
#include <cstdlib>

#include "foundation/core/Log.h"
#include "foundation/data/CParserCSV.h"
#include "foundation/data/CTextRes.h"
#include "foundation/core/ConsoleColor.h"
#include "foundation/core/TextSplit.h"

CTableCSV::CTableCSV(const char* archiveName, const char* entryName)
{
    try {
        CTextRes text(archiveName, entryName);
        LoadText(entryName, text.GetText());
    } catch (const char*) {
        Log(LogLevel::kError, LogTag::kCsv, ConsoleColor::kBrightRed, "table %s cannot be loaded from %s\n",
            entryName ? entryName : "", archiveName ? archiveName : "");
        // Passed on after logging, so a table whose entry cannot be loaded is never constructed.
        throw;
    }
}

bool CTableCSV::LoadText(const std::string& name, const std::string& text)
{
    rows_.clear();
    header_.clear();
    name_.clear();
    CParserCSV parser;
    if (!parser.SetText(text.data(), static_cast<int>(text.size())))
        return false;
    bool whole = parser.Parse(rows_);
    if (!whole) {
        Log(LogLevel::kError, LogTag::kCsv, ConsoleColor::kBrightRed,
            "%s is malformed after row %u; the rows before it are kept\n", name.c_str(),
            static_cast<unsigned>(rows_.size()));
    }
    if (!rows_.empty()) {
        // emplace keeps the first of two equal names: with the header "id,name,id", "id" means
        // column 0.
        for (size_t i = 0; i < rows_[0].size(); ++i)
            header_.emplace(rows_[0][i], i);
    }
    name_ = name;
    return whole;
}

void CTableCSV::ReportMissing(const std::string& tag) const
{
    {
        Log(LogLevel::kError, LogTag::kCsv, ConsoleColor::kBrightRed, "tag '%s' not found in %s\n", tag.c_str(),
            name_.c_str());
    }
    Log(LogLevel::kError, LogTag::kNone, ConsoleColor::kRed, "  / ");
    // The map is sorted, so the names are listed in that order and not in the order of the file.
    for (const auto& column : header_)
        Log(LogLevel::kError, LogTag::kNone, ConsoleColor::kRed, "%s ", column.first.c_str());
    Log(LogLevel::kError, LogTag::kNone, ConsoleColor::kRed, "/\n");
}

const std::string* CTableCSV::Cell(unsigned row, const std::string& tag)
{
    auto column = header_.find(tag);
    if (column == header_.end()) {
        ReportMissing(tag);
        return nullptr;
    }
    // Rows may be shorter than the header: column 3 of a row with two fields is a miss, not a read
    // past its end.
    if (row >= rows_.size() || column->second >= rows_[row].size()) {
        Log(LogLevel::kInfo, LogTag::kCsv, ConsoleColor::kDefault, "%s has no cell '%s' in row %u\n", name_.c_str(),
            tag.c_str(), row);
        return nullptr;
    }
    // Points into rows_, so it is good only until the next LoadText.
    return &rows_[row][column->second];
}

// `out` needs room for one element per tag. A miss leaves a gap at its index and does not shift
// the later cells.
int CTableCSV::GetStrings(unsigned row, std::string* out, const char* tags)
{
    int n = SplitByDelimiters(tags_, tags ? tags : "", " ,");
    for (int i = 0; i < n; ++i) {
        if (const std::string* cell = Cell(row, tags_[static_cast<size_t>(i)]))
            out[i] = *cell;
    }
    return n;
}

int CTableCSV::GetInts(unsigned row, int* out, const char* tags)
{
    int n = SplitByDelimiters(tags_, tags ? tags : "", " ,");
    for (int i = 0; i < n; ++i) {
        if (const std::string* cell = Cell(row, tags_[static_cast<size_t>(i)]))
            out[i] = std::atoi(cell->c_str());
    }
    return n;
}

int CTableCSV::GetInt(unsigned row, const char* tag, int defaultValue)
{
    const std::string* cell = Cell(row, tag ? tag : "");
    // The default stands in only for a missing cell; an empty or non-numeric one gives 0 through
    // atoi.
    return cell ? std::atoi(cell->c_str()) : defaultValue;
}
