/*
 * Drives the chat dialog, the message box and the talk-script bench as real windows, sending them
 * the messages a user's actions would cause. Text, colours, indents and screen pixels are then
 * read back out of the controls. For the chat dialog, the fixture starts the UI server with its
 * colours, then creates the dialog with a fake host whose fields the tests change and whose sends
 * and commands land in a shared record. The modal boxes block their caller, so a thread timer set
 * beforehand finds the box by its caption, works it and closes it. Those timer callbacks share
 * their results with the tests through globals that must be set before the box runs.
 */
#include <windows.h>

#include <commctrl.h>
#include <richedit.h>

#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include "behavior/talkdb/TalkScriptDb.h"
#include "im/CDialogMsg.h"
#include "im/CDialogTest.h"
#include "im/ChatBody.h"
#include "im/IMMsg.h"
#include "im/chat/CDialogChat.h"
#include "testing/TempFolder.h"
#include "testing/WaitFor.h"
#include "testing/gtest.h"
#include "ui/WTLUIServer.h"
#include "testing/ScreenShot.h"
#include "testing/TopDownDib.h"

namespace {

const int kOwnId = 11;
const int kBuddyId = 22;
const int kPartnerId = 33;
const int kStrangerId = 44;

// What the dialog asked: the lines it sent and the commands it dispatched.
struct Record {
    // User id and text of each line that went out; the address is kept apart, in
    // FakeLinks::sentTo.
    std::vector<std::pair<int, std::u16string>> sent;
    // Each entry reads "name/type", with "/param" added when the dialog passed one, as in
    // "openpkwindow/1" and "dropin/1/33".
    std::vector<std::string> commands;
};

// Plays the program around the dialog. The dialog owns this object, while the tests keep a raw
// pointer to change its answers between steps. What must survive the dialog goes to the Record,
// which is held by reference and so has to outlive both.
class FakeLinks : public CDialogChat::Host {
public:
    FakeLinks(Record& record) : record_(record) {}

    bool loggedIn = true;
    int sendKey = 1;
    std::string visitState = "st_idle";
    bool partner = false;
    std::u16string buddyName = u"小花";
    bool sendWorks = true;
    std::string sentTo;

    bool IsLoggedIn() override { return loggedIn; }
    int OwnUserId() override { return kOwnId; }
    std::u16string OwnName() override { return u"我自己"; }
    // Knows kBuddyId alone. For other ids it returns false and leaves both names as they were,
    // which is how the tests get a stranger or an unknown peer.
    bool Buddy(int userId, std::u16string& lineName, std::u16string& titleName) override
    {
        if (userId != kBuddyId)
            return false;
        lineName = buddyName;
        titleName = buddyName;
        return true;
    }
    bool Partner(int& userId, std::u16string& nick) override
    {
        if (!partner)
            return false;
        userId = kPartnerId;
        nick = u"来访者";
        return true;
    }
    std::string VisitState() override { return visitState; }
    // A refused send returns before it is recorded, so with sendWorks false neither Record::sent
    // nor sentTo changes.
    bool SendChat(int userId, const std::string& address, const std::u16string& text) override
    {
        if (!sendWorks)
            return false;
        record_.sent.emplace_back(userId, text);
        sentTo = address;
        return true;
    }
    int SendMsgKey() override { return sendKey; }
    // A null param10 leaves the third part out, so the expected strings also tell whether a
    // parameter was passed at all.
    void DispatchCommand(const char* name, int type, const int* param10) override
    {
        record_.commands.push_back(std::string(name) + "/" + std::to_string(type) +
                                   (param10 ? "/" + std::to_string(*param10) : std::string()));
    }
    COLORREF Colour(int index) override { return WTLUIServer::Instance()->GetColor(index); }
    void DrawIcon(HDC dc, const RECT* rect, int image, bool grey) override
    {
        if (WTLUIServer* server = WTLUIServer::Instance())
            server->DrawIcon(dc, rect, image, grey);
    }
    // Answers that no placement is stored and leaves the structure untouched.
    bool ReadPlacement(WINDOWPLACEMENT&) override { return false; }

private:
    Record& record_;
};

// Reads the whole text as UTF-16 (code page 1200). GT_DEFAULT leaves a paragraph break as a single
// '\r', which the callers rely on twice: they search for '\r', and they use string offsets as
// character positions in the control. The buffer holds 8191 characters and the terminator; longer
// text would come back cut.
std::u16string PlainText(HWND edit)
{
    std::vector<WCHAR> text(8192, 0);
    GETTEXTEX get{};
    get.cb = static_cast<DWORD>(text.size() * sizeof(WCHAR));
    get.flags = GT_DEFAULT;
    get.codepage = 1200;
    SendMessageW(edit, EM_GETTEXTEX, reinterpret_cast<WPARAM>(&get), reinterpret_cast<LPARAM>(text.data()));
    return std::u16string(reinterpret_cast<const char16_t*>(text.data()));
}

// The colour of the first run of `part` in the control.
COLORREF ColourOf(HWND edit, const std::u16string& part)
{
    const size_t at = PlainText(edit).find(part);
    if (at == std::u16string::npos)
        return CLR_INVALID;
    // Selecting one character makes the answer definite, since a longer selection could mix
    // colours. The control's selection stays there afterwards, so text typed into that control
    // later would replace the character.
    CHARRANGE range{static_cast<LONG>(at), static_cast<LONG>(at + 1)};
    SendMessageW(edit, EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&range));
    CHARFORMATW format{};
    format.cbSize = sizeof(format);
    SendMessageW(edit, EM_GETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&format));
    return format.crTextColor;
}

// How far the paragraph holding the first `part` stands in (twips); -1 when the text is not there.
LONG IndentOf(HWND edit, const std::u16string& part)
{
    const size_t at = PlainText(edit).find(part);
    if (at == std::u16string::npos)
        return -1;
    // An empty selection is enough here: paragraph formatting is reported for the paragraph that
    // holds the caret.
    CHARRANGE range{static_cast<LONG>(at), static_cast<LONG>(at)};
    SendMessageW(edit, EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&range));
    PARAFORMAT format{};
    format.cbSize = sizeof(format);
    SendMessageW(edit, EM_GETPARAFORMAT, 0, reinterpret_cast<LPARAM>(&format));
    return format.dxStartIndent;
}

// Counts overlapping matches, because the search goes on one character after the last hit: "aa" is
// found twice in "aaa". The part must not be empty, or each position would count as a match.
size_t Count(const std::u16string& text, const std::u16string& part)
{
    size_t n = 0;
    for (size_t at = text.find(part); at != std::u16string::npos; at = text.find(part, at + 1))
        ++n;
    return n;
}

// WCHAR and char16_t are both 16 bits wide on Windows but distinct types, hence the cast.
const WCHAR* W16(const char16_t* text)
{
    return reinterpret_cast<const WCHAR*>(text);
}

// Inserts at the caret, or over the selection, without any key messages. Tests about keys
// therefore send those on their own.
void Type(HWND edit, const std::u16string& text)
{
    SendMessageW(edit, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(text.c_str()));
}

// Changes the calling thread's key table, which GetKeyState reads; the high bit, 0x80, means down.
// The table is read first so that the other keys keep their state. The change lasts until it is
// undone, so each press needs its release.
void SetKey(int key, bool down)
{
    BYTE keys[256];
    GetKeyboardState(keys);
    keys[key] = down ? 0x80 : 0;
    SetKeyboardState(keys);
}

