/*
 * Shows one conversation in a window. Received messages, the user's own lines and the program's
 * notices go through AppendLine, which writes a header and an indented body to the history
 * control. OnSend turns the input's HTML into plain text, shows it and hands it to links_.
 * Activate creates the window, and OnInitDialog, still inside that call, makes the two edit
 * controls from a library, hooks the input's keys and lays everything out; OnDestroy gives the
 * controls back. Calls can come while there is no window, so hwnd_, history_ and input_ are tested
 * before use.
 */
#include "im/chat/CDialogChat.h"

#include <cstdio>
#include <ctime>
#include <vector>

#include "foundation/sys/SysLibCache.h"
#include "im/ChatBody.h"
#include "im/IMMsg.h"

#include <commctrl.h>
#include <richedit.h>

namespace {

const char kSelvane[] = "Selvane.dll";
const char16_t kNetworkDown[] = u"网络已断开，消息无法送抵对方。";
const char16_t kNotSent[] = u"上面这条消息没有发出去。";
const char16_t kCutShort[] = u"上面这条消息太长，只显示了前面的部分。";
// How far a line's body stands in from the names (twips): only the program's headers start at the
// edge, so no body, whatever it holds, can pass for one of them.
const LONG kBodyIndent = 240;

LONG TextLength(HWND edit)
{
    // Code page 1200 is UTF-16, and without GTL_USECRLF a paragraph break counts once, so the
    // result can be used as a position for EM_EXSETSEL.
    GETTEXTLENGTHEX length{GTL_NUMCHARS | GTL_PRECISE, 1200};
    return static_cast<LONG>(SendMessageW(edit, EM_GETTEXTLENGTHEX, reinterpret_cast<WPARAM>(&length), 0));
}

void IndentParagraphs(HWND edit, LONG from, LONG to, LONG indent)
{
    // The format applies to every paragraph the range touches; an empty range means the paragraph
    // the caret is in. The selection stays there afterwards, which AppendLine uses to scroll to
    // the end.
    CHARRANGE range{from, to};
    SendMessageW(edit, EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&range));
    PARAFORMAT format{};
    format.cbSize = sizeof(format);
    format.dwMask = PFM_STARTINDENT | PFM_OFFSET;
    format.dxStartIndent = indent;
    format.dxOffset = 0;
    SendMessageW(edit, EM_SETPARAFORMAT, 0, reinterpret_cast<LPARAM>(&format));
}

// One argument of FormatResource: a text or a number.
struct FormatArg {
    std::u16string text;
    int number = 0;
    // Both constructors are implicit, so a call can mix texts and numbers in one braced list.
    FormatArg(std::u16string t) : text(std::move(t)) {}
    FormatArg(int n) : number(n) {}
};

// Fills "%s", "%d" and "%02x" of a resource text in order.
std::u16string FormatResource(const std::u16string& format, const std::vector<FormatArg>& args)
{
    std::u16string out;
    size_t next = 0;
    for (size_t i = 0; i < format.size(); ++i) {
        if (format[i] != u'%' || i + 1 >= format.size()) {
            out += format[i];
            continue;
        }
        // A placeholder without an argument yields nothing but is still consumed, so a resource
        // text with too many of them does no harm.
        const FormatArg* arg = next < args.size() ? &args[next] : nullptr;
        if (format[i + 1] == u's') {
            if (arg)
                out += arg->text;
            ++next;
            ++i;
        } else if (format[i + 1] == u'd') {
            if (arg) {
                std::string digits = std::to_string(arg->number);
                out.append(digits.begin(), digits.end());
            }
            ++next;
            ++i;
        } else if (format.compare(i, 4, u"%02x") == 0) {
            if (arg) {
                static const char16_t kHex[] = u"0123456789abcdef";
                // Two digits from the lowest byte: 171 gives 10 and 11, so "ab". Higher bits are
                // ignored.
                out += kHex[(arg->number >> 4) & 15];
                out += kHex[arg->number & 15];
            }
            ++next;
            // The placeholder is four characters long; the loop's own step skips the fourth.
            i += 3;
        } else {
            // An unknown sequence keeps its percent sign and the next character is looked at
            // afresh, so "%%" is not folded into one.
            out += format[i];
        }
    }
    return out;
}

const WCHAR* W(const std::u16string& text)
{
    // The pointer lives as long as the string: with a temporary, just to the end of the full
    // expression that makes the call.
    return reinterpret_cast<const WCHAR*>(text.c_str());
}

