#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "testing/gtest.h"
#include "im/IMServer.h"
#include "im/IMText.h"
#include "im/tests/IMHubFakes.h"

namespace {

// The GBK bytes of a wide text (narrow literals are UTF-8 natively, GBK under Wine).
std::string Gbk(const std::u16string& text)
{
    std::string bytes;
    IMWideToAnsi(text, bytes);
    return bytes;
}

std::unique_ptr<IMServer> HubWithWords(HubRecord& record, const std::string& words)
{
    auto links = std::make_unique<FakeLinks>(record);
    links->words = words;
    links->hasWords = true;
    return std::make_unique<IMServer>(nullptr, std::move(links));
}

TEST(BannedWords, ThePatternIsTheListJoined)
{
    struct Case {
        std::string bytes;
        bool loaded;
        std::string pattern;
    };
    const Case cases[] = {
        {"ab|\r\ncd|\r\n", true, "ab|cd"},
        {"ab|\r\ncd|", true, "ab|cd"},
        {"ab|cd", true, "ab"},
        {"abc", true, "abc"},
        {"ab|\r\n\r\ncd|\r\n\r\n", true, "ab|cd"},
        // Lines end with CR LF: a lone LF stays part of the word.
        {"ab|\ncd|", true, "ab|\ncd"},
        {"", false, ""},
        {"|\r\n", false, ""},
        // An empty word would match everywhere; a broken pattern nowhere.
        {"ab|\r\n|\r\ncd|\r\n", false, ""},
        {"a(b|\r\n", false, ""},
    };
    for (const Case& c : cases) {
        std::string pattern = "old";
        EXPECT_EQ(c.loaded, IMServer::PatternFromWordList(c.bytes, pattern)) << c.bytes;
        EXPECT_EQ(c.pattern, pattern) << c.bytes;
    }
}

TEST(BannedWords, AreReplacedInEveryCaseWithoutBreakingCharacters)
{
    HubRecord record;
    auto hub = HubWithWords(record, Gbk(u"笨蛋|\r\nfuck|\r\n代.?练|\r\n垃圾|\r\n"));
    ASSERT_TRUE(hub->FilterLoaded());
    ASSERT_EQ("\x81\x46", Gbk(u"\u4e17"));
    struct Case {
        std::u16string in;
        std::u16string out;
    };
    const Case cases[] = {
        {u"你是笨蛋", u"你是^_^"},
        {u"FUCK you, Fuck!", u"^_^ you, ^_^!"},
        // U+4E17 is 0x81 0x46 in GBK: its trail byte is 'F' and must not start "Fuck".
        {u"\u4e17uck", u"\u4e17uck"},
        {u"\u4e17fuck", u"\u4e17^_^"},
        // A word with pattern syntax: the dot stands for one whole character.
        {u"找代练还是代打练", u"找^_^还是^_^"},
        {u"垃圾", u"^_^"},
        {u"笨蛋笨蛋", u"^_^^_^"},
        {u"你好", u"你好"},
        {u"", u""},
        // Characters GBK cannot hold pass untouched, next to words that are filtered.
        {u"한국어 café \U0001F600", u"한국어 café \U0001F600"},
        {u"\U0001F600笨蛋한", u"\U0001F600^_^한"},
    };
    for (const Case& c : cases) {
        std::u16string out = u"old";
        EXPECT_TRUE(hub->FilterText(c.in, out));
        EXPECT_TRUE(out == c.out) << Gbk(c.in);
    }
}

TEST(BannedWords, MessagesAreStoredFiltered)
{
    HubRecord record;
    auto hub = HubWithWords(record, Gbk(u"笨蛋|\r\n"));
    IMMsg message(7, u"大笨蛋", IMMsg::kChat, 1);
    EXPECT_TRUE(message.GetText() == u"大^_^");
    hub.reset();
    IMMsg unfiltered(7, u"大笨蛋", IMMsg::kChat, 1);
    EXPECT_TRUE(unfiltered.GetText() == u"大笨蛋") << "without a hub the text stays";
}

TEST(BannedWords, WithoutAListTextsPassUnchanged)
{
    HubRecord record;
    IMServer hub(nullptr, std::make_unique<FakeLinks>(record));
    EXPECT_FALSE(hub.FilterLoaded());
    std::u16string out;
    EXPECT_FALSE(hub.FilterText(u"笨蛋", out));
    EXPECT_TRUE(out == u"笨蛋");
}

std::string ShippedList()
{
    std::ifstream file(FELBIX_BANNED_WORDS, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

TEST(BannedWords, TheShippedListFiltersItsFirstAndLastWords)
{
    const std::string bytes = ShippedList();
    ASSERT_FALSE(bytes.empty());
    HubRecord record;
    auto hub = HubWithWords(record, bytes);
    ASSERT_TRUE(hub->FilterLoaded());
    std::u16string out;
    hub->FilterText(u"笨蛋 SHIT 垃圾 好", out);
    EXPECT_TRUE(out == u"^_^ ^_^ ^_^ 好");
}

#ifdef _WIN32
TEST(BannedWords, TheProgramReadsTheListFromItsResource)
{
    // The test program links the same resource as the program.
    std::unique_ptr<IMServer::Links> links = IMServer::NewProgramLinks();
    std::string bytes;
    ASSERT_TRUE(links->LoadBannedWords(bytes));
    EXPECT_EQ(ShippedList(), bytes);
    IMServer hub(nullptr);
    EXPECT_TRUE(hub.FilterLoaded());
}
#endif

}  // namespace