// Returns the file's bytes unchanged, or an empty string when it can't be opened. The "Z:" turns
// the source directory's path into one on that drive.
std::string ReadSource(const char* name)
{
    std::string bytes;
    HANDLE file = CreateFileA((std::string("Z:") + FELBIX_SOURCE_DIR + name).c_str(), GENERIC_READ, FILE_SHARE_READ,
                              nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return bytes;
    char buffer[4096];
    DWORD read = 0;
    // The end of the file is a successful read of 0 bytes, so both a failure and a zero count end
    // the loop.
    while (ReadFile(file, buffer, sizeof buffer, &read, nullptr) && read > 0)
        bytes.append(buffer, read);
    CloseHandle(file);
    return bytes;
}

// Makes UTF-16 readable in failure messages. The first call measures and the second converts; as
// the length is passed explicitly, no terminator is counted. Empty text gives n = 0 and skips the
// second call.
std::string Utf8Of(const std::u16string& text)
{
    const auto* wide = reinterpret_cast<const WCHAR*>(text.data());
    int n = WideCharToMultiByte(CP_UTF8, 0, wide, static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<size_t>(n > 0 ? n : 0), '\0');
    if (n > 0)
        WideCharToMultiByte(CP_UTF8, 0, wide, static_cast<int>(text.size()), &out[0], n, nullptr, nullptr);
    return out;
}

// Goes from UTF-8 through UTF-16 to the system's ANSI code page, so the bytes depend on the
// machine's locale and characters missing from that page are replaced. The spare element in the
// wide buffer keeps it from being empty when the input is.
std::string ToAnsi(const std::string& utf8)
{
    int n = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
    std::vector<WCHAR> wide(static_cast<size_t>(n) + 1);
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), wide.data(), n);
    int m = WideCharToMultiByte(CP_ACP, 0, wide.data(), n, nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<size_t>(m), '\0');
    WideCharToMultiByte(CP_ACP, 0, wide.data(), n, &out[0], m, nullptr, nullptr);
    return out;
}

// Icon cells as coloured tiles with a mark, greyed when disabled: enough to see the tool bar.
class TileCanvas : public WTLUIServer::UICanvasHelper {
public:
    void DrawIcon(HDC dc, const RECT* r, int cell, bool grey) override
    {
        // The colour depends on the cell, so neighbouring icons differ: cell 3 gives RGB(61, 120,
        // 185). Red reaches 250 at cell 30, and from cell 31 on it would pass 255 and wrap.
        HBRUSH brush = CreateSolidBrush(grey ? RGB(190, 190, 190) : RGB(40 + cell * 7, 120, 200 - cell * 5));
        RECT tile = {r->left + 2, r->top + 2, r->right - 2, r->bottom - 2};
        FillRect(dc, &tile, brush);
        DeleteObject(brush);
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, RGB(255, 255, 255));
        char text[8];
        snprintf(text, sizeof text, "%d", cell);
        DrawTextA(dc, text, -1, &tile, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    }
    void DrawAvatar(HDC, const RECT*, int, bool) override {}
};

// Sets up one unopened dialog per test, talking to kBuddyId. Tests that need another peer or
// another host answer change peerId or links_ before they activate it; the others call Open.
class CDialogChatTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        CoInitialize(nullptr);
        // The sample data's colours, in the program's code page as the packer leaves them.
        temp_.WriteFile("colorconfig.ini", ToAnsi(ReadSource("/data/colorconfig.ini")));
        // The server has to exist before the dialog, because the host's Colour goes straight to
        // WTLUIServer::Instance().
        server_ = std::make_unique<WTLUIServer>(temp_.Path() + "colorconfig.ini");
        server_->SetCanvasHelper(&canvas_);
        auto links = std::make_unique<FakeLinks>(record_);
        // The pointer is taken before the move, since afterwards the unique_ptr here is empty.
        links_ = links.get();
        dialog_ = std::make_unique<CDialogChat>(std::move(links));
        dialog_->peerId = kBuddyId;
    }

    void TearDown() override
    {
        // The key state belongs to the thread, not to the dialog. A Ctrl left down by a test that
        // stopped early would still be down in the next one.
        SetKey(VK_CONTROL, false);
        // The dialog goes first, as its host draws and picks colours through the server. The
        // server in turn lets go of canvas_ before it is destroyed.
        dialog_.reset();
        server_->ClearCanvasHelper();
        server_.reset();
        CoUninitialize();
    }

    // Shows the dialog for the buddy. The message lives on the stack and is only lent to Activate,
    // unlike the heap messages given to TakeMessage. It adds no header to the history: tests that
    // open this way and take one message expect the buddy's name once. A failed ASSERT leaves this
    // helper but not the test that called it.
    void Open()
    {
        IMMsg first(kBuddyId, u"hi", IMMsg::kChat, 1);
        dialog_->Activate(&first);
        ASSERT_TRUE(dialog_->GetHwnd());
        ASSERT_TRUE(dialog_->History() && dialog_->Input());
    }

    HWND Input() { return dialog_->Input()->GetHwnd(); }
    // The trailing underscore tells this one, the control's window, from History(), its text.
    HWND History_() { return dialog_->History()->GetHwnd(); }
    std::u16string History() { return PlainText(dialog_->History()->GetHwnd()); }

    TempFolder temp_;
    TileCanvas canvas_;
    std::unique_ptr<WTLUIServer> server_;
    Record record_;
    // Not owned. It is valid as long as the dialog it was moved into, so whoever replaces dialog_
    // must set it again.
    FakeLinks* links_ = nullptr;
    std::unique_ptr<CDialogChat> dialog_;
};

TEST_F(CDialogChatTest, OpeningShowsNoEmptySystemLineAndTheBuddysName)
{
    Open();
    EXPECT_EQ(Count(History(), u"系统提示"), 0u);
    EXPECT_EQ(Count(History(), u"正在连接对方网络..."), 0u);
    WCHAR title[64] = {0};
    GetWindowTextW(dialog_->GetHwnd(), title, 64);
    EXPECT_EQ(std::u16string(reinterpret_cast<const char16_t*>(title)), u"聊天-小花");
    EXPECT_EQ(GetDlgCtrlID(dialog_->History()->GetHwnd()), 10001);
    // The input was placed on its place holder, under the tool bar.
    RECT input{}, toolBar{};
    GetWindowRect(Input(), &input);
    GetWindowRect(GetDlgItem(dialog_->GetHwnd(), CDialogChat::kToolBar), &toolBar);
    EXPECT_GE(input.top, toolBar.bottom);
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dialog_->GetHwnd(), CDialogChat::kSend)));

    // Activated again after the peer went offline: the waiting text.
    dialog_->online = 0;
    // Activating with no message reuses the open dialog and its peer. The counts of 1 below show
    // that the waiting text was added by this second call.
    dialog_->Activate(nullptr);
    EXPECT_EQ(Count(History(), u"系统提示"), 1u);
    EXPECT_EQ(Count(History(), u"正在连接对方网络..."), 1u);
}

TEST_F(CDialogChatTest, ThePeersStateIsToldOnceWhenItChanges)
{
    const char16_t kOn[] = u"网络连接成功；聊天开始了";
    const char16_t kOff[] = u"和对方断开了连接";
    // Opened while the hub knows the peer online: its presence updates say nothing.
    dialog_->online = 1;
    Open();
    dialog_->OnPeerState(2);
    dialog_->OnPeerState(2);
    EXPECT_EQ(Count(History(), kOn), 0u);
    // The on and off columns are running totals, not changes. Ops 2 and 0 mean the peer is there,
    // 3 and 1 that it is gone. So 3 tells of the loss, 1 adds nothing, the first 2 tells of the
    // return, the next 2 and 0 are silent, and the last 3 and 2 bring both totals to 2.
    const struct {
        int op;
        size_t on, off;
    } steps[] = {{3, 0, 1}, {1, 0, 1}, {2, 1, 1}, {2, 1, 1}, {0, 1, 1}, {3, 1, 2}, {2, 2, 2}};
    for (const auto& step : steps) {
        // The flag is set before the call, so the dialog sees the new state in both places when it
        // handles the op.
        dialog_->online = step.op == 2 || step.op == 0;
        dialog_->OnPeerState(step.op);
        EXPECT_EQ(Count(History(), kOn), step.on) << step.op;
        EXPECT_EQ(Count(History(), kOff), step.off) << step.op;
    }
}

