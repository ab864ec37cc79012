/*
 * Routes messages to dialogs: it finds the open dialog for a message's kind and peer, has a
 * registered creator make one when asked to open, and otherwise keeps the message queued. Chat
 * text enters through PostChatText and PushMessage; OpenDialog and DispatchQueued bring queued
 * messages out. Init must run before Tick can judge idle time, and Tick also deletes closed
 * dialogs and posts a notice while unread messages wait. The banned-word pattern built in the
 * constructor serves FilterText from then on.
 */
#include "im/IMServer.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <tuple>

#include "foundation/core/ConsoleColor.h"
#include "foundation/core/Log.h"
#include "foundation/sys/SysChecksum.h"
#include "im/ImSessionProgram.h"
#include "outside/deelx/CRegexp.h"

namespace {

IMServer* gInstance = nullptr;

// The user id of an IM address: the CRC-32 of the text before the first '@'.
int UserIdOfAddress(const std::string& address)
{
    // Text without '@' is hashed whole, since find gives npos. A CRC of 0x80000000 or more comes
    // out as a negative id, so a negative value is still a real user.
    return static_cast<int>(Crc32(std::string_view(address.substr(0, address.find('@')))));
}

}  // namespace

// Joins the CRLF-separated lines into one pattern and drops everything from the last '|':
// "foo|\r\nbar|\r\n" becomes "foo|bar|" and then "foo|bar". In a list with bars the last word
// therefore needs one too, or it is cut off. A false return leaves the pattern empty.
bool IMServer::PatternFromWordList(const std::string& bytes, std::string& pattern)
{
    pattern.clear();
    pattern.reserve(bytes.size());
    for (size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') {
            ++i;
            continue;
        }
        pattern += bytes[i];
    }
    const size_t last = pattern.rfind('|');
    if (last != std::string::npos)
        pattern.erase(last);
    if (pattern.empty())
        return false;
    // A list with an empty word would put "^_^" between every two characters of every line.
    CRegexp regexp;
    if (!regexp.Compile(pattern, IGNORECASE)) {
        Log(LogLevel::kError, LogTag::kIm, ConsoleColor::kBrightRed,
            "The banned-word list is no valid pattern: no filter\n");
        pattern.clear();
        return false;
    }
    if (regexp.MatchExact(std::string()).IsMatched()) {
        Log(LogLevel::kError, LogTag::kIm, ConsoleColor::kBrightRed,
            "The banned-word list matches empty text: no filter\n");
        pattern.clear();
        return false;
    }
    return true;
}

// presence_ is built from links_, so links_ must stay declared before presence_ in the class:
// members are initialised in declaration order, whatever the order of this list.
IMServer::IMServer(HWND mainWindow, std::unique_ptr<Host> links)
    : mainWindow_(mainWindow), links_(links ? std::move(links) : NewProgramHost()), presence_(links_->PresenceHost())
{
    gInstance = this;
    std::string bytes;
    filterLoaded = links_->LoadBannedWords(bytes) && PatternFromWordList(bytes, pattern_);
}

IMServer::~IMServer()
{
    // A newer hub may have registered itself since, and it must stay the live one when an older
    // hub goes.
    if (gInstance == this)
        gInstance = nullptr;
}

IMServer* IMServer::Instance()
{
    return gInstance;
}

bool IMServer::Init()
{
    inputClock_ = links_->FindInputClock();
    idleMinutes = links_->IdleMinutes();
    return true;
}

bool IMServer::AnyUnreadQueued() const
{
    return std::any_of(queued_.begin(), queued_.end(), [](const std::unique_ptr<IMMsg>& m) { return m->IsUnread(); });
}

void IMServer::Tick()
{
    if (AnyUnreadQueued())
        links_->PostNotify(mainWindow_, 1);

    for (auto it = dialogs_.begin(); it != dialogs_.end();) {
        // CloseDialog only marks a dialog; the deletion waits for a tick, so code still working
        // with the dialog as it closes does not lose it at once.
        if ((*it)->closed)
            it = dialogs_.erase(it);
        else
            ++it;
    }

    uint32_t idle = 0;
    if (!inputClock_ || !links_->IdleSeconds(idle))
        return;
    // With idleMinutes at 10, 600 seconds is not yet idle and 601 is. CanGoTo(kAway) holds only in
    // kLive, so work, game and travel do not turn into away, and the idle message is not repeated
    // once away.
    if (idle > static_cast<uint32_t>(idleMinutes) * 60u) {
        if (presence_.CanGoTo(IMPresenceMgr::kAway))
            presence_.Post(IMPresenceMgr::kMsgIdle);
    } else if (presence_.GetState() == IMPresenceMgr::kAway) {
        presence_.Post(IMPresenceMgr::kMsgInput);
    }
}

