// The page the engine's benchmarks load, lay out and paint: about two hundred elements of the
// kinds the program's pages use (headings, a form, a table, a list, blocks with styles).
#pragma once
#include <string>

namespace htmlayout_bench {

inline std::string BenchPage()
{
    std::string h =
        u8"<html><head><style>body { font-size: 13px } .row { padding: 2px; border-bottom: 1px solid #ccc }"
        u8"td { padding: 1px 4px } tr:hover { background-color: #eef } .price { color: #a00 }</style></head><body>"
        u8"<h1>宠物商店</h1><h2>今日商品</h2><form>";
    for (int i = 0; i < 10; ++i)  // 30 elements
        h += u8"<span>名称" + std::to_string(i) + u8"</span><input id=in" + std::to_string(i) + u8"><button id=b" +
             std::to_string(i) + u8">确定</button>";
    h += u8"</form><table>";
    for (int i = 0; i < 25; ++i)  // 125 elements
        h += u8"<tr id=r" + std::to_string(i) + u8"><td>物品" + std::to_string(i) + u8"</td><td class=price>" +
             std::to_string(i * 7) + u8"</td><td>件</td><td>说明文字 some text</td></tr>";
    h += u8"</table><ul>";
    for (int i = 0; i < 20; ++i)
        h += u8"<li>第" + std::to_string(i) + u8"条消息</li>";  // 21 elements
    h += u8"</ul>";
    for (int i = 0; i < 20; ++i)
        h += u8"<div class=row>块 " + std::to_string(i) + u8"</div>";  // 20 elements
    h += u8"</body></html>";
    return h;
}

}  // namespace htmlayout_bench
