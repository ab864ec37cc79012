// Document text from hostile bytes through what painting reads of it: lines fitted at several
// widths (every byte placed once, no double-byte character split, nothing read past the end),
// picture-source names (a path judged safe stays below its folder) and picture bytes taken as a
// bitmap resource.
#include <cstddef>
#include <cstdint>
#include <string>

#include "testing/FuzzSupport.h"
#include "vantro/paint/HtmlPictureBytes.h"
#include "vantro/paint/HtmlPictureSource.h"
#include "vantro/paint/HtmlTextFit.h"

namespace {

void FitLines(const std::string& text, const HtmlCharWidths& font, int width)
{
    const char* begin = text.c_str();
    const char* end = begin + text.size();
    const char* cursor = begin;
    for (;;) {
        const char* start = cursor;
        int result[2];
        bool whole = FitTextLine(font, width, cursor, result, true);
        felbix_fuzz::Check(cursor >= start && cursor <= end);
        // Never between the two bytes of a character.
        size_t i = 0;
        while (begin + i < cursor)
            i += static_cast<unsigned char>(begin[i]) >= 0x80 && begin[i + 1] ? 2 : 1;
        felbix_fuzz::Check(begin + i == cursor);
        if (whole) {
            felbix_fuzz::Check(*cursor == 0);
            return;
        }
        // What the text layout does after a line: blanks skipped; a CR ends the text here.
        while (*cursor == ' ')
            ++cursor;
        if (*cursor == '\r')
            ++cursor;
        if (!*cursor)
            return;
        felbix_fuzz::Check(cursor > start);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string bytes(reinterpret_cast<const char*>(data), size);
    // The text as a zero-terminated string: up to its first zero byte.
    std::string text(bytes.c_str());

    HtmlCharWidths font;
    for (int i = 0; i < 256; ++i) {
        font.widths[i] = 3 + i % 11;
        font.overhangs[i] = i % 5 == 0 ? 2 : 0;
    }
    font.widths[0x20] = 4;  // blank
    font.lineHeight = 12;
    for (int width : {0, 7, 40, 1000})
        FitLines(text, font, width);

    using namespace html_picture_source;
    if (IsSafeRelativePath(text.c_str())) {
        felbix_fuzz::Check(!text.empty() && text[0] != '\\' && text[0] != '/');
        felbix_fuzz::Check(FolderOf(text) + FileNameOf(text) == text);
    }
    ModuleReference split = SplitModuleReference(text);
    felbix_fuzz::Check(split.module == text || split.module + ":" + split.name == text);
    ResourceNumber(text);
    ModuleNameMatches(text, "Vantro.dll");

    std::string picture = bytes;
    if (html_picture_bytes::PackedDibToBitmapFile(picture))
        felbix_fuzz::Check(picture.size() == bytes.size() + 14 && picture.compare(14, std::string::npos, bytes) == 0);
    return 0;
}
