/*
 * Checks ImSessionProgram, which joins a chat session to the hub, and to the shell when there is
 * one. Incoming text and connection changes go on to the hub and its open dialogs; tips, the pet's
 * record, pet events and the level table come from an IMHost, with quiet defaults when it is
 * absent. The remaining tests cover the UTF-8 and UTF-16 conversions and the texts that explain a
 * failed or lost connection.
 */
#include <memory>
#include <string>
#include <vector>

#include "testing/gtest.h"
#include "im/IMHost.h"
#include "im/IMServer.h"
#include "im/ImConnectionText.h"
#include "im/ImSessionProgram.h"
#include "common/native/gloox.h"
#include "petrec/PetInfo.h"
#include "im/tests/IMHubFakes.h"

namespace {

TEST(ImSessionProgram, BuddiesTextReachesTheHubAsUtf16WithItsSender)
{
    HubRecord record;
    auto owned = std::make_unique<FakeLinks>(record);
    FakeLinks* links = owned.get();
    IMServer hub(nullptr, std::move(owned));
    links->known = {"bob@localhost"};
    // Given neither shell nor hub: the text below still arrives, because the program finds the hub
    // living in this process.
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

// The shell's side as a test sees it: tips of one key, and what the pet said, what was filled and
// which events were raised, in order.
class RecordingShell : public IMHost {
public:
    // One list for several callbacks, so that their order can be checked too. TipText leaves no
    // line in it.
    std::vector<std::string> lines;

    void FillOwnRecord(PetInfo& own) override
    {
        // Differs from the 3 the test starts with, so that the fill can be seen.
        own.level = 12;
        lines.push_back("fill");
    }
    void RaisePetEvent(const char* event, const char* attribute) override
    {
        lines.push_back(std::string("event ") + event + " " + attribute);
    }
    std::string TipText(const char* key) override
    {
        return std::string(key) == "IDS_TIP_ADDEDASBUDDY" ? "%s and %s are buddies" : std::string();
    }
    bool SayPetMessage(const char* text) override
    {
        lines.push_back(std::string("say ") + text);
        return true;
    }
    int AutoAwayMinutes() override { return 9; }
    multicat_t* NewTwoPetSession(im_manager_t&) override { return nullptr; }
    const PetLevelTable& Levels() override { return levels; }

    // Ten points of experience a level.
    class Tens final : public PetLevelTable {
    public:
        int LevelOfExp(int exp) const override { return exp / 10; }
        void GetLevelExpSpan(int, int& stillNeeded, int& span) const override { stillNeeded = span = 10; }
    } levels;
};

TEST(ImSessionProgram, TipsRecordAndPetEventsAreTheShells)
{
    // Without the shell there are no tips, the record keeps what it has, no event is raised and there
    // are no levels.
    ImSessionProgram alone;
    EXPECT_EQ("", alone.GetTipText("IDS_TIP_ADDEDASBUDDY"));
    alone.ShowPetMessage("lost");
    // The same record serves both programs: it keeps level 3 without a shell and then gets 12 from
    // one.
    PetInfo own;
    own.level = 3;
    alone.FillOwnRecord(own);
    EXPECT_EQ(own.level, 3);
    // False tells the caller that nobody took the event; with a shell the same call returns true.
    EXPECT_FALSE(alone.RaisePetEvent("twopet", "travelstart"));
    EXPECT_EQ(alone.Levels().LevelOfExp(5000), 0);

    RecordingShell shell;
    ImSessionProgram program(&shell);
    EXPECT_EQ("%s and %s are buddies", program.GetTipText("IDS_TIP_ADDEDASBUDDY"));
    EXPECT_EQ("", program.GetTipText("IDS_TIP_OTHER"));
    EXPECT_EQ("", program.GetTipText(nullptr));
    program.ShowPetMessage("me and you are buddies");
    program.FillOwnRecord(own);
    EXPECT_EQ(own.level, 12);
    // Addresses are compared because the shell's own table must be passed on, not an equal one. At
    // ten points a level, 5000 then gives level 500, against 0 without a shell.
    EXPECT_EQ(&program.Levels(), &shell.levels);
    EXPECT_EQ(program.Levels().LevelOfExp(5000), 500);
    EXPECT_TRUE(program.RaisePetEvent("twopet", "travelstart"));
    EXPECT_EQ((std::vector<std::string>{"say me and you are buddies", "fill", "event twopet travelstart"}),
              shell.lines);
}

TEST(ImSessionProgram, TheHubsIdleMinutesAreTheShells)
{
    RecordingShell shell;
    // The shell answers 9; without one the host falls back to 5 minutes.
    EXPECT_EQ(9, IMServer::NewProgramHost(nullptr, &shell)->IdleMinutes());
    EXPECT_EQ(5, IMServer::NewProgramHost(nullptr, nullptr)->IdleMinutes());
}

TEST(ImSessionProgram, Utf8FromPeersBecomesUtf16AndBadBytesBecomeReplacements)
{
    // Decoding resumes at the byte after a bad one, so C0 AF gives two replacements, while the b
    // after a lone 80 survives.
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

TEST(ImSessionProgram, Utf16BecomesUtf8AndALoneSurrogateAReplacement)
{
    EXPECT_EQ(ImWideToUtf8(u"a宠\U0001F431"), u8"a宠\U0001F431");
    // The half pair finds no partner in x, so it alone becomes U+FFFD and x is kept.
    EXPECT_EQ(ImWideToUtf8(std::u16string(1, u'\xD800') + u"x"), u8"\uFFFDx");
}

TEST(ImSessionProgram, TheOpenDialogsHearOfTheConnectionsLossAndReturn)
{
    HubRecord record;
    IMServer hub(nullptr, std::make_unique<FakeLinks>(record));
    hub.AddDialogCreator(new FakeCreator(record, {IMMsg::kChat}));
    // The text is empty because the message serves just to open a dialog for peer 7, which then
    // hears of the changes.
    IMMsg open(7, u"", IMMsg::kChat, 1);
    hub.OpenDialog(open);
    // Drops the lines written while the dialog opened, leaving the two about the connection.
    record.lines.clear();
    ImSessionProgram program;
    program.OnConnectionChanged(false, gloox::ConnTlsFailed);
    program.OnConnectionChanged(true, 0);
    EXPECT_EQ((std::vector<std::string>{"dialog 0:7 connection lost", "dialog 0:7 connection back"}), record.lines);
}

TEST(ImConnectionText, NamesTheCause)
{
    // Parts are searched for, not whole texts, so the wording around them may change. State 18
    // shares the texts of a refused connection and a DNS error, while ConnParseError gets the text
    // for an unknown cause with its number, 8.
    const struct {
        int state;
        const char16_t* box;   // a part of the sign-in box
        const char16_t* line;  // a part of the line in the open chats
    } cases[] = {
        {gloox::ConnTlsFailed, u"证书", u"证书"},
        {gloox::ConnAuthenticationFailed, u"密码", u"密码"},
        {gloox::ConnConnectionRefused, u"尝试连接服务器失败", u"连不上"},
        {gloox::ConnDnsError, u"尝试连接服务器失败", u"连不上"},
        {18, u"尝试连接服务器失败", u"连不上"},
        {19, u"没有收到服务器反馈", u"没有反馈"},
        {gloox::ConnStreamClosed, u"关闭了连接", u"关闭了连接"},
        {gloox::ConnParseError, u"未知错误；请再试一次 ^_^ (错误代码 : 8\n)", u"错误代码 8"},
    };
    for (const auto& c : cases) {
        EXPECT_NE(ImConnectFailureText(c.state).find(c.box), std::u16string::npos) << c.state;
        EXPECT_NE(ImConnectionLostText(c.state).find(c.line), std::u16string::npos) << c.state;
    }
}

}  // namespace
