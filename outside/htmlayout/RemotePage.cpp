// Remote pages of a page window: fetching the document, its style sheets and pictures, relative
// to its address, within bounds, and what such a page may do. A remote page is outside input: it
// gets only the engine's own behaviours (never the host's, which run the program's commands),
// asks nothing of the host, and reaches no file or scheme other than http and https.
#include <set>

#include "foundation/core/HtmlEscape.h"
#include "outside/htmlayout/EventHandler.h"
#include "outside/htmlayout/PageWindow.h"
#include "outside/htmlayout/core/Utf.h"
#include "outside/htmlayout/core/WebUrl.h"

namespace htmlayout {

namespace {

constexpr size_t kMaxDocument = 2u << 20;
constexpr size_t kMaxStyle = 512u << 10;
constexpr size_t kMaxPicture = 2u << 20;
// All that one page may bring in besides its document (how many pictures: hl::RemotePictures).
constexpr size_t kMaxPageBytes = 16u << 20;
// Rounds of style sheets: the linked ones, then what they import, and so on.
constexpr int kMaxStyleRounds = 4;
// How long a page may take to arrive with its style sheets (each fetch has the same bound, which
// the platform does not always keep).
constexpr DWORD kPageTimeoutMs = 15000;

// The behaviours of the engine itself, which a remote page may name.
bool IsStockBehavior(const std::string& name)
{
    static const char* const kStock[] = {
        "accesskeys", "expandable-list", "collapsible-list", "grid", "sortable-grid", "hyperlink", "tabs"};
    for (const char* s : kStock) {
        if (name == s)
            return true;
    }
    return false;
}

// Learns which style sheets a document asks for, answering from what was fetched already.
class StyleProbe : public hl::PageHost {
public:
    StyleProbe(const std::string& base, const std::map<std::string, std::string>& fetched)
        : base_(base), fetched_(fetched)
    {
    }
    bool LoadData(const std::string& url, hl::DataType type, std::string& bytes) override
    {
        if (type != hl::DATA_STYLE)
            return false;
        const std::string absolute = hl::ResolveWebUrl(base_, url);
        if (absolute.empty())
            return false;
        auto it = fetched_.find(absolute);
        if (it == fetched_.end()) {
            missing.insert(absolute);
            return false;
        }
        bytes = it->second;
        return !bytes.empty();
    }
    void AttachBehavior(hl::Node*, const std::string&) override {}
    void DocumentComplete() override {}

