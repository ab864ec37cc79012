/*
 * Lists the games of a table as page rows, opens a game window for a clicked row, and handles the
 * activity replies for the running game. EditPage reads the table and writes each row's index into
 * the page; a click brings that index back to OnGameClick, which checks the session's state and
 * the pet's figures before it hands a filled message to the shell. The message carries this list's
 * number instead of a pointer, and the game window uses it with FromNumber to register itself.
 * OnProtocol then reaches the window through running_, which still works after the list's own
 * window has closed.
 */
#include "game/activity/CHtmlGame.h"

#include <cstdio>
#include <cstdlib>

#include "foundation/core/HtmlEscape.h"
#include "foundation/core/Log.h"
#include "foundation/core/ProgramMessages.h"
#include "foundation/data/CTableCSV.h"
#include "game/activity/CHtmlGameWin.h"
#include "game/kit/ActivityKinds.h"
#include "game/kit/CenterOnOwner.h"
#include "game/kit/GameWindowSupport.h"
#include "game/kit/RowTemplate.h"
#include "im/IMMsg.h"
#include "net/ProtocolIds.h"
#include "petrec/PetInfo.h"
#include "petrec/PetRules.h"

namespace {

// The map from number to list lives in a function-local static, so it is built on first use and is
// ready for whichever list is constructed first.
std::map<int, CHtmlGame*>& Lists()
{
    static std::map<int, CHtmlGame*> lists;
    return lists;
}

// Numbers start at 1, so the 0 that a game window reads from a message without the key matches no
// list.
int gNextNumber = 1;

// The clicked id read as a decimal number (0 when it is none), held within the long range.
long long ClickedIndex(const std::string& id)
{
    size_t i = 0;
    bool negative = false;
    if (!id.empty() && (id[0] == '-' || id[0] == '+')) {
        negative = id[0] == '-';
        i = 1;
    }
    long long value = 0;
    // Reading stops at the first character that is no digit, so "12abc" gives 12. Once the value
    // exceeds 1000000000 further digits are dropped: "12345678901" gives 1234567890, and the
    // multiplication can't overflow.
    for (; i < id.size() && id[i] >= '0' && id[i] <= '9'; ++i)
        value = value > 1000000000LL ? value : value * 10 + (id[i] - '0');
    return negative ? -value : value;
}

}  // namespace

CHtmlGame::CHtmlGame(GameShell& shell, ActivityHost* activities)
    : Base(FindWindowClass("CHtmlGame")->page), shell_(shell), activities_(activities), number_(gNextNumber++)
{
    Lists()[number_] = this;
}

CHtmlGame::~CHtmlGame()
{
    // From here on FromNumber gives null for this number, so a game window that outlives the list
    // finds nothing instead of a dangling pointer.
    Lists().erase(number_);
}

CHtmlGame* CHtmlGame::FromNumber(int number)
{
    auto it = Lists().find(number);
    return it == Lists().end() ? nullptr : it->second;
}

HWND CHtmlGame::CreateAsChild(HWND parent)
{
    // Kept so that OnGameClick can close the parent along with the list.
    hub_ = parent;
    return Create(parent, 0);
}

HWND CHtmlGame::Open(HWND parent)
{
    // A window that is still up is only shown again and keeps its hub_; hub_ is cleared only when
    // a new window is made here, since this parent must not be closed by a click.
    if (!m_hWnd || !::IsWindow(m_hWnd)) {
        hub_ = nullptr;
        if (!Create(parent, 0))
            return nullptr;
    }
    ShowWindow(SW_SHOWNOACTIVATE);
    return m_hWnd;
}

void CHtmlGame::EditPage(std::string& text)
{
    if (!tableRead_) {
        // Set before the read, so a failed read is not repeated each time the page is made; games_
        // then stays empty and the page gets no rows.
        tableRead_ = true;
        try {
            CTableCSV table("config.zip", "game.txt");
            games_ = ReadGameTable(table);
        } catch (const char*) {
            Log(LogLevel::kWarning, LogTag::kCpp, ConsoleColor::kDefault, "game.txt could not be read\n");
        }
    }
    // The template is taken from the first page text and reused for later ones.
    if (rowTemplate_.empty())
        rowTemplate_ = TagBlockInner(text, "<item>", "</item>");
    RowTemplate row;
    // The order of these names must match the order of the values given to Fill below. "$cmd;"
    // receives the row's index, the number OnGameClick later reads back.
    row.FindPlaceholders(rowTemplate_, "$name; $desc; $cost; $level; $emo; $power; $cmd; $icon;");
    std::string rows;
    for (size_t i = 0; i < games_.size(); ++i) {
        const GameInfo& game = games_[i];
        // The table's texts are data, not markup.
        rows += row.Fill({EscapeHtmlText(game.name), EscapeHtmlText(game.intro), std::to_string(game.cost),
                          std::to_string(game.requiredLevel), std::to_string(game.emotion), std::to_string(game.power),
                          std::to_string(i), EscapeHtmlText(game.icon)});
    }
    ReplaceTagBlock(text, "<item>", "</item>", rows);
}

