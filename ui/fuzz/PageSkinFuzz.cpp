// The skin blocks of a hostile page, with the page link resolved against a small "[url]" table.
// Every part kept is complete, at most ten blocks are read, titles come in page order, and the
// same text always gives the same skin.
#include <cstddef>
#include <cstdint>
#include <string>

#include "testing/FuzzSupport.h"
#include "ui/SkinPart.h"

namespace {

bool Same(const SkinPart& a, const SkinPart& b)
{
    return a.image == b.image && a.type == b.type && a.x == b.x && a.y == b.y && a.width == b.width &&
           a.height == b.height;
}

bool Same(const PageSkin& a, const PageSkin& b)
{
    if (a.titles.size() != b.titles.size())
        return false;
    for (size_t i = 0; i < a.titles.size(); ++i) {
        if (!Same(a.titles[i], b.titles[i]))
            return false;
    }
    return Same(a.background, b.background) && Same(a.closeButton, b.closeButton) && Same(a.avatar, b.avatar) &&
           Same(a.page, b.page) && a.avatarX == b.avatarX && a.avatarY == b.avatarY && a.linkPage == b.linkPage &&
           a.linkAddress == b.linkAddress;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    const UrlTable urls{{"#home!", "http://127.0.0.1/felbix/"}};
    PageSkin first;
    first.Parse(text, urls);
    felbix_fuzz::Check(first.titles.size() <= 10);
    for (const SkinPart& title : first.titles)
        felbix_fuzz::Check(title.IsComplete() && title.type == "title");
    for (const SkinPart* part : {&first.background, &first.closeButton, &first.page})
        felbix_fuzz::Check(part->type.empty() || part->IsComplete());
    felbix_fuzz::Check(first.avatar.IsComplete());  // complete or the default rectangle

    PageSkin second;
    second.linkPage = "stale";
    second.titles.resize(3);
    second.Parse(text, urls);
    felbix_fuzz::Check(Same(first, second));

    SkinPart block;
    ParseSkinBlock(text, &block);
    return 0;
}