    std::set<std::string> missing;

private:
    const std::string& base_;
    const std::map<std::string, std::string>& fetched_;
};

}  // namespace

bool PageWindow::LoadUrl(const std::string& url)
{
    hl::WebUrl parsed;
    if (!hl::ParseWebUrl(url, parsed))
        return false;
    CancelRemote();
    StartFetch(hl::WebUrlText(parsed), FetchKind::kDocument);
    ::SetTimer(hwnd_, kFetchTimer, kPageTimeoutMs + 1000, nullptr);
    return true;
}

void PageWindow::OnFetchTimeout()
{
    KillTimer(hwnd_, kFetchTimer);
    std::string document;
    for (const auto& [id, request] : fetches_) {
        if (request.kind == FetchKind::kDocument)
            document = request.url;
    }
    if (document.empty() && arrivedUrl_.empty())
        return;
    // The fetches that hang go with their fetcher; its thread ends when the platform lets go.
    fetcher_.reset();
    if (!document.empty()) {
        ShowFailure(document, u8"网站没有及时回答。");
        return;
    }
    // The page shows without the style sheets that did not come; the pictures on their way went
    // with the fetcher too.
    for (const auto& [id, request] : fetches_) {
        fetched_[request.url];
        if (request.kind == FetchKind::kImage)
            pictures_.Ended(request.url);
    }
    fetches_.clear();
    styleRounds_ = kMaxStyleRounds;
    ContinueArrived();
}

void PageWindow::CancelRemote()
{
    KillTimer(hwnd_, kFetchTimer);
    if (fetcher_)
        fetcher_->CancelAll();
    fetches_.clear();
    pictures_.Clear();
    arrivedUrl_.clear();
    arrivedBytes_.clear();
}

uint32_t PageWindow::StartFetch(const std::string& url, FetchKind kind)
{
    if (!fetcher_)
        fetcher_ = std::make_unique<WebFetcher>(hwnd_, WebFetchedMessage());
    FetchLimits limits;
    limits.maxBytes = kind == FetchKind::kDocument ? kMaxDocument : kind == FetchKind::kStyle ? kMaxStyle : kMaxPicture;
    const uint32_t id = nextFetch_++;
    fetches_[id] = FetchRequest{url, kind};
    fetcher_->Start(id, url, limits);
    return id;
}

void PageWindow::OnFetched()
{
    if (!fetcher_)
        return;
    Busy busy(this);
    bool pictures = false;
    for (auto& [id, outcome] : fetcher_->TakeFinished()) {
        auto it = fetches_.find(id);
        if (it == fetches_.end())
            continue;  // for a page given up since
        const FetchRequest request = it->second;
        fetches_.erase(it);
        switch (request.kind) {
        case FetchKind::kDocument:
            if (!outcome.ok) {
                ShowFailure(request.url, outcome.reason);
                break;
            }
            arrivedUrl_ = outcome.finalUrl;
            arrivedBytes_ = std::move(outcome.bytes);
            fetched_.clear();
            fetchedBytes_ = 0;
            styleRounds_ = 0;
            ContinueArrived();
            break;
        case FetchKind::kStyle:
            fetchedBytes_ += outcome.bytes.size();
            fetched_[request.url] = outcome.ok ? std::move(outcome.bytes) : std::string();
            break;
        case FetchKind::kImage: {
            const std::vector<std::string> refs = pictures_.Ended(request.url);
            // A picture only the page before asked for: nothing of this page's, nor in its bounds.
            if (refs.empty())
                break;
            fetchedBytes_ += outcome.bytes.size();
            fetched_[request.url] = outcome.ok ? std::move(outcome.bytes) : std::string();
            if (outcome.ok) {
                for (const std::string& ref : refs)
                    pictures = page_.ImageArrived(ref) || pictures;
            }
            break;
        }
        }
        if (doomed_)
            return;
    }
    // The arrived document waits for the last of its style sheets.
    if (!arrivedUrl_.empty()) {
        bool styles = false;
        for (const auto& [id, request] : fetches_)
            styles = styles || request.kind == FetchKind::kStyle;
        if (!styles)
            ContinueArrived();
    }
    if (pictures && !doomed_) {
        layout_.Reflow();
        InvalidateRect(hwnd_, nullptr, FALSE);
    }
}

void PageWindow::ContinueArrived()
{
    if (styleRounds_ < kMaxStyleRounds) {
        ++styleRounds_;
        StyleProbe probe(arrivedUrl_, fetched_);
        {
            hl::Page page(&probe);
            page.Load(arrivedBytes_);
        }
        bool started = false;
        for (const std::string& url : probe.missing) {
            if (fetchedBytes_ > kMaxPageBytes)
                break;
            StartFetch(url, FetchKind::kStyle);
            started = true;
        }
        if (started)
            return;
    }
    KillTimer(hwnd_, kFetchTimer);
    const std::string url = std::move(arrivedUrl_);
    const std::string bytes = std::move(arrivedBytes_);
    arrivedUrl_.clear();
    arrivedBytes_.clear();
    remoteUrl_ = url;
    // The pictures the page shown until now asked for go on arriving: the new page waits for
    // those it names rather than fetching them again.
    pictures_.NewPage();
    Show(reinterpret_cast<const BYTE*>(bytes.data()), bytes.size());
}

void PageWindow::ShowFailure(const std::string& url, const std::string& reason)
{
    CancelRemote();
    remoteUrl_.clear();
    const std::string page =
        u8"<html><head><meta charset=\"utf-8\"><style>"
        u8"body { margin: 16px; font-family: SimSun; font-size: 12px; color: #404040; }"
        u8"p.why { color: #a02020; }"
        u8"</style></head><body id=\"webfailure\"><p>网页打不开。</p><p class=\"why\">" +
        EscapeHtmlText(reason) + u8"</p><p>" + EscapeHtmlText(url) + u8"</p></body></html>";
    Show(reinterpret_cast<const BYTE*>(page.data()), page.size());
}

bool PageWindow::RemoteData(const std::string& url, hl::DataType type, std::string& bytes)
{
    const std::string absolute = hl::ResolveWebUrl(remoteUrl_, url);
    if (absolute.empty())
        return false;
    auto it = fetched_.find(absolute);
    if (it != fetched_.end()) {
        bytes = it->second;
        return !bytes.empty();
    }
    if (type == hl::DATA_IMAGE && pictures_.Ask(absolute, url, fetchedBytes_ < kMaxPageBytes))
        StartFetch(absolute, FetchKind::kImage);
    return false;
}

void PageWindow::AttachRemoteBehavior(hl::Node* element, const std::string& name)
{
    if (!IsStockBehavior(name))
        return;
    if (behavior* b = behavior::find(name.c_str()))
        AttachHandler(element, &event_handler::element_proc, static_cast<event_handler*>(b), b->subscribed_to);
}

void PageWindow::FollowRemoteLink(hl::Node* link)
{
    const std::u16string* href = link ? link->GetAttribute("href") : nullptr;
    // A jump inside the page is not a new page.
    if (!href || href->empty() || (*href)[0] == u'#')
        return;
    const std::string target = hl::ResolveWebUrl(remoteUrl_, hl::Utf16ToUtf8(*href));
    hl::WebUrl to, here;
    if (target.empty() || !hl::ParseWebUrl(target, to) || !hl::ParseWebUrl(remoteUrl_, here))
        return;
    // Pages of other sites are not opened here.
    if (hl::SameWebSite(to, here))
        LoadUrl(target);
}

}  // namespace htmlayout