void CHtmlGame::OnPageMade()
{
    CenterOnOwner(m_hWnd);
}

LRESULT CHtmlGame::OnHtmlCommand(UINT, WPARAM wParam, LPARAM lParam, BOOL& handled)
{
    if (wParam != kElementClick) {
        // Clearing the flag lets the message map pass other notifications on to the base class.
        handled = FALSE;
        return 0;
    }
    OnGameClick(NotifiedElementId(lParam));
    return 0;
}

void CHtmlGame::FillOpenMessage(size_t index, IMMsg& message) const
{
    // An index outside the list leaves the message as it was.
    if (index >= games_.size())
        return;
    const GameInfo& game = games_[index];
    auto& record = message.Record();
    record.SetInt(kKeyGameId, game.id);
    record.SetString(kKeyName, game.name);
    record.SetString(kKeyMovie, game.movie);
    record.SetString(kKeyPage, game.page);
    record.SetInt(kKeyList, number_);
}

void CHtmlGame::OnGameClick(const std::string& elementId)
{
    GameImHost* im = shell_.ImSession();
    if (im && im->IsInState("st_gaming st_gaming2")) {
        shell_.ShowMessage(m_hWnd, "要想玩别的游戏必须先中止当前正在玩的游戏哦！", "提示", 0);
        return;
    }
    // A missing session is refused here too, so the code below can use im without another check.
    if (!im || !im->IsInState("st_idle st_idle2")) {
        shell_.ShowMessage(m_hWnd, "请先处理好手头正在做的事再来玩游戏吧！", "提示", 0);
        return;
    }
    // The rows' ids are their indexes; an element of the page that is no row reads as the first.
    const long long clicked = ClickedIndex(elementId);
    // The check is done on the signed value, before the cast could turn a negative into a huge
    // index. With three games "2" passes, while "3" and "-1" are ignored; an empty list ignores
    // every click.
    if (clicked < 0 || clicked >= static_cast<long long>(games_.size()))
        return;
    const size_t index = static_cast<size_t>(clicked);
    const GameInfo& game = games_[index];
    const PetInfo& pet = *im->GetMyInfo();
    if (pet.level < game.requiredLevel) {
        shell_.ShowMessage(m_hWnd, "你的宠物等级太低了……", "提示", 0);
        return;
    }
    if (pet.attributes[3] < game.power) {
        shell_.ShowMessage(m_hWnd, "你的宠物已经很累了，去给TA吃点补品吧。", "提示", 0);
        return;
    }
    if (CalcPetPower(pet) < game.emotion) {
        shell_.ShowMessage(m_hWnd, "你的宠物看上去似乎很不开心，请好好照顾TA再试试看。", "提示", 0);
        return;
    }
    IMMsg message(0, std::u16string(), IMMsg::kGameWindow, 0);
    // The closes below are posted, not sent, so neither window is destroyed while this click
    // handler is still running in the list.
    FillOpenMessage(index, message);
    // The game window stands alone: the pet centre goes with its list.
    if (hub_ && ::IsWindow(hub_))
        ::PostMessageA(hub_, WM_CLOSE, 0, 0);
    if (m_hWnd && ::IsWindow(m_hWnd))
        ::PostMessageA(m_hWnd, WM_CLOSE, 0, 0);
    shell_.OpenImDialog(message);
}

bool CHtmlGame::OnProtocol(int replyId, int result)
{
    if (replyId != kRepStartActivity && replyId != kRepEndActivity)
        return false;
    int32_t state = 0;
    shell_.GameClient().GetActivityState(state);
    // The reply ids are shared by all activity kinds, so the client's current state decides
    // whether the reply belongs to a game.
    if (state != kActivityKind)
        return false;
    if (replyId == kRepStartActivity) {
        // Only a result of 0 counts as started. The reply is reported as handled even when no game
        // window is registered any more.
        if (running_)
            running_->SetStarted(result == 0);
        return true;
    }
    if (GameImHost* im = shell_.ImSession())
        im->PublishMyInfo();
    // The pet tells the gains through its widget script, which reads them from "actresult".
    const ActivityKind* kind = FindActivityKind(kActivityKind);
    if (activities_ && kind) {
        ShowActivityGains(shell_, *activities_, *kind, result);
    } else {
        const std::vector<int32_t>* gains = nullptr;
        shell_.GameClient().GetGainedItems(gains);
        // A failed end or missing gains writes an empty text, which also replaces what an earlier
        // game left there.
        shell_.SetBoardText("actresult", result == 0 && gains ? ActivityGainsText(*gains) : std::string());
    }
    PostToOtherWindows(kHtmlRefreshMessage, 0, 0);
    return true;
}