bool IMServer::Shutdown()
{
    // The creators go first: MakeDialog then finds none, so an OnClose that asks for a dialog
    // cannot add to dialogs_ while the loop below walks it.
    creators_.clear();
    // A dialog closed before only waits for its deletion.
    for (auto& dialog : dialogs_)
        if (!dialog->closed)
            dialog->OnClose();
    dialogs_.clear();
    queued_.clear();
    watched_.clear();
    return true;
}

bool IMServer::AddToLiveHub(IMDialogCreator* creator)
{
    IMServer* hub = Instance();
    if (hub == nullptr) {
        delete creator;
        return false;
    }
    hub->AddDialogCreator(creator);
    return true;
}

void IMServer::AddDialogCreator(IMDialogCreator* creator)
{
    if (creator == nullptr)
        return;
    // Keeping the same creator twice would give two unique_ptrs to one object and delete it twice.
    for (const auto& kept : creators_)
        if (kept.get() == creator)
            return;
    creators_.emplace_back(creator);
}

IMDialog* IMServer::MakeDialog(IMMsg* message)
{
    for (auto& creator : creators_)
        if (IMDialog* dialog = creator->Create(message))
            return dialog;
    return nullptr;
}

IMDialog* IMServer::FindDialog(int kind, int peerId) const
{
    // Closed dialogs awaiting deletion are passed over, so a new one for the same kind and peer
    // can open meanwhile.
    for (const auto& dialog : dialogs_)
        if (!dialog->closed && dialog->kind == kind && dialog->peerId == peerId)
            return dialog.get();
    return nullptr;
}

void IMServer::PushMessage(IMMsg* message)
{
    if (message == nullptr)
        return;
    std::unique_ptr<IMMsg> owned(message);
    if (IMDialog* dialog = FindDialog(message->GetKind(), message->GetPeerId())) {
        // True means the dialog now owns the message, so the unique_ptr lets go; on false it still
        // holds the message for the queue.
        if (dialog->TakeMessage(message)) {
            owned.release();
            return;
        }
    }
    // No dialog took it (none is open, or the open one refused): it waits.
    queued_.push_back(std::move(owned));
}

void IMServer::PostChatText(const std::string& senderAddress, const std::u16string& text)
{
    const std::string bare = senderAddress.substr(0, senderAddress.find('/'));
    const bool stranger = !links_->IsKnownPeer(bare);
    if (stranger && !acceptStrangers_) {
        Log(LogLevel::kWarning, LogTag::kIm, ConsoleColor::kBrightYellow, "Chat from %s dropped: not a buddy\n",
            bare.c_str());
        return;
    }
    // A chat line is typed into an input of 256 characters: anything far longer is cut, so no peer
    // can stall the program with one huge line.
    std::u16string line = text;
    bool cut = false;
    if (line.size() > kMaxChatLine) {
        size_t keep = kMaxChatLine;
        // Never half a surrogate pair.
        if (line[keep - 1] >= 0xD800 && line[keep - 1] <= 0xDBFF)
            --keep;
        // Nor half a tag or reference (markup is short: a lone '<' or '&' further back is text),
        // which would show as text: the cut goes before it.
        for (const auto& [open, close, reach] :
             {std::make_tuple(u'&', u';', size_t{12}), std::make_tuple(u'<', u'>', size_t{1024})}) {
            // With keep at 100, an '&' at 95 and its ';' at 101, the distance 5 is within reach
            // and the close lies past the cut, so keep becomes 95. A ';' at 99 leaves keep alone.
            // An opening character that is never closed is cut too if within reach, because npos
            // is larger than keep.
            const size_t from = line.rfind(open, keep - 1);
            if (from != std::u16string::npos && keep - from <= reach && line.find(close, from) >= keep)
                keep = from;
        }
        Log(LogLevel::kWarning, LogTag::kIm, ConsoleColor::kBrightYellow,
            "Chat line from %s cut from %zu to %zu characters\n", bare.c_str(), line.size(), keep);
        line.resize(keep);
        cut = true;
    }
    auto message = std::make_unique<IMMsg>(UserIdOfAddress(bare), line, IMMsg::kChat, 1);
    message->SetCut(cut);
    if (stranger)
        message->SetSenderAddress(bare);
    PushMessage(message.release());
}

