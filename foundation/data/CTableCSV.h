// A game table read from a comma-separated archive entry: row 0 names the columns, data rows
// start at 1, cells are asked for by row and column name.
#pragma once

#include <map>
#include <string>
#include <vector>

class CTableCSV {
public:
    // Throws "CTextRes无法构造" when the entry cannot be loaded. A malformed text keeps the rows
    // read before the bad spot (reported on the console).
    CTableCSV(const char* archiveName, const char* entryName);
    // An empty table, filled with LoadText.
    CTableCSV() = default;

    // `tags`: column names separated by spaces or commas. A cell of a missing column, row or
    // field is reported and leaves out[i] unchanged. Returns the number of tags.
    int GetStrings(unsigned row, std::string* out, const char* tags);
    int GetInts(unsigned row, int* out, const char* tags);
    int GetInt(unsigned row, const char* tag, int defaultValue);

    size_t GetRowCount() const { return rows_.size(); }
    const std::string& GetName() const { return name_; }
    const std::vector<std::vector<std::string>>& GetRows() const { return rows_; }

    // Fills the table from text (the constructor's work after loading); false when the text is
    // empty or malformed.
    bool LoadText(const std::string& name, const std::string& text);

private:
    const std::string* Cell(unsigned row, const std::string& tag);
    void ReportMissing(const std::string& tag) const;

    std::string name_;
    std::vector<std::vector<std::string>> rows_;
    std::map<std::string, size_t> header_;
    std::vector<std::string> tags_;
};
