/*
 * Keeps a list of timed news entries, refreshes it through the host and plays each one when its
 * time comes on a clock set by the server. RequestNews resets everything and enables Tick, which
 * first advances the clock and perhaps asks for fresh news, then drops or plays entries. Replies
 * come back through the static OnNewsReply into OnNews, which sets the clock and adds entries with
 * unseen names. The clock is split between clock_ (seconds) and elapsedMs_ (ticking since), so the
 * two must be changed together.
 */
#include "behavior/CNews.h"

#include <chrono>
#include <cstdio>

#include "behavior/Behavior.h"
#include "behavior/BehaviorServer.h"
#include "foundation/core/CDealTime.h"
#include "foundation/core/Log.h"
#include "net/CBusinessInterface.h"

namespace {

// A script the server sends may only speak and show, as a buddy's behaviour may: board commands
// would let it send requests or open windows in the user's name.
bool OnlySaysAndShows(const Behavior& behavior, std::string& refused)
{
    for (const std::string& command : behavior.GetCommandNames())
        if (command != "say" && command != "scene") {
            refused = command;
            return false;
        }
    return true;
}

bool IsDecimal(const std::string& piece)
{
    // At most nine digits, so the largest value, 999999999, fits an int32_t and std::stol cannot
    // throw.
    if (piece.empty() || piece.size() > 9)
        return false;
    for (char c : piece)
        if (c < '0' || c > '9')
            return false;
    return true;
}

}  // namespace

// Final: the news deletes it as this class, and Host has no virtual destructor.
class CNews::ClientHost final : public CNews::Host {
public:
    explicit ClientHost(CBusinessInterface& client) : client_(client) {}
    bool GetNews(void* receiver, NewsCallback callback) override { return client_.GetNews(receiver, callback); }
    uint32_t GetTickCount() override
    {
        // The steady clock is not moved by changes to the system time. The cast wraps after about
        // 49.7 days, so only differences between two counts mean anything.
        const auto now = std::chrono::steady_clock::now().time_since_epoch();
        return static_cast<uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(now).count());
    }

private:
    CBusinessInterface& client_;
};

// clientHost_ is declared before outside_ and so is initialised first; swapping the declarations
// would make outside_ read an unset pointer.
CNews::CNews(CBusinessInterface& client)
    : clientHost_(std::make_unique<ClientHost>(client)), outside_(clientHost_.get())
{
}

// The given host is not owned and must outlive this object.
CNews::CNews(Host* outside) : outside_(outside) {}

CNews::~CNews() = default;

bool CNews::RequestNews()
{
    // The state is reset before the request, so that even a reply delivered during the call would
    // not be wiped.
    enabled_ = true;
    timerRunning_ = false;
    elapsedMs_ = 0;
    lastTick_ = 0;
    clock_ = 0;
    entries_.clear();
    return outside_->GetNews(this, &CNews::OnNewsReply);
}

int CNews::OnNewsReply(void* receiver, int status, const std::string& time, const std::vector<NewsItem>& items)
{
    // The receiver is the CNews pointer handed to GetNews; any nonzero status counts as failure.
    static_cast<CNews*>(receiver)->OnNews(status != 0, time, items);
    return 0;
}

void CNews::Tick()
{
    if (!enabled_)
        return;
    if (RefreshDue())
        outside_->GetNews(this, &CNews::OnNewsReply);
    PlayDue();
}

bool CNews::RefreshDue()
{
    const uint32_t now = outside_->GetTickCount();
    // The first tick only records a starting point, since there is no earlier tick to measure
    // from. The same happens after each refresh.
    if (!timerRunning_) {
        timerRunning_ = true;
        lastTick_ = now;
        elapsedMs_ = 0;
        return false;
    }
    elapsedMs_ += now - lastTick_;  // unsigned: the wrap of the tick count is harmless
    lastTick_ = now;
    if (elapsedMs_ <= kRefreshMs)
        return false;
    // Whole seconds move into clock_ before the counter is cleared, so news time does not fall
    // back by ten minutes while the reply is awaited or if it fails: 600450 ms adds 600 s and
    // drops 450 ms. A clock of 0 means no server time has come yet and stays 0.
    if (clock_ != 0)
        clock_ += elapsedMs_ / 1000;
    timerRunning_ = false;
    lastTick_ = 0;
    elapsedMs_ = 0;
    return true;
}

