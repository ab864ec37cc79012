/*
 * Runs one game: it takes the game's data from the opening message, shows the movie in a Flash
 * window inside the page, and turns the movie's commands into activity requests to the server.
 * Activate fills the fields first and then creates the window, because OnCreate already needs them
 * to load the movie and announce the game. The flag "started" links the commands to the server's
 * round: it decides whether an end request is sent, and the list corrects it when the start reply
 * arrives. Closing can begin at the hub or at the window, and hubClosed_ keeps the two paths from
 * calling each other again. ReleaseFlash undoes the work of OnCreate and may run more than once.
 */
#include "game/activity/CHtmlGameWin.h"

#include "foundation/core/Log.h"
#include "foundation/core/ProgramMessages.h"
#include "foundation/core/TextConv.h"
#include "foundation/data/ArchiveCRC32.h"
#include "game/activity/CHtmlGame.h"
#include "game/kit/CenterOnOwner.h"
#include "im/IMMsg.h"
#include "ui/TravelOptions.h"

namespace {

// A missing key yields an empty string, because the result starts out empty.
std::string StringKey(const IMMsg& message, int key)
{
    std::string text;
    message.Record().GetString(key, text);
    return text;
}

// A missing key yields 0.
int IntKey(const IMMsg& message, int key)
{
    int32_t value = 0;
    message.Record().GetInt(key, value);
    return value;
}

}  // namespace

CHtmlGameWin::CHtmlGameWin(GameShell& shell) : Base(FindWindowClass("CHtmlGameWin")->page), shell_(shell) {}

CHtmlGameWin::~CHtmlGameWin()
{
    // Deleted with the window still up (the hub's shut-down): the window handles its close now,
    // while the whole object lives, and the close posted before goes with the window.
    if (m_hWnd && ::IsWindow(m_hWnd))
        ::SendMessageA(m_hWnd, WM_CLOSE, 0, 0);
    if (m_hWnd && ::IsWindow(m_hWnd))
        ::DestroyWindow(m_hWnd);
    // Done explicitly because flashClass_ is declared after flash_ and would otherwise be
    // destroyed first, while the Flash window still exists.
    ReleaseFlash();
    // Another game window may have registered with the list since, so the entry is cleared only
    // when it still points to this one.
    if (CHtmlGame* list = CHtmlGame::FromNumber(listNumber_); list && list->RunningGame() == this)
        list->SetRunningGame(nullptr);
}

bool CHtmlGameWin::TakeMessage(IMMsg* message)
{
    // Returning false leaves the message with the caller; returning true means it has been deleted
    // here and must not be touched again.
    if (message == nullptr || message->GetKind() != kind || message->GetPeerId() != peerId)
        return false;
    delete message;
    return true;
}

void CHtmlGameWin::Activate(IMMsg* message)
{
    if (message == nullptr)
        return;
    gameId_ = IntKey(*message, CHtmlGame::kKeyGameId);
    name_ = StringKey(*message, CHtmlGame::kKeyName);
    moviePath_ = shell_.DataFolder() + StringKey(*message, CHtmlGame::kKeyMovie);
    const std::string page = StringKey(*message, CHtmlGame::kKeyPage);
    // Has to come before Create, which loads the page; an empty name keeps the page given to the
    // constructor.
    if (!page.empty())
        SetPageName(page.c_str());
    listNumber_ = IntKey(*message, CHtmlGame::kKeyList);
    // Registered so that the list can pass the server's start reply to this window.
    if (CHtmlGame* list = CHtmlGame::FromNumber(listNumber_))
        list->SetRunningGame(this);
    if (!m_hWnd || !::IsWindow(m_hWnd)) {
        if (!Create(shell_.MainWindow(), 0)) {
            Log(LogLevel::kWarning, LogTag::kCpp, ConsoleColor::kDefault, "the game window could not be made\n");
            return;
        }
    }
    ShowWindow(SW_SHOWNOACTIVATE);
    PostToOtherWindows(kHtmlRefreshMessage, 0, 0);
    started = 0;
}

LRESULT CHtmlGameWin::OnCreate(UINT, WPARAM, LPARAM, BOOL&)
{
    const LRESULT result = Base::OnCreate(nullptr);
    // Without a page window there is nothing to host the movie, but the session and board below
    // are still told about the game.
    HWND page = GetPageWindow() ? GetPageWindow()->m_hWnd : nullptr;
    if (page) {
        flash_ = std::make_unique<CFlashWnd>(*this);
        flashClass_ = std::make_unique<FlashControlRegistration>();
        std::u16string movie;
        AnsiToWide(moviePath_.c_str(), movie);
        // Movie and listener are set before the control is created, so it has both from its
        // beginning.
        flash_->SetMovie(movie);
        flash_->SetListener(this);
        RECT client{};
        ::GetClientRect(page, &client);
        if (!flash_->Create(ShockwaveFlashObjects::CLSID_FelbixFlash, client, 0,
                            WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, page,
                            GetModuleHandleA(nullptr))) {
            Log(LogLevel::kWarning, LogTag::kCpp, ConsoleColor::kDefault, "the game's movie could not be shown\n");
        }
        // Right clicks never reach the movie: its first child window is filtered.
        HWND child = nullptr;
        if (flash_->GetHwnd())
            ::EnumChildWindows(flash_->GetHwnd(), &FindFirstChild, reinterpret_cast<LPARAM>(&child));
        if (child) {
            // The property goes on before the procedure is swapped, because FlashChildProc finds
            // its object through it. A message that arrives before flashChildProc_ is assigned
            // goes to the default procedure.
            flashChild_ = child;
            ::SetPropA(child, "FelbixGameWin", reinterpret_cast<HANDLE>(this));
            flashChildProc_ = reinterpret_cast<WNDPROC>(
                ::SetWindowLongPtrA(child, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&FlashChildProc)));
        }
    }
    if (GameImHost* im = shell_.ImSession()) {
        im->SetActivityName(name_);
        im->FireVisitEvent("game");
    }
    shell_.FireEventArgs("msgtip", "gamebeg");
    shell_.SetBoardInt("presence", 3);
    shell_.SetBoardInt("gameid", gameId_);
    CenterOnOwner(m_hWnd);
    return result;
}

