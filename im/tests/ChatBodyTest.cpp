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

// What is written of a buddy's body reads as the same body again: line breaks, tabs and blanks
// at the ends of an attribute (which the reader folds unless they come as references) stay
// references.
TEST(ChatBody, ABodyWrittenAnewReadsTheSameAgain)
{
    const char16_t* bodies[] = {
        u"<font face=\"a&#10;b\">x</font>",
        u"<font face=\"&#13;Sim&#9;Sun&#32;\">x</font>",
        u"<a href=\"http://x/&#10;&#x0D;y\">l</a>",
        u"<font face='&amp;#10;'>&amp;#9;</font>",
        u"a&#10;b&#0;c<br>&#9;d",
        u"<font color='&#35;ff0000' size='1&#48;'>r</font>",
        u"<>\t\uB801<script>x \t<q>",
        u"<x> <b>b</b>\r\n<y>",
    };
    for (const char16_t* body : bodies) {
        const std::u16string once = ChatBody::FromPeer(body, kSystemColour);
        EXPECT_EQ(ChatBody::FromPeer(once, kSystemColour), once) << body;
    }
    EXPECT_EQ(ChatBody::FromPeer(u"<font face=\"&#32;a&#10;b\">x</font>", kSystemColour),
              u"<font face=\"&#32;a&#10;b\">x</font>");
}

// An ordinary XMPP client's body is plain text: it shows as it was typed, markup characters and
// line breaks included; an own line goes to such a client as the text the user sees.
TEST(ChatBody, PlainTextFromAndForAnOrdinaryClient)
{
    const struct {
        const char16_t* plain;
        const char16_t* markup;
    } cases[] = {
        {u"x<y <a href=\"http://x/\">z", u"x&lt;y &lt;a href=&quot;http://x/&quot;&gt;z"},
        {u"<b>粗</b> &amp; <br>", u"&lt;b&gt;粗&lt;/b&gt; &amp;amp; &lt;br&gt;"},
        {u"一\r\n二\n三\r四", u"一<br>二<br>三<br>四"},
        {u"", u""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ChatBody::FromPlainText(c.plain), c.markup);
        // The dialog's rewriting keeps it as it is.
        EXPECT_EQ(ChatBody::FromPeer(c.markup, kSystemColour), c.markup);
    }
    EXPECT_EQ(ChatBody::ToPlainText(ChatBody::FromPlainText(u"1<2 & 3>2\n二")), u"1<2 & 3>2\n二");
    EXPECT_EQ(
        ChatBody::ToPlainText(u"1&lt;2 <b>粗</b><br><img src=\"smile.gif\"><img src=\"../x\"><font color=#ff0000>红"),
        u"1<2 粗\n[smile]红");
}

}  // namespace
