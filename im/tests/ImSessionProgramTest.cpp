#include <memory>
#include <string>

#include "testing/gtest.h"
#include "im/IMServer.h"
#include "im/ImSessionProgram.h"
#include "im/tests/IMHubFakes.h"

namespace {

TEST(ImSessionProgram, BuddiesTextReachesTheHubAsUtf16WithItsSender)
{
    HubRecord record;
    auto owned = std::make_unique<FakeLinks>(record);
    FakeLinks* links = owned.get();
    IMServer hub(nullptr, std::move(owned));
    links->known = {"bob@localhost"};
    ImSessionProgram program;

    program.PostIMText("bob@localhost/desk", u8"你好，小白！");
    program.PostIMText("mallory@elsewhere/x", u8"买金币");
    ASSERT_EQ(2u, hub.Queued().size());
    EXPECT_TRUE(hub.Queued()[0]->GetText() == u"你好，小白！");
    EXPECT_EQ("", hub.Queued()[0]->GetSenderAddress());
    EXPECT_EQ("mallory@elsewhere", hub.Queued()[1]->GetSenderAddress());

    program.NotifyBuddyOnline(77);
    EXPECT_TRUE(hub.IsWatched(77));
    program.NotifyBuddyOffline(77);
    EXPECT_FALSE(hub.IsWatched(77));
    // Nobody can answer a buddy request yet: it waits.
    EXPECT_EQ(ImSessionHost::BuddyAnswer::Later, program.OnBuddyRequest("mallory@elsewhere"));
}

TEST(ImSessionProgram, Utf8FromPeersBecomesUtf16AndBadBytesBecomeReplacements)
{
    const struct {
        std::string in;
        std::u16string out;
    } cases[] = {
        {"", u""},
        {"abc", u"abc"},
        {u8"宠物", u"宠物"},
        {"\xF0\x9F\x90\xB1", u"\U0001F431"},
        // A lone continuation byte, a cut sequence, an overlong '/', an encoded surrogate, a byte
        // no UTF-8 has.
        {std::string("a\x80") + "b", u"a\uFFFDb"},
        {"\xE5\xAE", u"\uFFFD\uFFFD"},
        {"\xC0\xAF", u"\uFFFD\uFFFD"},
        {"\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},
        {"\xFF", u"\uFFFD"},
    };
    for (const auto& c : cases)
        EXPECT_TRUE(ImUtf8ToWide(c.in) == c.out) << c.in;
}

}  // namespace