IMDialog* IMServer::OpenDialog(IMMsg& message)
{
    bool taken = false;
    const size_t waiting = queued_.size();
    IMDialog* dialog = Open(message, taken);
    if (queued_.size() < waiting && !AnyUnreadQueued())
        links_->PostNotify(mainWindow_, 0);
    return dialog;
}

IMDialog* IMServer::Open(IMMsg& message, bool& messageTaken)
{
    messageTaken = false;
    IMDialog* dialog = FindDialog(message.GetKind(), message.GetPeerId());
    if (dialog == nullptr) {
        dialog = MakeDialog(&message);
        if (dialog == nullptr)
            return nullptr;
        dialog->peerId = message.GetPeerId();
        dialog->kind = static_cast<uint8_t>(message.GetKind());
        dialog->notifyWindow = mainWindow_;
        dialogs_.emplace_back(dialog);
    }
    if (IsWatched(message.GetPeerId()))
        dialog->online = 1;
    dialog->Activate(&message);
    // What waited for this dialog comes first, in the order it arrived; `message` may be one of them.
    for (auto it = queued_.begin(); it != queued_.end();) {
        IMMsg* waiting = it->get();
        // Compared before TakeMessage, since a dialog that accepts the message may delete it.
        // messageTaken tells DispatchQueued that its head has left the queue.
        const bool isMessage = waiting == &message;
        if (dialog->TakeMessage(waiting)) {
            it->release();
            it = queued_.erase(it);
            messageTaken = messageTaken || isMessage;
        } else {
            ++it;
        }
    }
    return dialog;
}

void IMServer::DispatchQueued()
{
    // A pass either ends the loop or removes the head. If a message that no creator accepts stands
    // before a chat line, the first pass drops it and the second opens the chat.
    while (!queued_.empty()) {
        bool taken = false;
        Open(*queued_.front(), taken);
        if (taken || queued_.empty())
            break;
        // Nobody shows this message: it must not hold up the ones behind it.
        const IMMsg& head = *queued_.front();
        Log(LogLevel::kWarning, LogTag::kIm, ConsoleColor::kBrightRed,
            "Message of kind %d from %d has no dialog: dropped\n", head.GetKind(), head.GetPeerId());
        queued_.erase(queued_.begin());
    }
    if (!AnyUnreadQueued())
        links_->PostNotify(mainWindow_, 0);
}

void IMServer::OnConnectionChanged(bool connected, const std::u16string& text)
{
    for (auto& dialog : dialogs_)
        if (!dialog->closed)
            dialog->OnConnectionChanged(connected, text);
}

bool IMServer::IsWatched(int userId) const
{
    return std::find(watched_.begin(), watched_.end(), userId) != watched_.end();
}

void IMServer::WatchBuddy(int userId, int operation)
{
    uint8_t online = 0;
    // 0 and 2 mark the peer online, 1 and 3 offline; other operations change nothing. watched_
    // remembers the result, so a dialog opened later is set online in Open.
    if (operation == 0 || operation == 2) {
        if (!IsWatched(userId))
            watched_.push_back(userId);
        online = 1;
    } else if (operation == 1 || operation == 3) {
        watched_.erase(std::remove(watched_.begin(), watched_.end(), userId), watched_.end());
    } else {
        return;
    }
    for (auto& dialog : dialogs_) {
        if (dialog->peerId == userId) {
            dialog->online = online;
            dialog->OnPeerState(operation);
        }
    }
}

void IMServer::CloseDialog(IMDialog* dialog)
{
    if (dialog == nullptr || dialog->closed)
        return;
    dialog->OnClose();
    dialog->closed = 1;
}

bool IMServer::FilterText(const std::u16string& in, std::u16string& out) const
{
    // The result says whether a filter was applied, not whether a word matched; out is set in both
    // cases.
    if (!filterLoaded) {
        out = in;
        return false;
    }
    // Matched on the text as it is (UTF-8), never narrowed to GBK: characters GBK cannot hold
    // pass untouched. Compiled for every text: the list is short and so are chat lines.
    CRegexp regexp(pattern_, IGNORECASE);
    // Matching ignores case: with the pattern "foo", the text "a Foo" becomes "a ^_^".
    out = ImUtf8ToWide(regexp.ReplaceUtf8(ImWideToUtf8(in), "^_^"));
    return true;
}