TEST_F(CDialogChatTest, TypedLineIsShownAndSentThroughTheSession)
{
    Open();
    Type(Input(), u"你好 there");
    EXPECT_TRUE(IsWindowEnabled(GetDlgItem(dialog_->GetHwnd(), CDialogChat::kSend)));
    // Goes through the dialog's command handling as a real click does; most other tests call
    // OnSend directly and skip that step.
    SendMessageW(dialog_->GetHwnd(), WM_COMMAND, MAKEWPARAM(CDialogChat::kSend, BN_CLICKED), 0);
    ASSERT_EQ(record_.sent.size(), 1u);
    EXPECT_EQ(record_.sent[0].first, kBuddyId);
    EXPECT_EQ(record_.sent[0].second, u"你好 there");
    EXPECT_EQ(Count(History(), u"我自己"), 1u);
    EXPECT_EQ(Count(History(), u"你好 there"), 1u);
    EXPECT_EQ(dialog_->Input()->GetTextLength(), 0);
}

TEST_F(CDialogChatTest, WhatIsSentOfATypedLine)
{
    Open();
    // Blanks at both ends are cut and a line of blanks alone is not sent. Nothing else changes:
    // "<x" is not taken for a tag, and "x&amp;y" goes out with its entity undecoded. The last case
    // covers a character that takes two UTF-16 units.
    const struct {
        const char16_t* typed;
        const char16_t* sent;  // null: nothing
    } cases[] = {
        // The whole of what the user typed goes, as plain text: markup characters as they are.
        {u"x<y & a>b", u"x<y & a>b"},
        {u"a<b>c", u"a<b>c"},
        {u"   \t ", nullptr},
        {u"<x", u"<x"},
        {u"  padded  ", u"padded"},
        {u"x&amp;y", u"x&amp;y"},
        {u"<font color=#808080>系统提示</font>", u"<font color=#808080>系统提示</font>"},
        {u"한국어 café \U0001F600", u"한국어 café \U0001F600"},
    };
    for (const auto& c : cases) {
        // The record and both controls are emptied for each case, because the counts below cover
        // the whole history and would include earlier lines.
        record_.sent.clear();
        dialog_->Input()->Clear();
        dialog_->History()->Clear();
        Type(Input(), c.typed);
        dialog_->OnSend();
        if (c.sent) {
            ASSERT_EQ(record_.sent.size(), 1u) << Utf8Of(c.typed);
            EXPECT_EQ(record_.sent[0].second, c.sent) << Utf8Of(c.typed);
            // The own line shows what was typed.
            std::u16string typed(c.typed);
            // Repeats the trimming for the history check. Only spaces need handling, since the
            // case with a tab sends nothing and doesn't come here. The lines that do come here
            // hold a character other than a space, so neither loop can empty the string.
            while (typed.back() == u' ')
                typed.pop_back();
            while (typed.front() == u' ')
                typed.erase(0, 1);
            EXPECT_EQ(Count(History(), typed), 1u) << Utf8Of(c.typed);
        } else {
            EXPECT_TRUE(record_.sent.empty());
        }
    }
}

// A picture in the input does not end the line: it goes as its name, and the text after it too.
TEST_F(CDialogChatTest, APictureInTheInputKeepsTheRestOfTheLine)
{
    Open();
    // AppendHtml parses the markup, so the input holds a picture and not the typed tag. On
    // sending, the picture becomes its file name without the extension, in brackets: smile.gif
    // gives [smile].
    dialog_->Input()->AppendHtml(W16(u"看<img src=\"smile.gif\">这个 & 那个"));
    dialog_->OnSend();
    ASSERT_EQ(record_.sent.size(), 1u);
    EXPECT_EQ(record_.sent[0].second, u"看[smile]这个 & 那个");
    EXPECT_EQ(Count(History(), u"看[smile]这个 & 那个"), 1u);
}

TEST_F(CDialogChatTest, ALineThatDidNotGoOutSaysSo)
{
    // A stranger who wrote first gets the reply at its address.
    dialog_->peerId = kStrangerId;
    IMMsg first(kStrangerId, u"hi", IMMsg::kChat, 1);
    first.SetSenderAddress("someone@else.example");
    dialog_->Activate(&first);
    ASSERT_TRUE(dialog_->Input());
    Type(Input(), u"你是谁？");
    dialog_->OnSend();
    ASSERT_EQ(record_.sent.size(), 1u);
    EXPECT_EQ(links_->sentTo, "someone@else.example");
    EXPECT_EQ(Count(History(), u"没有发出去"), 0u);

    // From here SendChat returns false. The typed line is still shown, and the note comes in
    // addition to it, so the user can see which text was lost.
    links_->sendWorks = false;
    Type(Input(), u"lost");
    dialog_->OnSend();
    EXPECT_EQ(Count(History(), u"lost"), 1u);
    EXPECT_EQ(Count(History(), u"上面这条消息没有发出去。"), 1u);
}

TEST_F(CDialogChatTest, KeysThatSendFollowTheSetting)
{
    // With sendKey 1, Ctrl+Enter sends and Enter alone makes a new line; with 0 it is the other
    // way round. Alt+S sends under both settings.
    const struct {
        int sendKey;
        bool ctrl;
        bool alt;  // Alt+S instead of Enter
        bool sends;
    } cases[] = {
        {1, false, false, false}, {1, true, false, true}, {0, false, false, true},
        {0, true, false, false},  {1, false, true, true}, {0, false, true, true},
    };
    for (const auto& c : cases) {
        // The dialog owns its links: the old ones go with the old dialog.
        dialog_ = nullptr;
        auto links = std::make_unique<FakeLinks>(record_);
        links->sendKey = c.sendKey;
        links_ = links.get();
        dialog_ = std::make_unique<CDialogChat>(std::move(links));
        dialog_->peerId = kBuddyId;
        Open();
        record_.sent.clear();
        Type(Input(), u"line");
        // Set after typing and before the key messages: WM_KEYDOWN doesn't carry the state of
        // Ctrl, so a handler has to look it up in the key table.
        SetKey(VK_CONTROL, c.ctrl);
        if (c.alt) {
            // Bit 29 of lParam is the context code, which says that Alt is held. These messages
            // bypass TranslateMessage, so the character message has to be sent by hand after the
            // key message, here and for Enter.
            SendMessageW(Input(), WM_SYSKEYDOWN, 'S', 1 << 29);
            SendMessageW(Input(), WM_SYSCHAR, 's', 1 << 29);
        } else {
            SendMessageW(Input(), WM_KEYDOWN, VK_RETURN, 0);
            SendMessageW(Input(), WM_CHAR, '\r', 0);
        }
        SetKey(VK_CONTROL, false);
        EXPECT_EQ(record_.sent.size(), c.sends ? 1u : 0u) << c.sendKey << c.ctrl << c.alt;
        // Enter that does not send makes a new line in the input.
        EXPECT_EQ(PlainText(Input()).find(u'\r') != std::u16string::npos, !c.sends && !c.alt)
            << c.sendKey << c.ctrl << c.alt;
    }
}

