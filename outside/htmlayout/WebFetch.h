// The engine's own fetching of http and https addresses, through the platform's HTTP client
// (WinINet). Fetches run on a thread of the fetcher, never on the window's; each finished one is
// handed back by a message posted to the window, which then takes the results.
#pragma once
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace htmlayout {

struct FetchLimits {
    size_t maxBytes = 1u << 20;
    int maxRedirects = 5;
    DWORD timeoutMs = 15000;  // for connecting, for each read, and for the whole fetch
};

struct FetchOutcome {
    bool ok = false;
    std::string finalUrl;  // the address the bytes came from, after redirects
    std::string bytes;
    std::string reason;  // when not ok: a short sentence for the user (UTF-8)
};

// One fetch, blocking: call it off the UI thread. Redirects are followed by hand so that each
// target is checked (http and https only) and counted; no cookies, cache or log-in dialogs.
FetchOutcome FetchWebAddress(const std::string& url, const FetchLimits& limits);

class WebFetcher {
public:
    // Finished fetches are announced by posting `message` to `window`.
    WebFetcher(HWND window, UINT message);
    // Fetches still running finish on their thread; their results are dropped.
    ~WebFetcher();
    WebFetcher(const WebFetcher&) = delete;
    WebFetcher& operator=(const WebFetcher&) = delete;

    void Start(uint32_t id, const std::string& url, const FetchLimits& limits);
    // Forgets every fetch not finished yet and every result not taken.
    void CancelAll();
    std::vector<std::pair<uint32_t, FetchOutcome>> TakeFinished();

    struct Shared;

private:
    std::shared_ptr<Shared> shared_;
};

}  // namespace htmlayout