BOOL CALLBACK CHtmlGameWin::FindFirstChild(HWND window, LPARAM found)
{
    *reinterpret_cast<HWND*>(found) = window;
    // Returning FALSE ends the enumeration, so the caller gets the first child and no other.
    return FALSE;
}

LRESULT CALLBACK CHtmlGameWin::FlashChildProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    auto* self = reinterpret_cast<CHtmlGameWin*>(::GetPropA(window, "FelbixGameWin"));
    if (self == nullptr || self->flashChildProc_ == nullptr)
        return ::DefWindowProcA(window, message, wParam, lParam);
    // Swallowed here, so the control never sees the press; everything else goes on to its original
    // procedure.
    if (message == WM_RBUTTONDOWN)
        return 0;
    return ::CallWindowProcA(self->flashChildProc_, window, message, wParam, lParam);
}

uint32_t CHtmlGameWin::GameCrc() const
{
    ArchiveCRC32 crc;
    crc.Open(moviePath_.c_str(), true, 0);
    return crc.GetCRC();
}

// Returns true for each command it knows, even when the command has no effect at that moment, and
// false for others.
bool CHtmlGameWin::OnGameCommand(const std::string& command, const std::vector<std::string>& arguments)
{
    GameServerHost& client = shell_.GameClient();
    if (command == "startgame") {
        // Set at once, without waiting for the server. If the reply then reports a failure, the
        // list's OnProtocol sets it back to 0, and a later "lastscore" sends nothing.
        started = 1;
        client.StartActivity(CHtmlGame::kActivityKind, GameCrc());
        return true;
    }
    if (command == "lastscore") {
        // The score as decimal numbers are read elsewhere (its leading number, held within 32
        // bits, 0 when there is none): whatever the movie sends, the round ends.
        if (started && arguments.size() == 1) {
            // Cleared before the request, so a second "lastscore", or a "quitgame" after it, does
            // not end the same round twice.
            started = 0;
            client.EndActivity(CHtmlGame::kActivityKind, GameCrc(), ParseIntOr(arguments[0].c_str(), 0));
        }
        return true;
    }
    if (command == "levelup") {
        shell_.FireEventArgs("msgtip", "gamelevelup");
        return true;
    }
    if (command == "quitgame") {
        // Ends the round first, since closing by itself sends no end request.
        EndStartedActivity();
        Close();
        return true;
    }
    return false;
}

void CHtmlGameWin::EndStartedActivity()
{
    if (!started)
        return;
    started = 0;
    shell_.GameClient().EndActivity(CHtmlGame::kActivityKind, GameCrc(), 0);
}

void CHtmlGameWin::OnClose()
{
    // Set first, so that OnFinalMessage, which runs once the window is gone, does not ask the hub
    // to close again.
    hubClosed_ = true;
    // The round on the server is the movie's to end ("lastscore", "quitgame"); a close sends nothing.
    if (GameImHost* im = shell_.ImSession())
        im->FireVisitEvent("game.end");
    // Takes back the value that OnCreate put on the board.
    shell_.RemoveBoardValue("gameid");
    if (m_hWnd && ::IsWindow(m_hWnd))
        ::PostMessageA(m_hWnd, WM_CLOSE, 0, 0);
}

void CHtmlGameWin::OnCloseButton()
{
    const std::string tip = shell_.TipText("IDS_TIP_CLOSEGAME");
    const std::string title = shell_.TipText("IDS_TIP");
    // The message box belongs to the movie's window when there is one, otherwise to the dialog.
    // Nothing is closed here.
    shell_.ShowMessage(flash_ && flash_->GetHwnd() ? flash_->GetHwnd() : m_hWnd, tip.c_str(), title.c_str(), 0);
}

// Takes things down in the reverse order: the child's procedure, its property, the listener, the
// Flash window and last the registration. The child may already have been destroyed with its
// parent, hence the IsWindow checks. The pointers are cleared, so a second call from the
// destructor does nothing.
void CHtmlGameWin::ReleaseFlash()
{
    if (flashChild_) {
        // The original procedure is restored while the property is still there, so no message
        // meets FlashChildProc without its object.
        if (::IsWindow(flashChild_) && flashChildProc_)
            ::SetWindowLongPtrA(flashChild_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(flashChildProc_));
        if (::IsWindow(flashChild_))
            ::RemovePropA(flashChild_, "FelbixGameWin");
        flashChild_ = nullptr;
    }
    if (flash_) {
        flash_->SetListener(nullptr);
        flash_.reset();
    }
    flashClass_.reset();
}

void CHtmlGameWin::OnFinalMessage(HWND window)
{
    Base::OnFinalMessage(window);
    ReleaseFlash();
    // The window went another way than through the hub (a close sent to it by someone else):
    // the hub is asked to let the dialog go.
    if (!hubClosed_)
        Close();
}
