// One loaded page: its tree, its style sheets and media type, the sub-resources it asked for,
// and the routing of events through the handlers of its elements and of its window. No window
// system here: the platform layer implements PageHost and invokes the handlers.
#pragma once
#include <functional>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "outside/htmlayout/core/Node.h"
#include "outside/htmlayout/core/StyleSheet.h"

namespace hl {

enum DataType { DATA_HTML = 0, DATA_IMAGE = 1, DATA_STYLE = 2, DATA_CURSOR = 3, DATA_SCRIPT = 4 };

class PageHost {
public:
    // A sub-resource the page refers to; false (or empty bytes) when there is none.
    virtual bool LoadData(const std::string& url, DataType type, std::string& bytes) = 0;
    // An element whose style names a behaviour.
    virtual void AttachBehavior(Node* element, const std::string& name) = 0;
    virtual void DocumentComplete() = 0;

public:
    virtual ~PageHost() = default;
};

class Page {
public:
    explicit Page(PageHost* host);
    ~Page();
    Page(const Page&) = delete;
    Page& operator=(const Page&) = delete;

    // The master sheet of the process, applied under every page's own sheets.
    static void AppendMasterCss(std::string_view css);
    static void SetMasterCss(std::string_view css);
    static const std::string& MasterCss();

    // Replaces the page with the given markup; always succeeds (bad markup is repaired).
    bool Load(std::string_view utf8);
    Node* root() const { return root_; }
    bool Owns(Node* n) const { return n && root_ && n->Top() == root_; }
    Node* FindByUid(uint32_t uid) const;

    void SetMediaType(std::string type)
    {
        mediaType_ = std::move(type);
        Node::Touch();
    }
    const std::string& media_type() const { return mediaType_; }

    // Cascaded style property of an element of this page.
    std::string StyleOf(const Node* n, std::string_view property) const;
    // Attaches the behaviours that the styles of `subtree` and its descendants name (each name
    // once per element). Called after load and whenever content enters the page.
    void AttachBehaviors(Node* subtree);

    // Text of a style sheet the page loaded by address; null when it has none.
    const std::string* StyleText(const std::string& url) const;
    // Bytes the host gave for an image; null when it gave none.
    const std::string* Image(const std::string& url) const;
    // Asks the host for images met while laying out (style backgrounds), each address once per
    // load. True when any arrived.
    bool FetchImages(const std::vector<std::string>& urls);
    // Asks the host again for an image it could not give at first (it was still on its way).
    bool ImageArrived(const std::string& url);

    // Handlers of the whole window: they see every event first while it sinks and last while it
    // bubbles.
    std::vector<HandlerEntry>& window_handlers() { return windowHandlers_; }

    // Runs an event of the group through the handlers subscribed to it: window handlers, then
    // every element from the root down to the target with `sinking` set; then the target up to
    // the root and last the window handlers without it. `invoke` gets the handler, the element it
    // belongs to (null for a window handler) and the phase, and returns whether it handled the
    // event; the first that does ends the route. Nodes on the route stay alive meanwhile.
    using Invoker = std::function<bool(const HandlerEntry&, Node* owner, bool sinking)>;
    bool Dispatch(Node* target, uint32_t group, const Invoker& invoke, bool withSinking = true);
    // Only the handlers of one element (events that do not travel).
    static bool DispatchTo(Node* element, uint32_t group, const Invoker& invoke);

    Node* capture() const { return capture_.get(); }
    void set_capture(Node* n) { capture_ = NodeRef(n); }
    Node* focus() const { return focus_.get(); }
    void set_focus(Node* n) { focus_ = NodeRef(n); }

private:
    void CollectStyles();
    void RequestImages();
    void InitialStates();

    PageHost* host_;
    Node* root_ = nullptr;
    StyleSheet sheet_;
    std::string mediaType_ = "screen";
    std::map<std::string, std::string> images_;
    std::set<std::string> askedImages_;
    std::map<std::string, std::string> styleTexts_;
    std::vector<HandlerEntry> windowHandlers_;
    NodeRef capture_;
    NodeRef focus_;
};

}  // namespace hl