bool IsBlank(char16_t c)
{
    return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n';
}

// Where the chat lines' pictures are: "data\face\" in the program's folder, so a line's
// <img src="smile.gif"> shows the same picture whatever the current folder is.
std::u16string EmoticonFolder()
{
    WCHAR path[MAX_PATH];
    const DWORD n = GetModuleFileNameW(nullptr, path, MAX_PATH);
    // A result of MAX_PATH means the path was cut off, and a folder taken from it could be the
    // wrong one, so the answer is empty.
    if (n == 0 || n >= MAX_PATH)
        return std::u16string();
    std::u16string folder(reinterpret_cast<const char16_t*>(path), n);
    const size_t slash = folder.find_last_of(u"\\/");
    if (slash == std::u16string::npos)
        return std::u16string();
    return folder.substr(0, slash + 1) + u"data\\face\\";
}

std::u16string Wide(const std::string& utf8)
{
    if (utf8.empty())
        return std::u16string();
    // Asked first for the size, then converted. The length is passed, so no terminator is counted:
    // a two-byte character alone gives n = 1, and the spare element in the buffer stays zero.
    int n = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
    std::vector<WCHAR> wide(static_cast<size_t>(n > 0 ? n : 0) + 1, 0);
    if (n > 0)
        MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), wide.data(), n);
    return std::u16string(reinterpret_cast<const char16_t*>(wide.data()), static_cast<size_t>(n > 0 ? n : 0));
}

}  // namespace

// toolBar_ takes the raw pointer from links_, so links_ has to be declared before it: members are
// initialised in the order of their declaration.
CDialogChat::CDialogChat(std::unique_ptr<Host> links) : links_(std::move(links)), toolBar_(links_.get())
{
    kind = IMMsg::kChat;
}

CDialogChat::~CDialogChat()
{
    // DestroyWindow sends WM_DESTROY before it returns, so OnDestroy runs while the members it
    // works on still exist.
    if (hwnd_)
        DestroyWindow(hwnd_);
}

std::u16string CDialogChat::String(UINT id) const
{
    const WCHAR* text = nullptr;
    // With a buffer size of 0, LoadStringW stores a pointer to the resource itself. That text has
    // no terminator, so it is copied by the returned length.
    int n = LoadStringW(GetModuleHandleW(nullptr), id, reinterpret_cast<LPWSTR>(&text), 0);
    return n > 0 && text ? std::u16string(reinterpret_cast<const char16_t*>(text), static_cast<size_t>(n))
                         : std::u16string();
}

bool CDialogChat::TakeMessage(IMMsg* message)
{
    // A refused message is left to the caller; once taken, it is deleted here.
    if (!IMDialog::TakeMessage(message))
        return false;
    // Comes before the line is written, because AppendMessage may need the address to name the
    // sender.
    NotePeerAddress(message);
    AppendMessage(message);
    delete message;
    if (hwnd_)
        FlashWindow(hwnd_, TRUE);
    return true;
}

bool CDialogChat::ShowMessage(IMMsg* message)
{
    AppendMessage(message);
    delete message;
    return true;
}

// The program's own lines: the only ones under the system's name and in its colour.
void CDialogChat::ShowSystemLine(const std::u16string& text)
{
    AppendLine(String(2101), links_->Colour(46), ChatBody::EscapeText(text), static_cast<int64_t>(std::time(nullptr)));
}

void CDialogChat::NotePeerAddress(const IMMsg* message)
{
    // The first address stays for the life of the dialog, and a message with another id than the
    // dialog's peer does not supply one.
    if (!message || !peerAddress_.empty() || message->GetPeerId() != peerId)
        return;
    const std::string address = message->GetSenderAddress();
    if (address.empty())
        return;
    peerAddress_ = address;
    UpdateTitle();
}

// "聊天-" and the name of the person the dialog talks to, even an empty one (a buddy or the
// partner without a nick); the bare caption when it knows nobody.
void CDialogChat::UpdateTitle()
{
    if (!hwnd_)
        return;
    std::u16string lineName, titleName, nick;
    int partnerId = 0;
    // The title is built anew from the bare caption each time. The roster's name goes before the
    // visit partner's nick, and the address is used when neither knows the peer.
    std::u16string title = caption_;
    if (links_->Buddy(peerId, lineName, titleName)) {
        title += u"-" + titleName;
    } else if (links_->Partner(partnerId, nick) && partnerId == peerId) {
        title += u"-" + nick;
    } else if (!peerAddress_.empty()) {
        title += u"-" + Wide(peerAddress_);
    }
    SetWindowTextW(hwnd_, W(title));
}

