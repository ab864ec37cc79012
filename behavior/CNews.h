// Timed news from the game server: entries that each carry a time and a talk script. The list is
// fetched once the user's pet is on the desktop and refreshed every ten minutes of ticking time;
// the news keeps its own copy of the server's clock, and when an entry's time has come on that
// clock the pet plays the entry's script as a behaviour of priority 40, once. A script from the
// server may only say and show ("say", "scene"), as a buddy's behaviour may; any other command
// refuses it.
#pragma once

#include <cstdint>
#include <list>
#include <memory>
#include <string>
#include <vector>

#include "net/LearnedWord.h"

class Behavior;
class CBusinessInterface;

class CNews {
public:
    // What the news needs from outside: the game-server client's news request and the tick count.
    class Host {
    public:
        virtual bool GetNews(void* receiver, NewsCallback callback) = 0;
        virtual uint32_t GetTickCount() = 0;

    protected:
        ~Host() = default;
    };

    struct NewsEntry {
        // 1: the entry carries its script text; 0: it names a script of "news.tlk"; others: none.
        int kind = 0;
        // The behaviour's or the "news.tlk" script's name; also the entry's identity.
        std::string name;
        // When it is due, on the news clock.
        int64_t time = 0;
        std::string text;
        bool done = false;
    };

    static constexpr uint32_t kRefreshMs = 600000;
    // An entry more than this many seconds past its time is dropped unplayed (seconds, unlike the
    // refresh period's milliseconds: about a week).
    static constexpr int64_t kExpirySeconds = 600000;
    static constexpr int kNewsPriority = 40;

    // Over the game-server client and the steady clock's tick count.
    explicit CNews(CBusinessInterface& client);
    explicit CNews(Host* outside);
    virtual ~CNews();
    CNews(const CNews&) = delete;
    CNews& operator=(const CNews&) = delete;

    // Starts over: enabled, timer stopped, clock 0, no entries; asks the server for the news.
    // False when the request could not be sent.
    bool RequestNews();
    void Tick();
    // The news reply. Texts arrive as the wire's UTF-8 and are kept in the program's code page.
    void OnNews(bool failed, const std::string& serverTime, const std::vector<NewsItem>& items);

    // Six decimal numbers (year, month, day, hour, minute, second) separated by '-', ' ' or ':',
    // as local time in seconds since 1970.
    static bool ParseTime(const std::string& text, int64_t& seconds);

    // The news clock plus the whole seconds of ticking time since it was set.
    int64_t GetNewsTime() const;
    const std::list<NewsEntry>& GetEntries() const { return entries_; }
    bool IsEnabled() const { return enabled_; }

private:
    static int OnNewsReply(void* receiver, int status, const std::string& time, const std::vector<NewsItem>& items);
    bool RefreshDue();
    void PlayDue();
    void Play(NewsEntry& entry);

    class ClientHost;
    std::unique_ptr<ClientHost> clientHost_;
    Host* outside_;
    std::list<NewsEntry> entries_;
    bool enabled_ = false;
    bool timerRunning_ = false;
    uint32_t elapsedMs_ = 0;
    uint32_t lastTick_ = 0;
    int64_t clock_ = 0;
};
