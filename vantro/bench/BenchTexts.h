// The texts the benchmarks lay out: a two-line speech bubble in GBK with two links, a table of
// rows × columns, and three tables nested in each other. The source is UTF-8; narrow literals are
// compiled to GBK.
#pragma once

#include <string>

namespace vantro_bench {

inline std::string Bubble()
{
    return "<body leftmargin=4 topmargin=4><font face=\"宋体\" size=2 color=#333333>主人，今天天气真好，"
           "我们一起出去散步吧！<br><a href=\"yes\">好啊</a>　<a href=\"no\">下次吧</a></font></body>";
}

// The bubble's text as two plain lines, for GDI's DrawText.
inline std::string BubbleLines()
{
    return "主人，今天天气真好，我们一起出去散步吧！\r\n好啊　下次吧";
}

inline std::string Table(int rows, int columns, const std::string& cell)
{
    std::string html = "<table border=1 cellspacing=1 cellpadding=2>";
    for (int r = 0; r < rows; ++r) {
        html += "<tr>";
        for (int c = 0; c < columns; ++c)
            html += "<td>" + cell + "</td>";
        html += "</tr>";
    }
    return html + "</table>";
}

inline std::string NestedTables()
{
    return Table(2, 2, Table(2, 2, Table(2, 2, "a b")));
}

}  // namespace vantro_bench