int64_t CNews::GetNewsTime() const
{
    return clock_ + elapsedMs_ / 1000;
}

void CNews::OnNews(bool failed, const std::string& serverTime, const std::vector<NewsItem>& items)
{
    // A failed reply leaves the clock and the entries as they were.
    if (failed)
        return;
    int64_t seconds = 0;
    if (!serverTime.empty() && ParseTime(serverTime, seconds)) {
        clock_ = seconds;
        elapsedMs_ = 0;
    }
    for (const NewsItem& item : items) {
        std::string name;
        CBusinessInterface::Utf8ToAnsi(item.newsName.c_str(), name);
        bool known = false;
        for (const NewsEntry& entry : entries_)
            if (entry.name == name) {
                known = true;
                break;
            }
        // A known name is skipped even if its time or text changed. Played entries stay listed
        // until they expire, so a refresh that repeats them does not play them again.
        if (known || !ParseTime(item.newsTime, seconds))
            continue;
        NewsEntry entry;
        entry.kind = item.newsId;
        entry.name = name;
        entry.time = seconds;
        CBusinessInterface::Utf8ToAnsi(item.newsText.c_str(), entry.text);
        entries_.push_back(std::move(entry));
    }
}

// "2024-01-05 08:30:00" gives the pieces 2024, 01, 05, 08, 30, 00. The separators are
// interchangeable and runs of them count as one. On failure the output is left untouched.
bool CNews::ParseTime(const std::string& text, int64_t& seconds)
{
    std::vector<std::string> pieces;
    std::string piece;
    for (char c : text) {
        if (c == '-' || c == ' ' || c == ':') {
            if (!piece.empty())
                pieces.push_back(piece);
            piece.clear();
            if (pieces.size() > 6)
                return false;
        } else {
            piece += c;
        }
    }
    if (!piece.empty())
        pieces.push_back(piece);
    if (pieces.size() != 6)
        return false;
    int32_t fields[6] = {};
    for (size_t i = 0; i < 6; ++i) {
        if (!IsDecimal(pieces[i]))
            return false;
        fields[i] = static_cast<int32_t>(std::stol(pieces[i]));
    }
    const int64_t time =
        PublicLib::CDealTime(fields[0], fields[1], fields[2], fields[3], fields[4], fields[5]).GetTime();
    if (time == -1)
        return false;
    seconds = time;
    return true;
}

void CNews::PlayDue()
{
    for (auto it = entries_.begin(); it != entries_.end();) {
        const int64_t now = GetNewsTime();
        // Expiry is tested before playing, so an entry 600001 s late is dropped, while one exactly
        // 600000 s late can still play.
        if (now - it->time > kExpirySeconds) {
            it = entries_.erase(it);
            continue;
        }
        if (it->time <= now && !it->done)
            Play(*it);
        ++it;
    }
}

void CNews::Play(NewsEntry& entry)
{
    // Marked before loading, so a script that fails to load or is refused is not tried again on
    // every tick.
    entry.done = true;
    if (entry.kind != 0 && entry.kind != 1)
        return;
    auto* behavior = new Behavior(BehaviorServer::kBehaviorActorSlots);
    bool loaded = false;
    // Only text carried by the entry itself goes through the command check; kind 0 merely names a
    // script in the program's own data.
    if (entry.kind == 1) {
        loaded = behavior->CompileText(entry.text, entry.name, false);
        std::string refused;
        if (loaded && !OnlySaysAndShows(*behavior, refused)) {
            Log(LogLevel::kWarning, LogTag::kTlk, ConsoleColor::kDefault, "news script refused : %s uses \"%s\"\n",
                entry.name.c_str(), refused.c_str());
            loaded = false;
        }
    } else {
        loaded = behavior->LoadNamed("tlk.zip", "news.tlk", entry.name);
    }
    BehaviorServer* server = BehaviorServer::Instance();
    if (!loaded || !server) {
        // Until AddBeh is called the behaviour belongs to this method, which must delete it on
        // failure.
        delete behavior;
        return;
    }
    behavior->SetPriority(kNewsPriority);
    server->AddBeh(behavior);
}