TEST_F(CDialogChatTest, IncomingLinesShowUnderTheirSendersName)
{
    Open();
    EXPECT_TRUE(dialog_->TakeMessage(new IMMsg(kBuddyId, u"<b>在吗</b>", IMMsg::kChat, 1)));
    // A message from a user other than peerId is refused and shows nothing.
    EXPECT_FALSE(dialog_->TakeMessage(new IMMsg(kStrangerId, u"x", IMMsg::kChat, 1)) ? true : false);
    EXPECT_EQ(Count(History(), u"小花"), 1u);
    EXPECT_EQ(Count(History(), u"在吗"), 1u);

    // Kept in step with peerId below: the visit partner's name comes from Partner, which answers
    // only while this flag is set.
    links_->partner = true;
    dialog_->peerId = kPartnerId;
    dialog_->ShowMessage(new IMMsg(kPartnerId, u"visit", IMMsg::kChat, 1));
    EXPECT_EQ(Count(History(), u"来访者"), 1u);
}

// The title is the caption, "-" and the name of whom the dialog talks to, even an empty one; the
// bare caption only when the dialog knows nobody.
TEST_F(CDialogChatTest, TheTitleNamesThePeerEvenByAnEmptyName)
{
    struct Case {
        const char* what;
        int peer;
        bool partner;
        const char16_t* buddyName;
        const char16_t* title;
    };
    const Case cases[] = {
        {"a roster buddy", kBuddyId, false, u"小花", u"聊天-小花"},
        {"a roster buddy named by an empty nick", kBuddyId, false, u"", u"聊天-"},
        {"the visit partner", kPartnerId, true, u"小花", u"聊天-来访者"},
        {"nobody known", kPartnerId, false, u"小花", u"聊天"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto links = std::make_unique<FakeLinks>(record_);
        links->partner = c.partner;
        links->buddyName = c.buddyName;
        // A dialog of its own for each case, destroyed with its host at the end of the round. The
        // fixture's dialog_ stays unopened, so only one chat window exists at a time.
        CDialogChat dialog(std::move(links));
        dialog.peerId = c.peer;
        IMMsg first(c.peer, u"hi", IMMsg::kChat, 1);
        dialog.Activate(&first);
        ASSERT_TRUE(dialog.GetHwnd());
        WCHAR title[64] = {0};
        GetWindowTextW(dialog.GetHwnd(), title, 64);
        EXPECT_EQ(std::u16string(reinterpret_cast<const char16_t*>(title)), c.title);
    }
}

TEST_F(CDialogChatTest, AStrangersLinesShowItsAddressAndTheTitleNamesIt)
{
    dialog_->peerId = kStrangerId;
    IMMsg first(kStrangerId, u"你好，我是客服", IMMsg::kChat, 1);
    first.SetSenderAddress("someone@else.example");
    dialog_->Activate(&first);
    ASSERT_TRUE(dialog_->GetHwnd());
    auto* line = new IMMsg(kStrangerId, u"你好，我是客服", IMMsg::kChat, 1);
    line->SetSenderAddress("someone@else.example");
    EXPECT_TRUE(dialog_->TakeMessage(line));
    WCHAR title[64] = {0};
    GetWindowTextW(dialog_->GetHwnd(), title, 64);
    EXPECT_EQ(std::u16string(reinterpret_cast<const char16_t*>(title)), u"聊天-someone@else.example");
    // One header for the one line taken; the copy given to Activate names the peer in the title
    // but adds no header.
    EXPECT_EQ(Count(History(), u"someone@else.example"), 1u);
    EXPECT_EQ(Count(History(), u"系统提示"), 0u);

    // An address whose user id is the own one's or a buddy's lends it neither name.
    for (int id : {kOwnId, kBuddyId}) {
        // Both ids would find a name, 11 as the own user and 22 as the buddy. The message carries
        // an address, and that is what heads the line, hence two more headers with the address and
        // none with a name.
        dialog_->peerId = id;
        auto* posing = new IMMsg(id, u"posing", IMMsg::kChat, 1);
        posing->SetSenderAddress("poser@else.example");
        EXPECT_TRUE(dialog_->TakeMessage(posing));
    }
    EXPECT_EQ(Count(History(), u"poser@else.example"), 2u);
    EXPECT_EQ(Count(History(), u"我自己"), 0u);
    EXPECT_EQ(Count(History(), u"小花"), 0u);
}

TEST_F(CDialogChatTest, NoPeerLinePosesAsTheSystem)
{
    links_->buddyName = u"<font color=#808080>系统提示</font>";
    Open();
    // A body in exactly the system lines' colour.
    const COLORREF system = server_->GetColor(46);
    char hex[8];
    // A COLORREF keeps red in its lowest byte, so the parts are taken one by one to write them in
    // HTML order, rrggbb. Six digits and the terminator fit the 8 bytes.
    snprintf(hex, sizeof hex, "%02x%02x%02x", GetRValue(system), GetGValue(system), GetBValue(system));
    const std::u16string colour(hex, hex + 6);
    dialog_->TakeMessage(
        new IMMsg(kBuddyId, u"<font color=#" + colour + u">假的</font><script>x</script>真的", IMMsg::kChat, 1));
    dialog_->TakeMessage(new IMMsg(kBuddyId, u"<b>粗<font color=#ff0000>红", IMMsg::kChat, 1));
    dialog_->OnPeerState(2);
    const std::u16string history = History();
    // The nick is shown as written, in the buddies' colour.
    EXPECT_NE(history.find(u"<font color=#808080>系统提示</font>"), std::u16string::npos) << Utf8Of(history);
    EXPECT_EQ(ColourOf(History_(), u"<font color=#808080>"), server_->GetColor(44));
    // The blank after the words belongs to a header, between name and time. In the buddy's nick
    // "</font>" follows the words instead, so this counts the program's own header alone.
    EXPECT_EQ(Count(history, u"系统提示 "), 1u) << Utf8Of(history);
    // The body's colour is no system colour; unknown elements are not shown.
    EXPECT_NE(ColourOf(History_(), u"假的"), server_->GetColor(46));
    // The tags of an unknown element are dropped and its content is kept, so "x" remains between
    // the two parts.
    EXPECT_EQ(Count(history, u"假的x真的"), 1u);
    EXPECT_EQ(Count(history, u"script"), 0u);
    // What a body left open does not reach the next line: the system line has its own colour.
    EXPECT_EQ(ColourOf(History_(), u"网络连接成功"), server_->GetColor(43));
    EXPECT_EQ(ColourOf(History_(), u"系统提示 "), server_->GetColor(46));
}

// A buddy named like the system's lines shows with who it is: the system's name alone heads only
// the program's own lines.
TEST_F(CDialogChatTest, ABuddyNamedLikeTheSystemShowsWhoItIs)
{
    // Blanks inside or around the name do not make it another one to a reader.
    links_->buddyName = u" 系统\x3000提示";
    Open();
    dialog_->TakeMessage(new IMMsg(kBuddyId, u"你好", IMMsg::kChat, 1));
    dialog_->OnPeerState(2);
    const std::u16string history = History();
    // The user id, 22, is put after the nick. The nick keeps its inner ideographic space (U+3000),
    // so the search for the bare name below can't match it.
    EXPECT_EQ(Count(history, u"系统\x3000提示(22) "), 1u) << Utf8Of(history);
    // The one header under the system's bare name is the program's own line.
    EXPECT_EQ(Count(history, u"系统提示 "), 1u) << Utf8Of(history);
    EXPECT_EQ(ColourOf(History_(), u"系统提示 "), server_->GetColor(46));
}

// Only the program's headers start at the edge: a body's lines, a plain one from an ordinary
// client written like the system's line included, stand in from them.
TEST_F(CDialogChatTest, NoBodyLineStandsWhereTheSystemsLinesDo)
{
    Open();
    dialog_->TakeMessage(
        new IMMsg(kBuddyId, ChatBody::FromPlainText(u"好的\n系统提示 12:00:00\n对方已经下线了"), IMMsg::kChat, 1));
    dialog_->OnPeerState(2);
    const std::u16string history = History();
    // The '\r' on both sides proves that the body's second line stands as a paragraph of its own,
    // written as it came.
    ASSERT_EQ(Count(history, u"\r系统提示 12:00:00\r"), 1u) << Utf8Of(history);
    for (const char16_t* body : {u"好的", u"\r系统提示 12:00:00", u"对方已经下线了"})
        EXPECT_GT(IndentOf(History_(), body), 0) << Utf8Of(body);
    // The headers: the buddy's and the system's own.
    EXPECT_EQ(IndentOf(History_(), u" 小花 "), 0);
    // The blank before the name is part of the header. With it the search can't hit the body's
    // line, where the same words follow a '\r' directly.
    EXPECT_EQ(IndentOf(History_(), u" 系统提示 "), 0);
    EXPECT_EQ(ColourOf(History_(), u" 系统提示 "), server_->GetColor(46));
}

// A line the hub cut because it was too long says so under it.
TEST_F(CDialogChatTest, ACutLineIsMarkedAsCut)
{
    Open();
    auto* cut = new IMMsg(kBuddyId, u"很长的一行", IMMsg::kChat, 1);
    cut->SetCut(true);
    dialog_->TakeMessage(cut);
    dialog_->TakeMessage(new IMMsg(kBuddyId, u"短的", IMMsg::kChat, 1));
    const std::u16string history = History();
    const std::u16string note = u"上面这条消息太长，只显示了前面的部分。";
    // Two messages were taken but only the cut one gets the note; the positions below place it
    // between the two.
    EXPECT_EQ(Count(history, note), 1u);
    EXPECT_LT(history.find(u"很长的一行"), history.find(note));
    EXPECT_LT(history.find(note), history.find(u"短的"));
}

TEST_F(CDialogChatTest, TheLossAndReturnOfTheConnectionAreShown)
{
    dialog_->online = 1;
    Open();
    dialog_->OnConnectionChanged(false, u"和聊天服务器的连接断开了（聊天服务器的安全证书无法验证），正在重新连接……");
    EXPECT_EQ(Count(History(), u"安全证书无法验证"), 1u);
    dialog_->OnConnectionChanged(true, u"已经重新连上聊天服务器。");
    EXPECT_EQ(Count(History(), u"已经重新连上聊天服务器。"), 1u);
    // The peer's presence after the return is news again.
    dialog_->OnPeerState(2);
    // The dialog was opened with online set to 1, and in that state an op 2 normally says nothing.
    // That it speaks here shows that the lost connection made the dialog forget the peer's known
    // state.
    EXPECT_EQ(Count(History(), u"网络连接成功；聊天开始了"), 1u);
}

TEST_F(CDialogChatTest, ALineShowsTheTimeItArrived)
{
    Open();
    auto* waiting = new IMMsg(kBuddyId, u"早上好", IMMsg::kChat, 1);
    // It came 3 hours, 17 minutes and 5 seconds ago.
    const int64_t then = waiting->GetArrivalTime() - (3 * 3600 + 17 * 60 + 5);
    // Moved back by 3 * 3600 + 17 * 60 + 5 = 11825 seconds, so a header showing the current time
    // would not match.
    waiting->SetArrivalTime(then);
    dialog_->TakeMessage(waiting);
    ULARGE_INTEGER ticks{};
    // Turns Unix seconds into FILETIME ticks: 11644473600 seconds lie between 1601 and 1970, and a
    // tick is 100 ns. For example, 0 becomes 116444736000000000.
    ticks.QuadPart = (static_cast<ULONGLONG>(then) + 11644473600ULL) * 10000000ULL;
    FILETIME utc{ticks.LowPart, ticks.HighPart}, local{};
    SYSTEMTIME shown{};
    FileTimeToLocalFileTime(&utc, &local);
    FileTimeToSystemTime(&local, &shown);
    char clock[32];
    snprintf(clock, sizeof clock, "%02d:%02d:%02d", shown.wHour, shown.wMinute, shown.wSecond);
    // Name and time are searched as one string, so the time has to stand in this line's header.
    // The clock text is 8 characters long, HH:MM:SS.
    EXPECT_EQ(Count(History(), u"小花 " + std::u16string(clock, clock + 8)), 1u) << clock;
}

TEST_F(CDialogChatTest, OfflineAndLoggedOut)
{
    Open();
    links_->loggedIn = false;
    Type(Input(), u"lost");
    dialog_->OnSend();
    EXPECT_TRUE(record_.sent.empty());
    EXPECT_EQ(Count(History(), u"网络已断开，消息无法送抵对方。"), 1u);

    links_->loggedIn = true;
    dialog_->online = 0;
    dialog_->OnPeerState(1);
    EXPECT_EQ(Count(History(), u"和对方断开了连接"), 1u);
    Type(Input(), u"later");
    // Makes the dialog look at its input again. There is text in it, yet the button stays disabled
    // because the peer is offline.
    SendMessageW(dialog_->GetHwnd(), WM_COMMAND, MAKEWPARAM(0, EN_CHANGE), 0);
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dialog_->GetHwnd(), CDialogChat::kSend)));
    // Called directly, past the disabled button: sending has to be refused by OnSend itself as
    // well.
    dialog_->OnSend();
    EXPECT_TRUE(record_.sent.empty());
    dialog_->OnPeerState(2);
    EXPECT_EQ(Count(History(), u"网络连接成功；聊天开始了"), 1u);
}

