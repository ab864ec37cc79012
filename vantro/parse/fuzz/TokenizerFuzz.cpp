// HTML-lite text from hostile bytes, run through the tokenizer with includes served from the
// input itself: an include name reads the whole input again, so nesting, failing and resuming
// are all reached. Only the first few loads succeed: a text that includes itself many times
// fans out with every level. No text byte that reaches a run may be zero, and no tag id or
// attribute id may lie outside the tables.
#include <cstddef>
#include <cstdint>

#include "testing/FuzzSupport.h"
#include "vantro/parse/HtmlParserTables.h"
#include "vantro/parse/HtmlStyleParsers.h"
#include "vantro/parse/HtmlTokenizer.h"

namespace {

class SelfIncludes : public HtmlIncludeLoader {
public:
    SelfIncludes(const uint8_t* data, size_t size) : data_(data), size_(size) {}

    bool LoadResource(const char* name, HtmlString& text) override { return Load(name, text); }
    bool LoadFile(const char* relativePath, HtmlString& text) override
    {
        felbix_fuzz::Check(HtmlTokenizer::IsSafeIncludeName(relativePath));
        return Load(relativePath, text);
    }

private:
    bool Load(const char* name, HtmlString& text)
    {
        // Names starting with 'x' fail, so the failure text is reached too.
        if (name[0] == 'x' || ++loads_ > kMaxLoads)
            return false;
        text.AssignBytes(reinterpret_cast<const char*>(data_), static_cast<uint32_t>(size_));
        return true;
    }

    static constexpr int kMaxLoads = 16;

    const uint8_t* data_;
    size_t size_;
    int loads_ = 0;
};

class CheckedTokenizer : public HtmlTokenizer {
public:
    using HtmlTokenizer::HtmlTokenizer;

protected:
    void OnBeginTag(int id, const HtmlAttributeList& attributes) override
    {
        felbix_fuzz::Check(id > 0 && id <= HtmlTag::Last);
        for (const HtmlAttribute& a : attributes) {
            felbix_fuzz::Check(a.id >= 0 && a.id <= HtmlAttr::Last);
            if (a.id == HtmlAttr::Style)
                ParseInlineStyle(a.Value());
            if (a.id == HtmlAttr::ControlStyle)
                ParseControlStyle(a.Value());
        }
    }
    void OnEndTag(int id) override { felbix_fuzz::Check(id > 0 && id <= HtmlTag::Last); }
    void OnChar(char byte) override { felbix_fuzz::Check(byte != 0); }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    BuildParserTables();
    BuildControlStyleTable();
    SelfIncludes includes(data, size);
    CheckedTokenizer tokenizer(reinterpret_cast<const char*>(data), static_cast<uint32_t>(size), &includes);
    felbix_fuzz::Check(tokenizer.Run());
    return 0;
}
