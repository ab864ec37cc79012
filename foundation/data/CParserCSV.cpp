#include "foundation/data/CParserCSV.h"

#include <cstring>

#include "common/native/boost_spirit.h"

namespace {

namespace sp = BOOST_SPIRIT_CLASSIC_NS;

// The table grammar; the actions fill the field, the row and the table it refers to.
struct csv_parser : sp::grammar<csv_parser> {
    csv_parser(std::string& field, std::vector<std::string>& row, CParserCSV::Table& table)
        : field(field), row(row), table(table)
    {
    }

    std::string& field;
    std::vector<std::string>& row;
    CParserCSV::Table& table;

    // Appends a field: pairs of quotes become one quote. With `quoted`, the range still holds
    // the blanks and the enclosing quotes, which are cut off here (an action inside the quoted
    // rule would fire even when its closing quote is missing).
    static void AddField(const csv_parser& self, const char* first, const char* last, bool quoted)
    {
        if (quoted) {
            while (*first != '"')
                ++first;
            ++first;
            while (last[-1] != '"')
                --last;
            --last;
        }
        std::string& text = self.field;
        text.clear();
        for (const char* p = first; p < last; ++p) {
            text += *p;
            if (*p == '"' && p + 1 < last && p[1] == '"')
                ++p;
        }
        self.row.push_back(text);
    }

    struct QuotedAction {
        const csv_parser& self;
        void operator()(const char* first, const char* last) const { AddField(self, first, last, true); }
    };
    struct RawAction {
        const csv_parser& self;
        void operator()(const char* first, const char* last) const { AddField(self, first, last, false); }
    };
    struct RowStart {
        const csv_parser& self;
        void operator()(const char*, const char*) const { self.row.clear(); }
    };
    // A row counts only when a line end or the end of the text follows it, so a row cut short by
    // a malformed field is not kept. An empty line gives no row.
    struct RowAction {
        const csv_parser& self;
        void operator()(const char* first, const char* last) const
        {
            if (first != last)
                self.table.push_back(self.row);
            self.row.clear();
        }
    };

    template <typename Scanner>
    struct definition {
        sp::rule<Scanner> table, row, field, quoted, raw;

        explicit definition(const csv_parser& self)
        {
            quoted = (*sp::blank_p >> '"' >> *(~sp::ch_p('"') | sp::str_p("\"\"")) >> '"' >>
                      *sp::blank_p)[QuotedAction{self}];
            raw = (*(~sp::chset_p("\r\n,\"")))[RawAction{self}];
            field = quoted | raw;
            row = sp::eps_p[RowStart{self}] >>
                  (field >> *(',' >> field) >> sp::eps_p(sp::eol_p | sp::end_p))[RowAction{self}];
            table = row >> *(sp::eol_p >> row) >> sp::end_p;
        }

        const sp::rule<Scanner>& start() const { return table; }
    };
};

}  // namespace

bool CParserCSV::SetText(const char* data, int length)
{
    text_.clear();
    if (length < 1 || !data)
        return false;
    text_.assign(data, static_cast<size_t>(length));
    return true;
}

bool CParserCSV::Parse(Table& table)
{
    table.clear();
    table.reserve(1000);
    std::string field;
    std::vector<std::string> row;
    csv_parser grammar(field, row, table);
    const char* first = text_.c_str();
    const char* last = first + std::strlen(first);
    return sp::parse(first, last, grammar).full;
}