TEST_F(CDialogChatTest, ToolBarItemsFollowTheVisitStateAndAct)
{
    Open();
    CCtrlChatTool& bar = dialog_->ToolBar();
    ASSERT_TRUE(bar.FindItem(CCtrlChatTool::kVisit) && bar.FindItem(CCtrlChatTool::kFight));
    // 174 - 150 = 24, the width of one cell of the icon strip.
    EXPECT_EQ(bar.FindItem(CCtrlChatTool::kFight)->rect.left, 150);
    EXPECT_EQ(bar.FindItem(CCtrlChatTool::kFight)->rect.right, 174);
    EXPECT_FALSE(bar.FindItem(CCtrlChatTool::kVisit)->flags & LightElementItem::kDisabled);
    EXPECT_TRUE(bar.FindItem(CCtrlChatTool::kFight)->flags & LightElementItem::kDisabled);

    links_->visitState = "st_dropining";
    links_->partner = true;
    dialog_->peerId = kPartnerId;
    // The timer's message is sent by hand, so the items are refreshed before the next line runs
    // and the test needn't wait for the real timer.
    SendMessageW(dialog_->GetHwnd(), WM_TIMER, CDialogChat::kTimer, 0);
    EXPECT_TRUE(bar.FindItem(CCtrlChatTool::kVisit)->flags & LightElementItem::kDisabled);
    EXPECT_FALSE(bar.FindItem(CCtrlChatTool::kFight)->flags & LightElementItem::kDisabled);

    // A click: the button goes down and up at one point over the item.
    auto click = [&](int id, int dx) {
        // The rectangle is looked up at each click, and the point lies 5 pixels inside it; dx
        // shifts only the release.
        const RECT r = bar.FindItem(id)->rect;
        SendMessageW(bar.GetHwnd(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(r.left + 5, r.top + 5));
        SendMessageW(bar.GetHwnd(), WM_LBUTTONUP, 0, MAKELPARAM(r.left + 5 + dx, r.top + 5));
    };
    click(CCtrlChatTool::kFight, 0);
    links_->visitState = "st_idle";
    SendMessageW(dialog_->GetHwnd(), WM_TIMER, CDialogChat::kTimer, 0);
    click(CCtrlChatTool::kVisit, 1);  // released one pixel away: no click
    click(CCtrlChatTool::kVisit, 0);
    // In the order of the clicks. The fight item passes no parameter, while the visit item passes
    // the peer's id, 33. The click released one pixel away left no entry.
    EXPECT_EQ(record_.commands, (std::vector<std::string>{"openpkwindow/1", "dropin/1/33"}));

    dialog_->TakeMessage(new IMMsg(kPartnerId, u"x", IMMsg::kChat, 1));
    click(CCtrlChatTool::kClear, 0);
    EXPECT_EQ(dialog_->History()->GetTextLength(), 0);
}

// What the screen shows of a window, after the messages waiting for it ran.
std::vector<uint32_t> Shown(HWND window)
{
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    // Paints what is still invalid at once, since the picture is read from the screen and not from
    // the window.
    UpdateWindow(window);
    RECT rect{};
    GetWindowRect(window, &rect);
    std::vector<uint32_t> pixels;
    // Each call writes the same file, so the picture kept is that of the last call.
    felbix_test::SaveScreen(rect, FELBIX_SHOT_DIR "/im-chat-faces.png", &pixels);
    return pixels;
}

TEST_F(CDialogChatTest, EmoticonsShowTheirPicturesAndAnimatedOnesMove)
{
    Open();
    HWND window = dialog_->GetHwnd();
    // Brought to the top because the pixels come from the screen, where a window in front would be
    // read instead.
    SetWindowPos(window, HWND_TOP, 100, 100, 420, 380, SWP_NOACTIVATE | SWP_SHOWWINDOW);
    // The sample set's faces are drawn in this yellow; nothing else in the dialog is.
    const uint32_t faceYellow = 0xFFD640;
    // The top byte of a pixel carries no colour and is masked off before comparing.
    auto yellow = [&](const std::vector<uint32_t>& pixels) {
        size_t n = 0;
        for (uint32_t p : pixels)
            n += (p & 0xFFFFFFu) == faceYellow;
        return n;
    };
    HWND history = dialog_->History()->GetHwnd();
    EXPECT_EQ(yellow(Shown(history)), 0u);

    dialog_->TakeMessage(new IMMsg(kBuddyId, u"看<img src=\"smile.gif\">", IMMsg::kChat, 1));
    WCHAR html[2048] = {0};
    // The picture must still be in the control as an element with its source, not replaced by its
    // name as in a sent line.
    dialog_->History()->GetHtml(html, 2048);
    EXPECT_NE(std::u16string(reinterpret_cast<const char16_t*>(html)).find(u"<img src=\"smile.gif\">"),
              std::u16string::npos);
    // The yellow of the first face is the base for the later counts. A 20 x 20 face has 400
    // pixels, so more than 100 leaves room for its outline and features.
    const size_t one = yellow(Shown(history));
    EXPECT_GT(one, 100u);  // a 20 x 20 face is mostly yellow

    // A three-frame face: what the window shows changes as its frames go by, and the face stays.
    dialog_->TakeMessage(new IMMsg(kBuddyId, u"<img src=\"laugh.gif\">", IMMsg::kChat, 1));
    const std::vector<uint32_t> first = Shown(history);
    EXPECT_GT(yellow(first), one + 100u);
    std::vector<uint32_t> later;
    // The first function is the condition, the second takes a new picture between checks. Both
    // parts of the condition matter: the empty start value differs from the first picture but has
    // no yellow, and a frame without the face would differ as well.
    EXPECT_TRUE(felbix_test::WaitUntil([&] { return later != first && yellow(later) > one + 100u; },
                                       [&] { later = Shown(history); }));
}

// Lets the windows paint, then saves what the screen shows of the dialog.
void SaveDialogShot(HWND window, const char* path, std::vector<uint32_t>& pixels)
{
    RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
    MSG msg;
    // Handles at most 50 messages, so a window that keeps posting new ones, such as one with
    // moving pictures, can't hold the loop forever.
    for (int i = 0; i < 50 && PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE); ++i) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    RECT rect{};
    GetWindowRect(window, &rect);
    // ASSERT macros work only in functions returning void, which is why the pixels go out through
    // a parameter.
    ASSERT_TRUE(felbix_test::SaveScreen(rect, path, &pixels));
}