void CDialogChat::Activate(IMMsg* message)
{
    NotePeerAddress(message);
    if (!hwnd_) {
        // The hub set the flag before when it knows the peer online; the window's start sets it anyway.
        peerShown_ = online ? 1 : -1;
        HWND window = CreateDialogParamW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(kDialogId), nullptr, DialogProc,
                                         reinterpret_cast<LPARAM>(this));
        // A dialog that gave up during its initialisation is gone already.
        hwnd_ = window != nullptr && IsWindow(window) ? window : nullptr;
        if (!hwnd_)
            return;
    }
    ShowWindow(hwnd_, SW_SHOW);
    if (!online)
        ShowSystemLine(String(2143));
}

void CDialogChat::OnClose()
{
    HWND window = hwnd_;
    hwnd_ = nullptr;
    if (window)
        DestroyWindow(window);
}

// Each change is told once, when it happens: a presence update of a peer known online says nothing.
void CDialogChat::OnPeerState(int op)
{
    // Starting from -1, the ops 2, 2, 1, 2 write three lines: the second 2 finds peerShown_ at 1
    // already and stays silent. UpdateSendButton reads the online flag, so that has to be changed
    // before this call.
    if (op == 1 || op == 3) {
        UpdateSendButton();
        if (peerShown_ != 0)
            ShowSystemLine(String(2102));
        peerShown_ = 0;
    } else if (op == 2) {
        if (peerShown_ != 1)
            ShowSystemLine(String(2144));
        peerShown_ = 1;
    }
}

void CDialogChat::OnConnectionChanged(bool connected, const std::u16string& text)
{
    ShowSystemLine(text);
    // Without the connection nobody is known online: the peer's return is told again.
    if (!connected)
        peerShown_ = -1;
}

void CDialogChat::UpdateSendButton()
{
    if (!hwnd_)
        return;
    bool text = input_ && input_->GetTextLength() > 0;
    EnableWindow(GetDlgItem(hwnd_, kSend), text && online);
}

namespace {

// The name as a reader takes it in: without the blanks around and inside it.
bool PosesAsSystem(const std::u16string& name, const std::u16string& systemName)
{
    // Compared without blanks, so "a b" is caught when the system's name is "ab". The wide
    // ideographic space and the no-break space count as blanks too.
    std::u16string seen;
    for (char16_t c : name)
        if (c != u' ' && c != u'\t' && c != u'\x3000' && c != u'\xA0')
            seen += c;
    // Without the first test, an absent resource text would match a name made of nothing but
    // blanks.
    return !systemName.empty() && seen == systemName;
}

}  // namespace

void CDialogChat::AppendMessage(IMMsg* message)
{
    // The message stays the caller's here: TakeMessage and ShowMessage delete theirs afterwards,
    // and OnSend passes one from its stack.
    if (!history_ || !message)
        return;
    // The first source that fits gives the name: the message's own address, the user's id, the
    // roster, the visit partner, then the fallback. An id shown as a number is printed unsigned,
    // so -1 reads 4294967295.
    const int sender = message->GetPeerId();
    std::u16string name, lineName, titleName;
    COLORREF colour = 0;
    int partnerId = 0;
    std::u16string partnerNick;
    if (!message->GetSenderAddress().empty()) {
        // From outside the roster: under its own address, whatever id it has.
        name = Wide(IMDialog::LineName(*message, std::string(), std::string()));
        colour = links_->Colour(44);
    } else if (sender == links_->OwnUserId()) {
        name = links_->OwnName();
        colour = kOwnColour;
    } else if (links_->Buddy(sender, lineName, titleName)) {
        name = lineName;
        colour = links_->Colour(44);
    } else if (links_->Partner(partnerId, partnerNick) && partnerId == peerId) {
        name = partnerNick;
        colour = links_->Colour(45);
    } else {
        // Someone who left the roster since the line came: the address the dialog knows, else the id.
        name = Wide(IMDialog::LineName(*message, peerAddress_, std::to_string(static_cast<uint32_t>(sender))));
        colour = links_->Colour(44);
    }
    // No one else's line stands under the system's own name: such a nick shows with who sent it.
    if (sender != links_->OwnUserId() && PosesAsSystem(name, String(2101)))
        name += u"(" + Wide(IMDialog::LineName(*message, peerAddress_, std::to_string(static_cast<uint32_t>(sender)))) +
                u")";
    AppendLine(name, colour, ChatBody::FromPeer(message->GetText(), links_->Colour(46)), message->GetArrivalTime());
    if (message->WasCut())
        ShowSystemLine(kCutShort);
}

