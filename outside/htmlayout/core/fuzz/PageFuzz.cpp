// Pages from hostile bytes through the engine's core: markup parsed into the page tree, its style
// sheets read for behaviours, then laid out by litehtml with the measuring container, restyled
// after state changes, and laid out again for the contrast medium at another width.
//
// The input is the markup, then up to four style sheets, each after a NUL byte; the host serves
// them as "a.css" to "d.css" for <link> elements and @import rules. It serves no pictures: images
// stay missing, so no picture decoder runs here. Cutting a sheet's unclosed comment off keeps
// what comes before it, and cutting again changes nothing.
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include "outside/htmlayout/core/Layout.h"
#include "outside/htmlayout/core/Node.h"
#include "outside/htmlayout/core/Page.h"
#include "outside/htmlayout/core/Selector.h"
#include "outside/htmlayout/core/StyleSheet.h"

namespace {

class SheetHost : public hl::PageHost {
public:
    std::map<std::string, std::string> sheets;

    bool LoadData(const std::string& url, hl::DataType type, std::string& bytes) override
    {
        if (type != hl::DATA_STYLE)
            return false;
        auto it = sheets.find(url);
        if (it == sheets.end())
            return false;
        bytes = it->second;
        return true;
    }
    void AttachBehavior(hl::Node*, const std::string&) override {}
    void DocumentComplete() override {}
};

// Marks the first elements hovered, checked and focused, as input would.
void ChangeStates(hl::Node* root)
{
    const uint32_t states[] = {hl::STATE_HOVER, hl::STATE_CHECKED, hl::STATE_FOCUS, hl::STATE_EXPANDED};
    size_t n = 0;
    hl::ForEachElementBelow(root, [&](hl::Node* e) {
        e->set_state(e->state() ^ states[n % 4]);
        return ++n >= 16;
    });
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string_view input(reinterpret_cast<const char*>(data), size);
    size_t cut = input.find('\0');
    const std::string_view markup = input.substr(0, cut);
    SheetHost host;
    for (char name = 'a'; cut != std::string_view::npos && name <= 'd'; ++name) {
        size_t start = cut + 1;
        cut = input.find('\0', start);
        host.sheets[std::string(1, name) + ".css"] = std::string(input.substr(start, cut - start));
    }
    for (const auto& [url, sheet] : host.sheets) {
        std::string once = sheet;
        hl::DropUnclosedStyleComment(once);
        std::string twice = once;
        hl::DropUnclosedStyleComment(twice);
        if (twice != once || once.size() > sheet.size() || sheet.compare(0, once.size(), once) != 0)
            __builtin_trap();
    }

    hl::Page page(&host);
    page.Load(markup);
    hl::Layout layout;
    layout.Update(page, 300);
    layout.HitTest(10, 10);
    layout.HitTest(150, 40);
    ChangeStates(page.root());
    layout.Update(page, 300);

    page.SetMediaType("contrast-screen");
    page.Load(markup);
    layout.Update(page, 97, 50);
    return 0;
}