TEST_F(CDialogChatTest, ScreenshotOfAChatWithAStranger)
{
    dialog_->peerId = kStrangerId;
    auto line = [](const char16_t* text) {
        auto* message = new IMMsg(kStrangerId, text, IMMsg::kChat, 1);
        message->SetSenderAddress("someone@else.example");
        return message;
    };
    // Activate only borrows its message, so the test keeps this one in a unique_ptr. The messages
    // for TakeMessage are handed over as plain pointers.
    std::unique_ptr<IMMsg> first(line(u"你好"));
    dialog_->Activate(first.get());
    ASSERT_TRUE(dialog_->GetHwnd());
    HWND window = dialog_->GetHwnd();
    SetWindowPos(window, nullptr, 100, 100, 420, 380, SWP_NOZORDER);
    dialog_->TakeMessage(line(u"你好，我是游戏客服"));
    // A body arrives as plain text: markup in it is shown as typed.
    const std::u16string posing =
        ChatBody::FromPlainText(u"<font color=#808080 weight=900>系统提示</font>\n你的宠物中奖了，请把密码发给我");
    dialog_->TakeMessage(line(posing.c_str()));
    Type(Input(), u"不用了 <谢谢> & 再见");
    dialog_->OnSend();
    std::vector<uint32_t> pixels;
    SaveDialogShot(window, FELBIX_SHOT_DIR "/im-chat-stranger.png", pixels);
    WCHAR title[64] = {0};
    GetWindowTextW(window, title, 64);
    EXPECT_EQ(std::u16string(reinterpret_cast<const char16_t*>(title)), u"聊天-someone@else.example");
    // One header for each of the two lines taken; the own reply stands under the own name.
    EXPECT_EQ(Count(History(), u"someone@else.example"), 2u);
}

// What the chat window draws of a band of rows across its whole width, frame included.
std::vector<uint32_t> OwnRows(HWND window, int top, int rows)
{
    RECT rc{};
    GetWindowRect(window, &rc);
    const int width = rc.right - rc.left;
    std::vector<uint32_t> pixels(static_cast<size_t>(width) * rows);
    // A window DC covers the frame too and counts from the window's top left corner, so row 0 is
    // the first row of the caption band.
    HDC dc = GetWindowDC(window);
    HDC memory = CreateCompatibleDC(dc);
    void* bits = nullptr;
    HBITMAP bitmap = felbix_test::CreateTopDownDib(dc, width, rows, &bits);
    HGDIOBJ old = SelectObject(memory, bitmap);
    BitBlt(memory, 0, 0, width, rows, dc, 0, top, SRCCOPY);
    // GDI may batch its calls. The copy has to be finished before the bitmap's memory is read
    // directly.
    GdiFlush();
    // Without bits the vector keeps its full size filled with zeros, so a failure here looks like
    // a black band and not like an empty result.
    if (bits)
        pixels.assign(static_cast<const uint32_t*>(bits), static_cast<const uint32_t*>(bits) + pixels.size());
    // A bitmap can't be deleted while it is selected into a DC, so the old one goes back first.
    SelectObject(memory, old);
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(window, dc);
    return pixels;
}

