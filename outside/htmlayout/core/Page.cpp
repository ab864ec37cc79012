/*
 * Loads a page from markup, gathers its style sheets and images through the host, and carries
 * events to handlers. Load replaces the whole tree, then sets control states, collects styles,
 * asks for images and attaches behaviors; styles must come before behaviors, which are found by
 * resolving a style property. The page holds a reference to its root and marks it as its own,
 * which is how Node::OwnerPage finds the page. The master sheet is one text shared between pages.
 * Without a host, no linked data is loaded and no behavior is attached.
 */
#include "outside/htmlayout/core/Page.h"

#include <algorithm>

#include "foundation/core/TextSplit.h"

#include "outside/htmlayout/core/Controls.h"
#include "outside/htmlayout/core/Markup.h"
#include "outside/htmlayout/core/Utf.h"

namespace hl {

namespace {

std::string& Master()
{
    static auto* s = new std::string;
    return *s;
}

// Style sheets may import others; a chain longer than this is a loop or an attack.
constexpr int kMaxImportDepth = 4;

// The names of a `behavior` value: separated by blanks or commas, each maybe quoted.
std::vector<std::string> BehaviorNames(const std::string& value)
{
    std::vector<std::string> words;
    SplitByDelimiters(words, value, " \t,\n\r");
    std::vector<std::string> out;
    for (std::string& w : words) {
        // The length test keeps a lone quote from being taken as a pair.
        if (w.size() >= 2 && (w.front() == '"' || w.front() == '\'') && w.back() == w.front())
            w = w.substr(1, w.size() - 2);
        if (!w.empty())
            out.push_back(std::move(w));
    }
    return out;
}

}  // namespace

void Page::AppendMasterCss(std::string_view css)
{
    Master().append(css.data(), css.size());
    Node::Touch();
}
void Page::SetMasterCss(std::string_view css)
{
    Master().assign(css.data(), css.size());
    Node::Touch();
}
const std::string& Page::MasterCss()
{
    return Master();
}

Page::Page(PageHost* host) : host_(host)
{
    // Parsing empty text still yields an <html> node, so root_ is set from the start and Load can
    // use it unchecked.
    root_ = ParseDocument("");
    root_->set_root_of(this);
    Node::Touch();
}

Page::~Page()
{
    capture_ = NodeRef();
    focus_ = NodeRef();
    if (root_) {
        // Others may still hold the root; clearing its mark keeps OwnerPage from returning a page
        // that is gone.
        root_->set_root_of(nullptr);
        root_->Release();
    }
}

bool Page::Load(std::string_view utf8)
{
    // Focus, capture and the caches belong to the old tree. askedImages_ must be emptied too, or
    // images asked for before would not be fetched again.
    capture_ = NodeRef();
    focus_ = NodeRef();
    images_.clear();
    askedImages_.clear();
    styleTexts_.clear();
    Node* fresh = ParseDocument(utf8);
    root_->set_root_of(nullptr);
    root_->Release();
    root_ = fresh;
    root_->set_root_of(this);
    Node::Touch();
    InitialStates();
    CollectStyles();
    RequestImages();
    AttachBehaviors(root_);
    if (host_)
        host_->DocumentComplete();
    return true;
}

void Page::CollectStyles()
{
    sheet_.Clear();
    struct Pending {
        std::string url;
        std::string media;
        int depth;
    };
    std::vector<Pending> imports;
    // `address`: the sheet's own, which its imports lead from (empty for a style block).
    auto addSheet = [&](std::string_view css, const std::string& address, const std::string& media, int origin,
                        int depth) {
        for (auto& url : sheet_.Add(css, media, origin))
            imports.push_back({address.empty() ? url : SheetReference(address, url), media, depth + 1});
    };
    auto loadImports = [&]() {
        // Imports are read in the order found; each one may bring more, up to a fixed depth.
        for (size_t i = 0; i < imports.size() && i < 64; ++i) {
            // A copy, since addSheet below may grow `imports` and move its entries.
            const Pending p = imports[i];
            // Sheets named by the page have depth 0, so imports at depths 1 to 4 are read and one
            // at 5 is passed over. The limit of 64 entries bounds a wide set of imports as the
            // depth bounds a long chain.
            if (p.depth > kMaxImportDepth || !host_)
                continue;
            std::string bytes;
            if (host_->LoadData(p.url, DATA_STYLE, bytes) && !bytes.empty()) {
                addSheet(bytes, p.url, p.media, 1, p.depth);
                styleTexts_[p.url] = bytes;
            }
        }
        imports.clear();
    };
    if (!Master().empty())
        sheet_.Add(Master(), "", 0);
    ForEachElementBelow(root_, [&](Node* n) {
        const std::u16string* media = n->GetAttribute("media");
        const std::string mediaText = media ? Utf16ToUtf8(*media) : std::string();
        if (n->tag() == "style") {
            addSheet(Utf16ToUtf8(n->InnerText()), std::string(), mediaText, 1, 0);
            // Run after each sheet, so its imports are added before the next element's sheet.
            loadImports();
        } else if (n->tag() == "link") {
            const std::u16string* rel = n->GetAttribute("rel");
            const std::u16string* href = n->GetAttribute("href");
            if (rel && href && !href->empty() && AsciiLower(Utf16ToUtf8(*rel)) == "stylesheet" && host_) {
                std::string bytes;
                const std::string address = Utf16ToUtf8(*href);
                if (host_->LoadData(address, DATA_STYLE, bytes) && !bytes.empty()) {
                    addSheet(bytes, address, mediaText, 1, 0);
                    styleTexts_[address] = bytes;
                    loadImports();
                }
            }
        }
        return false;
    });
}

void Page::RequestImages()
{
    if (!host_)
        return;
    std::vector<std::string> urls;
    ForEachElementBelow(root_, [&](Node* n) {
        if (n->tag() == "img") {
            const std::u16string* src = n->GetAttribute("src");
            if (src && !src->empty())
                urls.push_back(Utf16ToUtf8(*src));
        }
        return false;
    });
    FetchImages(urls);
}

bool Page::FetchImages(const std::vector<std::string>& urls)
{
    bool any = false;
    for (const auto& url : urls) {
        // insert reports false for an address already asked for, so repeated images and failed
        // ones are not requested twice.
        if (!host_ || !askedImages_.insert(url).second)
            continue;
        std::string bytes;
        // A missing image leaves its element empty; nothing else depends on it.
        if (host_->LoadData(url, DATA_IMAGE, bytes) && !bytes.empty()) {
            images_[url] = std::move(bytes);
            any = true;
        }
    }
    return any;
}

bool Page::ImageArrived(const std::string& url)
{
    if (images_.count(url))
        return false;
    // Forgets the earlier request, which FetchImages would otherwise skip. The result is true only
    // when the host now delivers the bytes.
    askedImages_.erase(url);
    return FetchImages({url});
}

void Page::InitialStates()
{
    // What the markup says of a control's state at load: checked boxes, chosen options, disabled
    // elements.
    std::vector<std::pair<Node*, Node*>> chosen;  // (list, option)
    ForEachElementBelow(root_, [&](Node* n) {
        // The presence of the attribute counts, not its value, so disabled="false" disables too.
        if (n->GetAttribute("disabled"))
            n->set_state(n->state() | STATE_DISABLED);
        if (n->tag() == "input" && n->GetAttribute("checked"))
            n->set_state(n->state() | STATE_CHECKED);
        if (n->tag() == "option" && n->GetAttribute("selected")) {
            // The nearest select or widget above the option is its list; an option with neither is
            // left alone.
            for (Node* p = n->parent(); p; p = p->parent()) {
                if (p->tag() == "select" || p->tag() == "widget") {
                    chosen.emplace_back(p, n);
                    break;
                }
            }
        }
        return false;
    });
    // Applied after the walk, in document order, so of several selected options in one list the
    // last one is passed last.
    for (auto& [list, option] : chosen)
        SelectOption(list, option);
}

const std::string* Page::StyleText(const std::string& url) const
{
    auto it = styleTexts_.find(url);
    return it == styleTexts_.end() ? nullptr : &it->second;
}

const std::string* Page::Image(const std::string& url) const
{
    auto it = images_.find(url);
    return it == images_.end() ? nullptr : &it->second;
}

Node* Page::FindByUid(uint32_t uid) const
{
    Node* n = Node::FromUid(uid);
    // Uids are shared between pages, so the node must also lead up to this page's root; a detached
    // node gives null.
    return n && n->IsElement() && n->Top() == root_ ? n : nullptr;
}

std::string Page::StyleOf(const Node* n, std::string_view property) const
{
    return sheet_.Resolve(n, property, mediaType_);
}

void Page::AttachBehaviors(Node* subtree)
{
    if (!subtree || !host_)
        return;
    // The list is completed and holds references before the first host call, so nodes stay valid
    // if attaching a behavior changes the tree.
    std::vector<NodeRef> elements;
    if (subtree->IsElement())
        elements.emplace_back(subtree);
    ForEachElementBelow(subtree, [&](Node* n) {
        elements.emplace_back(n);
        return false;
    });
    for (const NodeRef& e : elements) {
        const std::string value = StyleOf(e.get(), "behavior");
        if (value.empty() || AsciiLower(value) == "none")
            continue;
        for (const std::string& name : BehaviorNames(value)) {
            auto& done = e->attached_behaviors();
            if (std::find(done.begin(), done.end(), name) != done.end())
                continue;
            // Noted before the host is called, so a nested call for the same element does not
            // attach the name again.
            done.push_back(name);
            host_->AttachBehavior(e.get(), name);
        }
    }
}

bool Page::Dispatch(Node* target, uint32_t group, const Invoker& invoke, bool withSinking)
{
    // The route is fixed here, and the references keep its nodes alive if a handler removes them.
    // For b inside a inside the root, sinking runs window, root, a, b, and bubbling then runs b,
    // a, root, window. A null target leaves only the window handlers.
    std::vector<NodeRef> path;  // target first
    for (Node* n = target; n; n = n->parent())
        path.emplace_back(n);
    const std::vector<HandlerEntry> window = windowHandlers_;
    auto runList = [&](const std::vector<HandlerEntry>& list, Node* owner, bool sinking) {
        for (const HandlerEntry& h : list) {
            // Both are bit sets: a mask of 5 takes group 4 and passes over group 2.
            if ((h.mask & group) == 0)
                continue;
            if (invoke(h, owner, sinking))
                return true;
        }
        return false;
    };
    if (withSinking) {
        if (runList(window, nullptr, true))
            return true;
        for (auto it = path.rbegin(); it != path.rend(); ++it) {
            // A copy, as a handler may change this node's handlers while the list runs. It is
            // taken when the node's turn comes, so changes made earlier on the way do count.
            const std::vector<HandlerEntry> list = (*it)->handlers();
            if (runList(list, it->get(), true))
                return true;
        }
    }
    for (const NodeRef& n : path) {
        const std::vector<HandlerEntry> list = n->handlers();
        if (runList(list, n.get(), false))
            return true;
    }
    return runList(window, nullptr, false);
}

// Asks the element's own handlers only, with no parents and no window handlers; the first that
// returns true ends it.
bool Page::DispatchTo(Node* element, uint32_t group, const Invoker& invoke)
{
    if (!element)
        return false;
    NodeRef keep(element);
    const std::vector<HandlerEntry> list = element->handlers();
    for (const HandlerEntry& h : list) {
        if ((h.mask & group) == 0)
            continue;
        if (invoke(h, element, false))
            return true;
    }
    return false;
}

}  // namespace hl