void CDialogChat::AppendLine(const std::u16string& name, COLORREF colour, const std::u16string& body, int64_t time)
{
    // A line without a name is dropped whole, so the program's notices depend on text 2101 being
    // present.
    if (!history_ || name.empty())
        return;
    // Seconds since 1970 as the system's local time of day.
    ULARGE_INTEGER ticks{};
    // FILETIME counts 100 ns steps from 1601; 11644473600 is the number of seconds from there to
    // 1970. A time of 0 thus becomes 116444736000000000.
    ticks.QuadPart = (static_cast<ULONGLONG>(time) + 11644473600ULL) * 10000000ULL;
    FILETIME utc{ticks.LowPart, ticks.HighPart}, local{};
    SYSTEMTIME clockTime{};
    FileTimeToLocalFileTime(&utc, &local);
    FileTimeToSystemTime(&local, &clockTime);
    char clock[32];
    snprintf(clock, sizeof clock, "%02d:%02d:%02d", clockTime.wHour, clockTime.wMinute, clockTime.wSecond);
    // The clock is plain ASCII, so it can be widened character by character below. The arguments
    // there must follow the order of the placeholders in text 2141.
    const std::string shown(clock);
    // Names are text: a nick holding markup shows as it is written.
    std::u16string header =
        FormatResource(String(2141),
                       {ChatBody::EscapeText(guiFace_), 10, 900, GetRValue(colour), GetGValue(colour),
                        GetBValue(colour), ChatBody::EscapeText(name), std::u16string(shown.begin(), shown.end())}) +
        String(2142);
    const HWND edit = history_->GetHwnd();
    history_->AppendHtml(W(header));
    // Measured between header and body, so that the indent covers the body alone.
    const LONG bodyStart = TextLength(edit);
    history_->AppendHtml(W(body));
    history_->AppendHtml(W(String(2142)));
    const LONG bodyEnd = TextLength(edit);
    if (bodyEnd > bodyStart) {
        // With a body from 40 to 55, the range 40 to 54 is indented and the paragraph at 55 is
        // then set back to 0. Including 55 here would be undone by the next call anyway, but
        // leaving that call out would shift the following header.
        IndentParagraphs(edit, bodyStart, bodyEnd - 1, kBodyIndent);
        // The next header starts at the edge again.
        IndentParagraphs(edit, bodyEnd, bodyEnd, 0);
    }
    // Repeated under each line written while signed out, so no line looks delivered.
    if (!links_->IsLoggedIn())
        history_->AppendHtml(W(kNetworkDown));
    // A RichEdit may ignore EM_SCROLLCARET without the focus, so the history borrows it for a
    // moment; whoever had it, such as the input being typed in, gets it back.
    HWND focus = GetFocus();
    SetFocus(history_->GetHwnd());
    SendMessageW(history_->GetHwnd(), EM_SCROLLCARET, 0, 0);
    SetFocus(focus);
}

void CDialogChat::OnSend()
{
    if (!online || !input_)
        return;
    // The HTML is much longer than the text it holds, so the buffer allows 96 units for each
    // character of the input limit. It is zeroed, so the string below is empty if nothing gets
    // written.
    std::vector<WCHAR> buffer(kInputLimit * 96 + 512, 0);
    input_->GetHtml(buffer.data(), static_cast<int>(buffer.size()));
    std::u16string html(reinterpret_cast<const char16_t*>(buffer.data()));
    size_t begin = 0, end = html.size();
    while (begin < end && IsBlank(html[begin]))
        ++begin;
    while (end > begin && IsBlank(html[end - 1]))
        --end;
    html = html.substr(begin, end - begin);
    // The line is the whole of what is inside the wrapper element, as plain text: the text as
    // typed, a picture as its name in brackets. Cut at its first tag, a '<' typed or a picture
    // would drop the rest of the line.
    static const char16_t kClose[] = u"</font>";
    const size_t open = html.find(u'>');
    // Searched from the end, so the wrapper's own closing tag is found and not an earlier one
    // inside it.
    const size_t close = html.rfind(kClose);
    // Anything that is not one wrapper around the whole text is not sent. With an opening tag of 8
    // characters around "hi", open is 7 and close is 10; 10 + 7 equals the full length 17, and
    // substr(8, 2) gives "hi".
    if (html.empty() || html[0] != u'<' || open == std::u16string::npos || close == std::u16string::npos ||
        close <= open || close + 7 != html.size())
        return;
    std::u16string text = ChatBody::ToPlainText(html.substr(open + 1, close - open - 1));
    // Trimmed a second time, as blanks inside the wrapper were out of reach before. A line of
    // blanks ends here, unsent and still in the input.
    size_t first = 0, last = text.size();
    while (first < last && IsBlank(text[first]))
        ++first;
    while (last > first && IsBlank(text[last - 1]))
        --last;
    text = text.substr(first, last - first);
    if (text.empty())
        return;
    // Shown as the peer will see it.
    IMMsg own(links_->OwnUserId(), ChatBody::FromPlainText(text), IMMsg::kChat, 1);
    AppendMessage(&own);
    // Cleared before the send is tried: a line that fails stays readable in the history, with the
    // notice under it, but does not return to the input.
    input_->Clear();
    SetFocus(input_->GetHwnd());
    // While signed out no send is tried, and no second notice is needed: AppendLine has already
    // added the one about the network.
    if (links_->IsLoggedIn() && !links_->SendChat(peerId, peerAddress_, text))
        ShowSystemLine(kNotSent);
    // Read again after each send, so a changed setting takes effect from the next line on.
    sendKey_ = links_->SendMsgKey();
}

