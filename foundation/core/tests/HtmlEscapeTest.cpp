// Text from servers and buddies, escaped before it goes into a message box's markup.
#include "testing/gtest.h"
#include "foundation/core/HtmlEscape.h"

namespace {

TEST(EscapeHtmlText, WritesMarkupCharactersAsReferences)
{
    struct Case {
        std::string in, out;
    };
    for (const Case& c : {
             Case{"", ""},
             Case{"plain text", "plain text"},
             Case{"<b>x</b>", "&lt;b&gt;x&lt;/b&gt;"},
             Case{"a & b", "a &amp; b"},
             Case{"&lt;", "&amp;lt;"},
             Case{"<img src=\"x\" onerror='y'>", "&lt;img src=&quot;x&quot; onerror=&#39;y&#39;&gt;"},
             // GBK "找不到" and a GBK character whose second byte is '|' stay as they are.
             Case{"\xD5\xD2\xB2\xBB\xB5\xBD<\x81|", "\xD5\xD2\xB2\xBB\xB5\xBD&lt;\x81|"},
         }) {
        EXPECT_EQ(EscapeHtmlText(c.in), c.out) << c.in;
    }
}

}  // namespace
