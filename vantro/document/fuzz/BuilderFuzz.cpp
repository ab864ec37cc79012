// HTML-lite text from hostile bytes built into a content tree, laid out at a width the input
// picks against fixed font measures, then laid out again at another width (recycled boxes come
// back), extended by an appended text, scrolled, sent to an anchor, its first form submitted,
// and torn down. Every box must lie on the document's list and every link's box must be one of
// them; no rule has a negative size.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "testing/FuzzSupport.h"
#include "vantro/document/HtmlDocument.h"
#include "vantro/document/HtmlFormSubmit.h"
#include "vantro/document/HtmlLink.h"
#include "vantro/paint/HtmlDefaults.h"
#include "vantro/document/HtmlParser.h"

namespace {

class Measure : public HtmlMeasureDC {
public:
    Measure()
    {
        for (int i = 0; i < 256; ++i)
            font_.widths[i] = 3 + i % 7;
        font_.ascent = 11;
        font_.lineHeight = 15;
    }
    const HtmlCharWidths* SelectFont(const HtmlFontRecord& record) override
    {
        font_.ascent = 8 + (-record.height) % 9;
        font_.lineHeight = font_.ascent + 4;
        return &font_;
    }
    const HtmlCharWidths* CurrentFont() const override { return &font_; }
    int FontHeight(int size, int) override { return -(size > 0 ? size * 3 : (-size) % 64); }
    int PixelsPerInchX() override { return 96; }
    int ScaleX(int value) override { return value; }
    int ScaleY(int value) override { return value; }

private:
    HtmlCharWidths font_;
};

void CheckLinks(HtmlDocument& document)
{
    for (int k = 0; k < document.Count(); ++k) {
        const HtmlSection* box = document.Child(k);
        if (box->Kind() == HtmlSectionKind::Rule)
            felbix_fuzz::Check(box->rect.right >= box->rect.left && box->rect.bottom >= box->rect.top);
    }
    for (size_t i = 0; i < document.LinkCount(); ++i) {
        for (HtmlItemSection* box : document.Link(i)->boxes) {
            bool found = false;
            for (int k = 0; k < document.Count() && !found; ++k)
                found = document.Child(k) == box;
            felbix_fuzz::Check(found);
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 2)
        return 0;
    const int width = 1 + data[0] * 4;
    static HtmlDefaults defaults;
    HtmlParser parser(reinterpret_cast<const char*>(data + 1), static_cast<uint32_t>(size - 1), nullptr, nullptr,
                      defaults);
    std::unique_ptr<HtmlContent> root(parser.Parse(nullptr));
    felbix_fuzz::Check(root != nullptr);

    HtmlDocument document(defaults);
    document.SetRoot(std::move(root));
    Measure measure;
    document.Layout(RECT{0, 0, width, 100}, measure);
    CheckLinks(document);
    document.NextItem();
    document.PreviousItem();
    document.Layout(RECT{0, 0, width / 2 + 1, 100}, measure);
    CheckLinks(document);

    // The second half again, appended to the tree; then scrolling, anchors and the first form.
    const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
    document.AppendString(text.substr(text.size() / 2).c_str());
    document.Layout(RECT{0, 0, width, 60}, measure);
    CheckLinks(document);
    document.ScrollBy(0, data[0]);
    document.SetFocus(document.FocusCount() ? document.FocusAt(0) : nullptr, true);
    document.GoToAnchor("#top");
    felbix_fuzz::Check(document.ScrollY() == 0);
    if (document.Root() && document.Root()->FormCount() != 0)
        SubmitForm(document, *document.Root()->Form(0), "ok");
    return 0;
}