INT_PTR CALLBACK CDialogChat::DialogProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp)
{
    if (msg == WM_INITDIALOG) {
        auto* self = reinterpret_cast<CDialogChat*>(lp);
        SetWindowLongPtrW(hwnd, DWLP_USER, lp);
        // Set here because CreateDialogParamW has not returned yet, while OnInitDialog already
        // needs the handle.
        self->hwnd_ = hwnd;
        self->OnInitDialog();
        return TRUE;
    }
    auto* self = reinterpret_cast<CDialogChat*>(GetWindowLongPtrW(hwnd, DWLP_USER));
    // A dialog gets some messages before WM_INITDIALOG, when no object is attached yet.
    if (!self)
        return FALSE;
    INT_PTR result = self->OnMessage(msg, wp, lp);
    // The last message a window gets; after it the stored pointer must not be used.
    if (msg == WM_NCDESTROY)
        SetWindowLongPtrW(hwnd, DWLP_USER, 0);
    return result;
}

void CDialogChat::OnInitDialog()
{
    // Over the work area: the dialog has no owner.
    RECT work{}, window{};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    GetWindowRect(hwnd_, &window);
    const int width = window.right - window.left, height = window.bottom - window.top;
    // Centred in the work area: with a width of 400 in an area from 0 to 1920, the left edge is at
    // 760.
    SetWindowPos(hwnd_, nullptr, work.left + (work.right - work.left - width) / 2,
                 work.top + (work.bottom - work.top - height) / 2, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    // The skin's caption, border and tips, before the controls are laid out in the client area.
    Attach(hwnd_);

    HDC dc = GetDC(hwnd_);
    HGDIOBJ old = SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
    WCHAR face[LF_FACESIZE] = {0};
    // Asks for the face really selected for the stock font. The name is used both for the edit
    // controls and in each line's header, so it is fetched before either.
    GetTextFaceW(dc, LF_FACESIZE, face);
    SelectObject(dc, old);
    ReleaseDC(hwnd_, dc);
    guiFace_ = reinterpret_cast<const char16_t*>(face);

    HINSTANCE instance = GetModuleHandleW(nullptr);
    HICON big = static_cast<HICON>(LoadImageW(instance, MAKEINTRESOURCEW(128), IMAGE_ICON, GetSystemMetrics(SM_CXICON),
                                              GetSystemMetrics(SM_CYICON), LR_DEFAULTCOLOR));
    HICON little =
        static_cast<HICON>(LoadImageW(instance, MAKEINTRESOURCEW(128), IMAGE_ICON, GetSystemMetrics(SM_CXSMICON),
                                      GetSystemMetrics(SM_CYSMICON), LR_DEFAULTCOLOR));
    if (big)
        SendMessageW(hwnd_, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(big));
    if (little)
        SendMessageW(hwnd_, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(little));

    toolBar_.Attach(GetDlgItem(hwnd_, kToolBar));
    toolBar_.SetBackground(links_->Colour(17));
    sendButton_.SubclassWindow(GetDlgItem(hwnd_, kSend));

    // If the library or its entry cannot be found, the dialog opens without edit controls, and the
    // null tests elsewhere turn writing and sending into no-ops.
    auto create = ProcAs<SelvaneCreateProc>(GetDllProc(kSelvane, "Create"));
    if (create) {
        history_ = create();
        input_ = create();
        // Giving up destroys the window in the middle of its initialisation. OnDestroy runs within
        // OnClose and frees the one control that may have been made; Activate then finds the
        // window gone.
        if (!history_ || !input_) {
            OnClose();
            return;
        }
        ChatFontSpec font{};
        font.size = 10;
        font.colour = links_->Colour(43);
        font.bold = false;
        // Copies at most 31 characters and always ends the name with a zero.
        lstrcpynW(font.face, W(guiFace_), 32);
        const std::u16string faces = EmoticonFolder();
        history_->Create(hwnd_, W(faces), true, &font);
        input_->Create(hwnd_, W(faces), false, &font);
        // OnSend sizes its buffer from the same limit, so the two must change together.
        SendMessageW(input_->GetHwnd(), EM_EXLIMITTEXT, 0, kInputLimit);
        // The keys that send are taken from the input before the RichEdit sees them.
        inputHooked_ = SetWindowSubclass(input_->GetHwnd(), InputProc, 2, reinterpret_cast<DWORD_PTR>(this));
        UpdateSendButton();
    }

    WINDOWPLACEMENT placement{};
    placement.length = sizeof(placement);
    // Restoring the placement can resize the window before layout_ exists; the PlaceControls call
    // further down puts the controls right for the final size.
    if (links_->ReadPlacement(placement))
        SetWindowPlacement(hwnd_, &placement);

    WCHAR caption[64] = {0};
    // Read before UpdateTitle overwrites it, since each later title starts from this text.
    GetWindowTextW(hwnd_, caption, 64);
    caption_ = reinterpret_cast<const char16_t*>(caption);
    UpdateTitle();

    // When the window grows, the history takes the gain in both directions. The tool bar and the
    // input widen but keep their height at the bottom, and the send button moves with the corner.
    // Without a template the controls keep their places.
    if (template_.Load(kDialogId)) {
        layout_ = std::make_unique<CLayoutContainer>(template_);
        const struct {
            int id;
            int anchors;
        } kAnchors[] = {
            {kHistoryPlace, CLayoutControl::kAnchorLeft | CLayoutControl::kAnchorTop | CLayoutControl::kAnchorRight |
                                CLayoutControl::kAnchorBottom},
            {kToolBar, CLayoutControl::kAnchorLeft | CLayoutControl::kAnchorRight | CLayoutControl::kAnchorBottom},
            {kInputPlace, CLayoutControl::kAnchorLeft | CLayoutControl::kAnchorRight | CLayoutControl::kAnchorBottom},
            {kSend, CLayoutControl::kAnchorRight | CLayoutControl::kAnchorBottom},
        };
        for (const auto& anchor : kAnchors) {
            layout_->AddChild(std::make_unique<CLayoutControl>(template_, *layout_, anchor.id, anchor.anchors));
        }
    }
    online = 1;
    PlaceControls();
    // Called once by hand, so the tool buttons are right at once and not a second later.
    OnTimer();
    SetTimer(hwnd_, kTimer, 1000, nullptr);
    sendKey_ = links_->SendMsgKey();
}

void CDialogChat::PlaceControls()
{
    // The placeholders have to move first, because the edit controls are then laid exactly over
    // them.
    if (layout_)
        LayoutDialog(hwnd_, *layout_);
    const struct {
        ChatRichEdit* control;
        int place;
    } kPlaces[] = {{history_, kHistoryPlace}, {input_, kInputPlace}};
    for (const auto& entry : kPlaces) {
        if (!entry.control || !entry.control->GetHwnd())
            continue;
        RECT rect{};
        GetWindowRect(GetDlgItem(hwnd_, entry.place), &rect);
        // GetWindowRect answers in screen coordinates, while MoveWindow wants a child's position
        // in the parent's client area.
        MapWindowPoints(nullptr, hwnd_, reinterpret_cast<POINT*>(&rect), 2);
        MoveWindow(entry.control->GetHwnd(), rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, TRUE);
    }
}

void CDialogChat::OnTimer()
{
    const bool loggedIn = links_->IsLoggedIn();
    const std::string state = loggedIn ? links_->VisitState() : std::string();
    int partnerId = 0;
    std::u16string nick;
    // The visit's partner must be this dialog's peer: during a visit with someone else, the fight
    // button here stays disabled.
    const bool partner = links_->Partner(partnerId, nick) && partnerId == peerId;
    bool changed = false;
    const struct {
        int id;
        bool enabled;
    } kItems[] = {{CCtrlChatTool::kFight, loggedIn && state == "st_dropining" && partner},
                  {CCtrlChatTool::kVisit, loggedIn && state == "st_idle"}};
    for (const auto& entry : kItems) {
        LightElementItem* item = toolBar_.FindItem(entry.id);
        if (!item)
            continue;
        const UINT flags =
            entry.enabled ? (item->flags & ~LightElementItem::kDisabled) : (item->flags | LightElementItem::kDisabled);
        // Redrawn just when a flag really changes, so the bar does not flicker with each tick of
        // the timer.
        if (flags != item->flags) {
            item->flags = flags;
            changed = true;
        }
    }
    if (changed && toolBar_.GetHwnd())
        InvalidateRect(toolBar_.GetHwnd(), nullptr, FALSE);
}

void CDialogChat::ToggleMaximized()
{
    SendMessageW(hwnd_, WM_SYSCOMMAND, IsZoomed(hwnd_) ? SC_RESTORE : SC_MAXIMIZE, 0);
}

bool CDialogChat::OnToolBar(const NMHDR* header)
{
    // Tested before the cast below, which is right for a click notification but not for every code
    // a control may send.
    if (header->code != CLightElementCtrl::kClick)
        return false;
    const LightElementItem* item = reinterpret_cast<const LightElementNotify*>(header)->item;
    if (!item)
        return false;
    switch (item->id) {
    case CCtrlChatTool::kClear:
        if (history_)
            history_->Clear();
        break;
    case CCtrlChatTool::kCut:
        // Cut, copy and paste act on the input, even when text is selected in the history.
        if (input_)
            SendMessageW(input_->GetHwnd(), WM_CUT, 0, 0);
        break;
    case CCtrlChatTool::kCopy:
        if (input_)
            SendMessageW(input_->GetHwnd(), WM_COPY, 0, 0);
        break;
    case CCtrlChatTool::kPaste:
        if (input_)
            SendMessageW(input_->GetHwnd(), WM_PASTE, 0, 0);
        break;
    case CCtrlChatTool::kVisit: {
        const int peer = peerId;
        // The argument points to a local, so it is valid until the call returns and no longer.
        links_->DispatchCommand("dropin", 1, &peer);
        break;
    }
    case CCtrlChatTool::kFight: links_->DispatchCommand("openpkwindow", 1, nullptr); break;
    default: break;
    }
    return true;
}

INT_PTR CDialogChat::OnMessage(UINT msg, WPARAM wp, LPARAM lp)
{
    switch (msg) {
    case WM_COMMAND:
        if (LOWORD(wp) == IDOK || LOWORD(wp) == IDCANCEL) {
            Close();
            // Without a hub (tests) nobody calls OnClose: the window stays until the owner goes.
            return TRUE;
        }
        if (LOWORD(wp) == kSend) {
            OnSend();
            return TRUE;
        }
        // Tested after the send button and the closing ids, so their commands are not taken for a
        // change of text.
        if (HIWORD(wp) == EN_CHANGE) {
            UpdateSendButton();
            return TRUE;
        }
        return FALSE;
    case WM_NOTIFY: {
        const auto* header = reinterpret_cast<const NMHDR*>(lp);
        if (header && header->idFrom == kToolBar && OnToolBar(header))
            return TRUE;
        if (header && header->idFrom == kCaptionStripId && header->code == kCaptionButtonClick) {
            const int item = reinterpret_cast<const NMCAPTIONBUTTON*>(lp)->item;
            if (item == kCaptionClose)
                Close();
            else if (item == kCaptionMinimize)
                ShowWindow(hwnd_, SW_MINIMIZE);
            else if (item == kCaptionMaximize)
                ToggleMaximized();
            return TRUE;
        }
        return FALSE;
    }
    case WM_LBUTTONDBLCLK: ToggleMaximized(); return TRUE;
    case WM_SIZE: {
        PlaceControls();
        // The frame follows the size too (its shape and band).
        INT_PTR result = FALSE;
        // The result is dropped and FALSE returned, so the system's own handling of the size goes
        // on as well.
        Handle(msg, wp, lp, &result);
        return FALSE;
    }
    case WM_SIZING: {
        auto* rect = reinterpret_cast<RECT*>(lp);
        if (rect->right - rect->left < 120)
            rect->right = rect->left + 120;
        if (rect->bottom - rect->top < 240)
            rect->bottom = rect->top + 240;
        return TRUE;
    }
    case WM_GETMINMAXINFO: {
        auto* info = reinterpret_cast<MINMAXINFO*>(lp);
        info->ptMinTrackSize.x = 120;
        info->ptMinTrackSize.y = 240;
        return TRUE;
    }
    case WM_ERASEBKGND: {
        RECT client{};
        GetClientRect(hwnd_, &client);
        HBRUSH brush = CreateSolidBrush(links_->Colour(19));
        FillRect(reinterpret_cast<HDC>(wp), &client, brush);
        DeleteObject(brush);
        // For a dialog, TRUE just says the message was handled; the answer itself goes into
        // DWLP_MSGRESULT. The 1 tells the system that the background is painted, so it does not
        // paint over it.
        SetWindowLongPtrW(hwnd_, DWLP_MSGRESULT, 1);
        return TRUE;
    }
    case WM_DRAWITEM: {
        // The skinned send button draws itself.
        const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lp);
        if (!item || item->hwndItem != sendButton_.m_hWnd)
            return FALSE;
        // Windows sends the draw request to the parent. Adding OCM__BASE returns it to the button
        // as a reflected message, which cannot be confused with a WM_DRAWITEM from a child of its
        // own.
        SendMessageW(item->hwndItem, OCM__BASE + WM_DRAWITEM, wp, lp);
        return TRUE;
    }
    case WM_TIMER:
        if (wp == kTimer)
            OnTimer();
        return TRUE;
    case WM_DESTROY: OnDestroy(); return FALSE;
    default: {
        INT_PTR result = FALSE;
        return Handle(msg, wp, lp, &result) ? result : FALSE;
    }
    }
}

