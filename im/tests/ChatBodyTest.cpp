#include <string>

#include "im/ChatBody.h"
#include "testing/gtest.h"

namespace {

const uint32_t kSystemColour = 0x00808080;  // COLORREF

TEST(ChatBody, NamesAndTextAreEscaped)
{
    EXPECT_EQ(ChatBody::EscapeText(u"<font color=#808080>系统提示</font> & 'x' \"y\""),
              u"&lt;font color=#808080&gt;系统提示&lt;/font&gt; &amp; &apos;x&apos; &quot;y&quot;");
    EXPECT_EQ(ChatBody::EscapeText(u"小花"), u"小花");
}

TEST(ChatBody, APeersBodyKeepsOnlyTheFragmentFormat)
{
    const struct {
        const char16_t* body;
        const char16_t* shown;
    } cases[] = {
        // Text, references and what the chat text control shows stay.
        {u"你好 x&lt;y &amp; a&gt;b", u"你好 x&lt;y &amp; a&gt;b"},
        {u"<b>在吗</b><br/>好", u"<b>在吗</b><br>好</font>"},
        {u"<FONT Size=12 COLOR='#C00000' face=\"Sim'Sun\">红</font>字",
         u"<font size=\"12\" color=\"#c00000\" face=\"Sim&apos;Sun\">红</font>字"},
        {u"<a href=\"http://x/?a=1&amp;b=2\">链接</a>", u"<a href=\"http://x/?a=1&amp;b=2\">链接</a></font>"},
        // The system lines' colour, or one that cannot be told from it, is not a peer's.
        {u"<font color=#808080 weight=900>系统提示</font>", u"<font weight=\"900\">系统提示</font>"},
        {u"<font color=#858580>x</font>", u"<font>x</font>"},
        {u"<font color=#a08080>x</font>", u"<font color=\"#a08080\">x</font>"},
        // Pictures only by emoticon name; other elements and comments are dropped.
        {u"<img src=\"smile.gif\"><img src=\"..\\..\\x.exe\"><img src=\"C:/a.gif\">", u"<img src=\"smile.gif\">"},
        {u"<script>x</script><!-- c -->y<table>", u"xy"},
        // What a body leaves open is closed at its end.
        {u"<font color=#ff0000><b>red", u"<font color=\"#ff0000\"><b>red</font>"},
        {u"", u""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ChatBody::FromPeer(c.body, kSystemColour), c.shown) << c.body;
}

}  // namespace
