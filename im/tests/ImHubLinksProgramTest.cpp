/*
 * Checks ImHubLinksProgram, which passes what buddies send on to the hub and the pet's messages on
 * to the shell. Text from peers arrives as UTF-8 and reaches the hub's queue as UTF-16; tips and
 * pet messages go through two functions installed with SetPetMessages. The conversion is also
 * tested alone, on malformed bytes too.
 */
#include <memory>
#include <string>
#include <vector>

#include "testing/gtest.h"
#include "im/IMServer.h"
#include "im/ImHubLinksProgram.h"
#include "im/tests/IMHubFakes.h"

namespace {

TEST(ImHubLinksProgram, BuddiesTextReachesTheHubAsUtf16WithItsSender)
{
    HubRecord record;
    auto owned = std::make_unique<FakeLinks>(record);
    FakeLinks* links = owned.get();
    IMServer hub(nullptr, std::move(owned));
    links->known = {"bob@localhost"};
    // Constructed without a hub: its calls have to find the one living in this process, so the hub
    // above must still exist when they are made.
    ImHubLinksProgram program;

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
    EXPECT_EQ(ImHubLinks::BuddyAnswer::Later, program.OnBuddyRequest("mallory@elsewhere"));
}

// A global because SetPetMessages gets plain functions, which cannot carry a test's own state. The
// test clears it before use.
std::vector<std::string> gSaid;

std::string Tips(const char* key)
{
    return std::string(key) == "IDS_TIP_ADDEDASBUDDY" ? "%s and %s are buddies" : std::string();
}

bool Say(const char* text)
{
    gSaid.push_back(text);
    return true;
}

TEST(ImHubLinksProgram, TipsComeFromTheShellAndThePetSaysThem)
{
    gSaid.clear();
    ImHubLinksProgram program;
    // Before the shell installed its side there are no tips.
    EXPECT_EQ("", program.GetTipText("IDS_TIP_ADDEDASBUDDY"));
    program.ShowPetMessage("lost");
    EXPECT_TRUE(gSaid.empty());

    program.SetPetMessages(&Tips, &Say);
    EXPECT_EQ("%s and %s are buddies", program.GetTipText("IDS_TIP_ADDEDASBUDDY"));
    EXPECT_EQ("", program.GetTipText("IDS_TIP_OTHER"));
    // A null key must not reach Tips, which would build a std::string from it.
    EXPECT_EQ("", program.GetTipText(nullptr));
    program.ShowPetMessage("me and you are buddies");
    EXPECT_EQ(std::vector<std::string>{"me and you are buddies"}, gSaid);
}

TEST(ImHubLinksProgram, Utf8FromPeersBecomesUtf16AndBadBytesBecomeReplacements)
{
    // Bad input costs one replacement per byte, not one per sequence: the cut E5 AE gives two, the
    // encoded surrogate ED A0 80 three.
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