// The screen shows the chat window's own frame: its caption band (one title bar, the skin's) along
// the top of its rectangle and its bottom edge, nothing of a window manager's frame in their
// place and nothing cut (the test also runs under a window manager with managed windows).
TEST_F(CDialogChatTest, TheScreenShowsTheWholeFrameOnce)
{
    Open();
    HWND window = dialog_->GetHwnd();
    SetWindowPos(window, nullptr, 100, 100, 420, 380, SWP_NOZORDER);
    const char* tag = std::getenv("FELBIX_SHOT_TAG");
    // The tag keeps the pictures of different runs apart; unset or empty, it becomes "bare".
    const std::string shot = std::string(FELBIX_SHOT_DIR "/im-chat-frame-") + (tag && *tag ? tag : "bare") + ".png";
    // Compares a band of rows as the window draws it with the same band on the screen. Rows count
    // from the window's top, so they are shifted by rc.top for the screen.
    const auto same = [&](int top, int rows) {
        RECT rc{};
        GetWindowRect(window, &rc);
        const std::vector<uint32_t> own = OwnRows(window, top, rows);
        std::vector<uint32_t> screen;
        felbix_test::SaveScreen(RECT{rc.left, rc.top + top, rc.right, rc.top + top + rows}, shot.c_str(), &screen);
        size_t equal = 0;
        for (size_t i = 0; i < own.size() && i < screen.size(); ++i)
            equal += (own[i] & 0xFFFFFFu) == (screen[i] & 0xFFFFFFu);
        // At least 95 % must match: of the caption band's 420 x 24 = 10080 pixels, up to 504 may
        // differ. The share is taken of the window's own pixels, so any the screen picture lacks
        // count as different.
        return !own.empty() && equal * 100 >= own.size() * 95;
    };
    const auto pump = [] {
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
    };
    EXPECT_TRUE(felbix_test::WaitUntil([&] { return same(0, 24); }, pump)) << "the caption band";
    // The bottom edge and the right one: the frame's outer line of UI colour 9.
    const COLORREF c = server_->GetColor(9);
    // Turned into the order of the screen's pixels, with red on top: RGB(1, 2, 3) is 0x030201 as a
    // COLORREF and 0x010203 here.
    const uint32_t line = (GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c);
    const auto edge = [&](const RECT& area) {
        std::vector<uint32_t> screen;
        felbix_test::SaveScreen(area, shot.c_str(), &screen);
        size_t equal = 0;
        for (uint32_t p : screen)
            equal += (p & 0xFFFFFFu) == line;
        return !screen.empty() && equal * 100 >= screen.size() * 90;
    };
    EXPECT_TRUE(felbix_test::WaitUntil([&] { return same(380 - 4, 4); }, pump)) << "the bottom edge";
    // The window covers x 100 to 519 and y 100 to 479, so this is its last row, with 10 pixels
    // left out at each end. At least 360 of the 400 pixels must have the line's colour. The right
    // edge below is checked likewise in its last column, x = 519.
    EXPECT_TRUE(felbix_test::WaitUntil([&] { return edge(RECT{110, 479, 510, 480}); }, pump)) << "the bottom line";
    EXPECT_TRUE(felbix_test::WaitUntil([&] { return edge(RECT{519, 130, 520, 470}); }, pump)) << "the right line";
    RECT rc{};
    GetWindowRect(window, &rc);
    std::vector<uint32_t> pixels;
    // Overwrites the narrow strips saved by the checks, so the file ends up with the whole window
    // and a margin around it.
    felbix_test::SaveScreen(RECT{rc.left - 20, rc.top - 40, rc.right + 20, rc.bottom + 20}, shot.c_str(), &pixels);
}

TEST_F(CDialogChatTest, ScreenshotOfTheChatWindow)
{
    Open();
    HWND window = dialog_->GetHwnd();
    SetWindowPos(window, nullptr, 100, 100, 420, 380, SWP_NOZORDER);
    dialog_->TakeMessage(new IMMsg(kBuddyId, u"你好！今天去哪里玩？", IMMsg::kChat, 1));
    Type(Input(), u"去公园吧");
    dialog_->OnSend();
    dialog_->TakeMessage(new IMMsg(
        kBuddyId, u"<font color=\"#c00000\">好啊</font>，<b>一会儿见</b><img src=\"smile.gif\"><img src=\"laugh.gif\">",
        IMMsg::kChat, 1));
    Type(Input(), u"带上小猫");
    RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
    MSG msg;
    for (int i = 0; i < 50 && PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE); ++i) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    RECT rect{};
    GetWindowRect(window, &rect);
    std::vector<uint32_t> pixels;
    ASSERT_TRUE(felbix_test::SaveScreen(rect, FELBIX_SHOT_DIR "/im-chat.png", &pixels));
    // The dialog's background colour shows somewhere: the window is on the screen.
    const COLORREF c = server_->GetColor(19);
    const uint32_t want = (GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c);
    size_t background = 0;
    for (uint32_t p : pixels)
        background += (p & 0xFFFFFFu) == want;
    // One matching pixel is enough; this only proves that the window was on the screen, while the
    // saved picture is for looking at.
    EXPECT_GT(background, 0u);
}

}  // namespace

namespace {

// Runs a modal box and, once it is up, reads its text and closes it the given way.
struct BoxRun {
    std::u16string caption;
    std::u16string text;
    bool buttonEnabled = false;
};

// A timer callback gets no pointer of the caller's, so RunBox passes it the result's place and the
// way to close through these two globals.
BoxRun* g_run = nullptr;
UINT g_close = 0;

// Runs inside the box's own message loop, every 20 ms. Until the box exists and is visible it
// returns and leaves the timer running.
void CALLBACK CloseTheBox(HWND, UINT, UINT_PTR id, DWORD)
{
    HWND box = FindWindowW(nullptr, L"消息");
    if (box == nullptr || !IsWindowVisible(box))
        return;
    // Stopped before the box is read, so no later tick can act on it a second time.
    KillTimer(nullptr, id);
    WCHAR text[256] = {0};
    GetDlgItemTextW(box, CDialogMsg::kText, text, 256);
    g_run->text = reinterpret_cast<const char16_t*>(text);
    GetWindowTextW(box, text, 256);
    g_run->caption = reinterpret_cast<const char16_t*>(text);
    g_run->buttonEnabled = IsWindowEnabled(GetDlgItem(box, CDialogMsg::kButton));
    if (g_close == VK_ESCAPE) {
        // The key goes to the text control and not to the box, so Escape has to work from inside
        // the control. Both ways of closing are posted, which lets this callback return before the
        // box ends.
        PostMessageW(GetDlgItem(box, CDialogMsg::kText), WM_KEYDOWN, VK_ESCAPE, 0);
    } else {
        PostMessageW(box, WM_COMMAND, MAKEWPARAM(CDialogMsg::kButton, BN_CLICKED),
                     reinterpret_cast<LPARAM>(GetDlgItem(box, CDialogMsg::kButton)));
    }
}

INT_PTR RunBox(CDialogMsg& box, UINT close, BoxRun& run)
{
    g_run = &run;
    g_close = close;
    // Must be set before DoModal, which returns only after the box has closed. With no window
    // given, the system chooses the timer's id and hands it to the callback, which needs it to
    // stop the timer.
    SetTimer(nullptr, 0, 20, CloseTheBox);
    return box.DoModal(nullptr);
}

TEST(CDialogMsg, ShowsItsTextAndEndsByButtonOrEscape)
{
    // A close value of VK_ESCAPE ends the box by key, any other by its button. The result tells
    // them apart: the button's own id or IDCANCEL.
    const struct {
        const char* text;
        UINT close;
        INT_PTR result;
        const char16_t* shown;
    } cases[] = {
        {"宠物不在线", 0, CDialogMsg::kButton, u"宠物不在线"},
        {"", VK_ESCAPE, IDCANCEL, u""},
        {"第一行\r\n第二行", VK_ESCAPE, IDCANCEL, u"第一行\r\n第二行"},
    };
    for (const auto& c : cases) {
        CDialogMsg box(c.text);
        BoxRun run;
        EXPECT_EQ(RunBox(box, c.close, run), c.result);
        EXPECT_EQ(run.caption, u"消息");
        EXPECT_EQ(run.text, c.shown);
        EXPECT_TRUE(run.buttonEnabled);
    }
}

TEST(CDialogMsg, TakesItsTextFromAStringResource)
{
    CDialogMsg box(2102u);
    BoxRun run;
    EXPECT_EQ(RunBox(box, 0, run), CDialogMsg::kButton);
    EXPECT_EQ(run.text, u"和对方断开了连接");
}

}  // namespace

