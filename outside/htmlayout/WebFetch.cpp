/*
 * Fetches http and https pages on a worker thread and hands the results back through a window
 * message. Start queues a job and creates a thread if none is serving the queue. The thread takes
 * jobs one by one, runs the blocking fetch, stores the outcome and posts the message, on which the
 * owner calls TakeFinished. Queue, results and flags sit in one mutex-guarded block owned jointly
 * by fetcher and thread, so it outlives whichever goes first.
 */
#include "outside/htmlayout/WebFetch.h"

#include <wininet.h>

#include <deque>
#include <mutex>

#include "outside/htmlayout/core/Utf.h"
#include "outside/htmlayout/core/WebUrl.h"

namespace htmlayout {

namespace {

std::u16string U16(const std::string& utf8)
{
    return hl::Utf8ToUtf16(utf8);
}
LPCWSTR W(const std::u16string& s)
{
    // Both types are 16-bit units on Windows. The pointer lives only as long as the string, so
    // callers keep the string in a named local.
    return reinterpret_cast<LPCWSTR>(s.c_str());
}

struct Handle {
    HINTERNET h = nullptr;
    explicit Handle(HINTERNET handle) : h(handle) {}
    ~Handle()
    {
        if (h)
            InternetCloseHandle(h);
    }
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
};

FetchOutcome Failed(const char* reason)
{
    FetchOutcome out;
    out.reason = reason;
    return out;
}

bool IsRedirect(DWORD status)
{
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

}  // namespace

FetchOutcome FetchWebAddress(const std::string& address, const FetchLimits& limits)
{
    hl::WebUrl parsed;
    if (!hl::ParseWebUrl(address, parsed))
        return Failed(u8"只能打开 http 和 https 网址。");
    // Set once, before the redirect loop, so time spent on redirects counts against reading the
    // body.
    const ULONGLONG deadline = GetTickCount64() + limits.timeoutMs;
    Handle session(InternetOpenW(L"Felbix", INTERNET_OPEN_TYPE_DIRECT, nullptr, nullptr, 0));
    if (!session.h)
        return Failed(u8"无法联网。");
    DWORD ms = limits.timeoutMs;
    InternetSetOptionW(session.h, INTERNET_OPTION_CONNECT_TIMEOUT, &ms, sizeof ms);
    InternetSetOptionW(session.h, INTERNET_OPTION_RECEIVE_TIMEOUT, &ms, sizeof ms);
    InternetSetOptionW(session.h, INTERNET_OPTION_SEND_TIMEOUT, &ms, sizeof ms);
    std::string url = hl::WebUrlText(parsed);
    const DWORD flags = INTERNET_FLAG_NO_AUTO_REDIRECT | INTERNET_FLAG_NO_CACHE_WRITE | INTERNET_FLAG_RELOAD |
                        INTERNET_FLAG_PRAGMA_NOCACHE | INTERNET_FLAG_NO_COOKIES | INTERNET_FLAG_NO_UI |
                        INTERNET_FLAG_NO_AUTH;
    // With maxRedirects at 5, five redirects are followed and a sixth redirect answer fails.
    for (int redirects = 0;; ++redirects) {
        const std::u16string wide = U16(url);
        Handle request(InternetOpenUrlW(session.h, W(wide), nullptr, 0, flags, 0));
        if (!request.h) {
            return Failed(GetLastError() == ERROR_INTERNET_TIMEOUT ? u8"网站没有及时回答。" : u8"连接不上网站。");
        }
        DWORD status = 0, size = sizeof status;
        if (!HttpQueryInfoW(request.h, HTTP_QUERY_STATUS_CODE | HTTP_QUERY_FLAG_NUMBER, &status, &size, nullptr))
            return Failed(u8"网站的回答无法读懂。");
        if (IsRedirect(status)) {
            if (redirects >= limits.maxRedirects)
                return Failed(u8"网页转向的次数太多。");
            WCHAR location[2048];
            // Holds back one WCHAR for the terminator: at most 4094 bytes come back, so the index
            // below is at most 2047, the last element.
            DWORD bytes = sizeof location - sizeof(WCHAR);
            if (!HttpQueryInfoW(request.h, HTTP_QUERY_LOCATION, location, &bytes, nullptr))
                return Failed(u8"网页转向了不能打开的地址。");
            location[bytes / sizeof(WCHAR)] = 0;
            const std::string target =
                hl::ResolveWebUrl(url, hl::Utf16ToUtf8(std::u16string(reinterpret_cast<const char16_t*>(location),
                                                                      static_cast<size_t>(lstrlenW(location)))));
            if (target.empty())
                return Failed(u8"网页转向了不能打开的地址。");
            // The next relative Location resolves against this address, and finalUrl reports it.
            url = target;
            continue;
        }
        if (status != 200) {
            FetchOutcome out;
            out.reason = u8"网站回答：" + std::to_string(status) + u8"，没有这个网页。";
            if (status >= 500)
                out.reason = u8"网站回答：" + std::to_string(status) + u8"，暂时出了问题。";
            return out;
        }
        DWORD length = 0;
        size = sizeof length;
        // An early refusal when the server declares a length. Without that header the query fails
        // and the running total below enforces the limit.
        if (HttpQueryInfoW(request.h, HTTP_QUERY_CONTENT_LENGTH | HTTP_QUERY_FLAG_NUMBER, &length, &size, nullptr) &&
            length > limits.maxBytes)
            return Failed(u8"网页太大，不能打开。");
        FetchOutcome out;
        char buffer[16384];
        for (;;) {
            if (GetTickCount64() > deadline)
                return Failed(u8"网站没有及时回答。");
            DWORD got = 0;
            if (!InternetReadFile(request.h, buffer, sizeof buffer, &got)) {
                return Failed(GetLastError() == ERROR_INTERNET_TIMEOUT ? u8"网站没有及时回答。" : u8"网页没有读完。");
            }
            // A successful read of zero bytes marks the end of the body.
            if (got == 0)
                break;
            // A body of exactly maxBytes passes; one byte more fails and drops what was gathered.
            if (out.bytes.size() + got > limits.maxBytes)
                return Failed(u8"网页太大，不能打开。");
            out.bytes.append(buffer, got);
        }
        out.ok = true;
        out.finalUrl = url;
        return out;
    }
}

struct WebFetcher::Shared {
    struct Job {
        uint32_t id;
        std::string url;
        FetchLimits limits;
    };
    std::mutex mutex;
    HWND window = nullptr;
    UINT message = 0;
    bool closed = false;
    bool running = false;  // a thread serves the queue
    // Raised by CancelAll; a job whose noted value no longer matches has its outcome dropped.
    uint64_t generation = 0;
    std::deque<Job> queue;
    std::vector<std::pair<uint32_t, FetchOutcome>> finished;
};

namespace {

// Carries a counted reference through the thread's raw pointer parameter; the thread takes
// ownership of it.
struct ThreadStart {
    std::shared_ptr<WebFetcher::Shared> shared;
};

DWORD WINAPI FetchThread(LPVOID param)
{
    std::unique_ptr<ThreadStart> start(static_cast<ThreadStart*>(param));
    WebFetcher::Shared& s = *start->shared;
    for (;;) {
        WebFetcher::Shared::Job job;
        uint64_t generation = 0;
        {
            std::lock_guard<std::mutex> lock(s.mutex);
            if (s.closed || s.queue.empty()) {
                // Cleared under the same lock that found the queue empty, so Start either has its
                // job picked up here or sees false and creates a new thread.
                s.running = false;
                return 0;
            }
            job = std::move(s.queue.front());
            s.queue.pop_front();
            generation = s.generation;
        }
        // Runs without the lock, so Start, CancelAll and the destructor need not wait for the
        // network.
        FetchOutcome outcome = FetchWebAddress(job.url, job.limits);
        std::lock_guard<std::mutex> lock(s.mutex);
        if (s.closed || generation != s.generation)
            continue;
        s.finished.emplace_back(job.id, std::move(outcome));
        // Posted after the result is stored. The message carries no data, and one TakeFinished may
        // collect several results, leaving later messages with nothing to take.
        PostMessageW(s.window, s.message, 0, 0);
    }
}

}  // namespace

WebFetcher::WebFetcher(HWND window, UINT message) : shared_(std::make_shared<Shared>())
{
    shared_->window = window;
    shared_->message = message;
}

WebFetcher::~WebFetcher()
{
    // Doesn't wait for the thread, which sees closed after its current fetch and exits without
    // posting.
    std::lock_guard<std::mutex> lock(shared_->mutex);
    shared_->closed = true;
    shared_->queue.clear();
    shared_->finished.clear();
}

void WebFetcher::Start(uint32_t id, const std::string& url, const FetchLimits& limits)
{
    // Held until running is set. Otherwise a quick thread could clear the flag first, and setting
    // it afterwards would leave later jobs with no thread.
    std::lock_guard<std::mutex> lock(shared_->mutex);
    shared_->queue.push_back({id, url, limits});
    if (shared_->running)
        return;
    auto* start = new ThreadStart{shared_};
    HANDLE thread = CreateThread(nullptr, 0, &FetchThread, start, 0, nullptr);
    if (!thread) {
        delete start;
        // Without a thread nothing is fetched: the fetch fails at once.
        shared_->queue.pop_back();
        shared_->finished.emplace_back(id, Failed(u8"无法联网。"));
        PostMessageW(shared_->window, shared_->message, 0, 0);
        return;
    }
    // Gives up only the handle; the thread runs on.
    CloseHandle(thread);
    shared_->running = true;
}

void WebFetcher::CancelAll()
{
    std::lock_guard<std::mutex> lock(shared_->mutex);
    // A fetch begun at generation 0 finds 1 when it ends and is discarded, while jobs queued after
    // this call are served normally.
    ++shared_->generation;
    shared_->queue.clear();
    shared_->finished.clear();
}

std::vector<std::pair<uint32_t, FetchOutcome>> WebFetcher::TakeFinished()
{
    std::lock_guard<std::mutex> lock(shared_->mutex);
    std::vector<std::pair<uint32_t, FetchOutcome>> out;
    // Empties the shared list in one step, so each result is handed out once, in order of
    // completion.
    out.swap(shared_->finished);
    return out;
}

}  // namespace htmlayout