void CDialogChat::OnDestroy()
{
    KillTimer(hwnd_, kTimer);
    // The hook goes first, while the control still has a window. The id 2 must be the one it was
    // installed with.
    if (inputHooked_ && input_ && input_->GetHwnd())
        RemoveWindowSubclass(input_->GetHwnd(), InputProc, 2);
    inputHooked_ = false;
    auto destroy = ProcAs<SelvaneDestroyProc>(GetDllProc(kSelvane, "Destroy"));
    // For each control its window goes before its object, which is returned to the library that
    // made it. The null pointers then make late calls such as AppendLine and OnSend return early.
    for (ChatRichEdit** control : {&input_, &history_}) {
        if (!*control)
            continue;
        (*control)->DestroyWindow();
        if (destroy)
            destroy(*control);
        *control = nullptr;
    }
    hwnd_ = nullptr;
}

// The keys that send, taken before the RichEdit sees them: Enter by the send key, Alt+S always.
LRESULT CALLBACK CDialogChat::InputProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp, UINT_PTR, DWORD_PTR data)
{
    auto* self = reinterpret_cast<CDialogChat*>(data);
    if (msg == WM_KEYDOWN && wp == VK_RETURN) {
        const bool ctrl = GetKeyState(VK_CONTROL) < 0;
        // With sendKey_ 1, Ctrl+Enter sends and a plain Enter goes on to the RichEdit; with any
        // other value it is the other way round.
        if ((self->sendKey_ == 1 && ctrl) || (self->sendKey_ != 1 && !ctrl)) {
            self->OnSend();
            return 0;
        }
    } else if (msg == WM_SYSKEYDOWN && (wp == 'S' || wp == 's') && (lp & (1 << 29))) {
        // Bit 29, tested above, is set while Alt is held down.
        self->OnSend();
        return 0;
    } else if (msg == WM_SYSCHAR && (wp == 'S' || wp == 's')) {
        return 0;  // the Alt+S that sent: no beep
    } else if (msg == WM_CHAR && (wp == '\r' || wp == '\n')) {
        // The character of an Enter (or Ctrl+Enter) that sent.
        const bool ctrl = GetKeyState(VK_CONTROL) < 0;
        // Swallowing the key press does not stop the character made from it, so the same test is
        // repeated here; otherwise a line break would land in the input just cleared.
        if ((self->sendKey_ == 1 && ctrl) || (self->sendKey_ != 1 && !ctrl))
            return 0;
    } else if (msg == WM_NCDESTROY) {
        // Reached when the control goes before the dialog has removed the hook; clearing the flag
        // keeps OnDestroy from removing it twice.
        RemoveWindowSubclass(hwnd, InputProc, 2);
        self->inputHooked_ = false;
    }
    return DefSubclassProc(hwnd, msg, wp, lp);
}