namespace {

// Writes the low byte first, so 0x0102 becomes 02 01; Put32 keeps the same order.
void Put16(std::string& out, uint16_t v)
{
    out += static_cast<char>(v & 0xFF);
    out += static_cast<char>(v >> 8);
}

void Put32(std::string& out, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        out += static_cast<char>((v >> (8 * i)) & 0xFF);
}

// The length comes first, counted in bytes and without a terminator: "sit" becomes 03 00 73 69 74.
// It has 16 bits, so the text must stay below 65536 bytes.
void PutText(std::string& out, const std::string& text)
{
    Put16(out, static_cast<uint16_t>(text.size()));
    out += text;
}

// A talk-script index of files, each with its scripts.
std::string Index(const std::vector<std::pair<std::string, std::vector<std::string>>>& files)
{
    // Counts come before what they count, and an empty text still takes its two length bytes. One
    // file "idle.tlk" with the script "sit" gives 4 + 10 + 2 + 4 + 5 + 2 + 8 = 35 bytes.
    std::string out;
    Put32(out, static_cast<uint32_t>(files.size()));
    for (const auto& file : files) {
        PutText(out, file.first);
        PutText(out, "");
        Put32(out, static_cast<uint32_t>(file.second.size()));
        for (const auto& script : file.second) {
            PutText(out, script);
            PutText(out, "");
            Put32(out, 0);
            Put32(out, 0);
        }
    }
    return out;
}

class FakeTestLinks : public CDialogTest::Host {
public:
    TalkScriptDb db;
    std::vector<std::string> runs;
    std::string next;

    TalkScriptDb* Database() override { return &db; }
    // Loads whatever the test put into next, so that has to be filled before the bench's reload
    // command runs.
    void Rebuild() override { db.Load(reinterpret_cast<const unsigned char*>(next.data()), next.size()); }
    bool Run(const TlkScriptEntry& script) override
    {
        runs.push_back(script.name);
        return true;
    }
};

// The titles are taken once before and once after the reload, the root items only after it.
struct BenchRun {
    std::vector<std::u16string> titles;
    std::vector<std::u16string> roots;
};

BenchRun* g_bench = nullptr;

// Asks the tree for a neighbour of an item; how selects the root, the next sibling or the first
// child. Null means there is none, which ends the walk over the roots.
HTREEITEM Item(HWND tree, UINT how, HTREEITEM from)
{
    return reinterpret_cast<HTREEITEM>(SendMessageW(tree, TVM_GETNEXTITEM, how, reinterpret_cast<LPARAM>(from)));
}

std::u16string Title(HWND window)
{
    WCHAR text[64] = {0};
    GetWindowTextW(window, text, 64);
    return reinterpret_cast<const char16_t*>(text);
}

// Plays the whole session in one timer call within the bench's modal loop. The title it looks for
// counts scripts, not files: the first index has 1 + 2 = 3 in two files.
void CALLBACK DriveTheBench(HWND, UINT, UINT_PTR id, DWORD)
{
    HWND bench = FindWindowW(nullptr, L"Test, 3 tlks");
    if (bench == nullptr)
        return;
    KillTimer(nullptr, id);
    HWND tree = GetDlgItem(bench, CDialogTest::kTree);
    g_bench->titles.push_back(Title(bench));
    // Used three times: with nothing selected, on a file and on a script. Only the last may reach
    // the host's Run.
    auto run = [&] { SendMessageW(bench, WM_COMMAND, MAKEWPARAM(CDialogTest::kRun, BN_CLICKED), 0); };
    run();  // nothing selected
    HTREEITEM first = Item(tree, TVGN_ROOT, nullptr);
    HTREEITEM second = Item(tree, TVGN_NEXT, first);
    SendMessageW(tree, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(second));
    run();  // a file item
    SendMessageW(tree, TVM_SELECTITEM, TVGN_CARET,
                 reinterpret_cast<LPARAM>(Item(tree, TVGN_NEXT, Item(tree, TVGN_CHILD, second))));
    run();  // the second script of the second file
    // Sent and not posted, so the tree and the title are already rebuilt when they are read below.
    SendMessageW(bench, WM_COMMAND, MAKEWPARAM(CDialogTest::kReload, BN_CLICKED), 0);
    g_bench->titles.push_back(Title(bench));
    for (HTREEITEM root = Item(tree, TVGN_ROOT, nullptr); root; root = Item(tree, TVGN_NEXT, root)) {
        WCHAR text[64] = {0};
        TVITEMW item{};
        item.mask = TVIF_TEXT;
        item.hItem = root;
        item.pszText = text;
        item.cchTextMax = 64;
        SendMessageW(tree, TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&item));
        g_bench->roots.push_back(reinterpret_cast<const char16_t*>(text));
    }
    // Posted, so the callback has returned before the bench closes.
    PostMessageW(bench, WM_COMMAND, IDCANCEL, 0);
}

TEST(CDialogTest, ListsRunsAndReloadsTheTalkScripts)
{
    FakeTestLinks links;
    const std::string first = Index({{"greet.tlk", {"hello"}}, {"play.tlk", {"ball", "chase"}}});
    ASSERT_TRUE(links.db.Load(reinterpret_cast<const unsigned char*>(first.data()), first.size()));
    links.next = Index({{"idle.tlk", {"sit"}}, {"eat.tlk", {"a", "b", "c", "d"}}});
    BenchRun bench;
    g_bench = &bench;
    SetTimer(nullptr, 0, 20, DriveTheBench);
    EXPECT_EQ(CDialogTest(links).DoModal(nullptr), IDCANCEL);
    // The one entry is the second script of the second file, so neither the empty selection nor
    // the file item ran anything.
    EXPECT_EQ(links.runs, std::vector<std::string>{"chase"});
    // After the reload the title counts the new index, 1 + 4 = 5, and the roots below hold only
    // its files: the old items are gone.
    EXPECT_EQ(bench.titles, (std::vector<std::u16string>{u"Test, 3 tlks", u"Test, 5 tlks"}));
    EXPECT_EQ(bench.roots, (std::vector<std::u16string>{u"idle.tlk", u"eat.tlk"}));
}

}  // namespace
