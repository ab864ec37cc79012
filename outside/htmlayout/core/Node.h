// One node of a live page: an element, a text run or a comment. Pages, handles held by callers
// and event dispatch keep nodes alive through one reference count, so a node removed from its
// tree survives exactly as long as somebody still uses it.
#pragma once
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace hl {

class Page;

enum class NodeKind : uint8_t { Element, Text, Comment };

// Element state bits, as the engine's functions report and accept them.
enum : uint32_t {
    STATE_LINK = 0x1,
    STATE_HOVER = 0x2,
    STATE_ACTIVE = 0x4,
    STATE_FOCUS = 0x8,
    STATE_VISITED = 0x10,
    STATE_CURRENT = 0x20,
    STATE_CHECKED = 0x40,
    STATE_DISABLED = 0x80,
    STATE_READONLY = 0x100,
    STATE_EXPANDED = 0x200,
    STATE_COLLAPSED = 0x400,
    STATE_INCOMPLETE = 0x800,
    STATE_ANIMATING = 0x1000,
    STATE_FOCUSABLE = 0x2000,
    STATE_ANCHOR = 0x4000,
    STATE_SYNTHETIC = 0x8000,
    STATE_OWNS_POPUP = 0x10000,
    STATE_TABFOCUS = 0x20000,
    STATE_EMPTY = 0x40000,
    STATE_BUSY = 0x80000,
    STATE_PRESSED = 0x4000000,
    STATE_POPUP = 0x8000000,
};

// An event handler as the page stores it: the procedure is opaque here (its calling convention
// belongs to the platform layer that invokes it).
struct HandlerEntry {
    void* proc = nullptr;
    void* tag = nullptr;
    uint32_t mask = 0;
    bool operator==(const HandlerEntry& o) const { return proc == o.proc && tag == o.tag; }
};

class Node {
public:
    using Attribute = std::pair<std::string, std::u16string>;

    // New nodes start with one reference, owned by the caller.
    static Node* NewElement(std::string_view tag);
    static Node* NewText(std::u16string text);
    static Node* NewComment(std::u16string text);

    void AddRef() { ++refs_; }
    void Release();
    int refs() const { return refs_; }
    // Uses taken by callers through handles: a reference each, counted apart so that a caller
    // can never give back more than it took.
    void AddUse()
    {
        ++uses_;
        AddRef();
    }
    bool DropUse()
    {
        if (uses_ <= 0)
            return false;
        --uses_;
        Release();
        return true;
    }
    // A new node's own reference becomes its creator's use.
    void AdoptAsUse() { ++uses_; }

    // Whether a pointer names a node that still exists (handles from callers are checked).
    static bool IsLive(const void* p);
    static Node* FromUid(uint32_t uid);
    static size_t LiveCount();
    // Counts every change of any node's content, tree, attributes, states or run-time styles
    // (and of what pages lay out with): an unchanged count means nothing a layout reads changed.
    static uint64_t Revision();
    static void Touch();

    NodeKind kind() const { return kind_; }
    bool IsElement() const { return kind_ == NodeKind::Element; }
    const std::string& tag() const { return tag_; }
    uint32_t uid() const { return uid_; }

    // Text and comment nodes.
    const std::u16string& text() const { return text_; }
    void set_text(std::u16string t)
    {
        text_ = std::move(t);
        Touch();
    }

    // Tree. Children include text and comment nodes; the Element* helpers count elements only,
    // which is what the engine's functions expose.
    Node* parent() const { return parent_; }
    const std::vector<Node*>& children() const { return children_; }
    size_t ElementChildCount() const;
    Node* ElementChild(size_t n) const;
    // Index among the parent's element children; 0 without a parent.
    size_t ElementIndex() const;
    bool IsAncestorOf(const Node* n) const;
    Node* Top();
    // Page whose tree holds the node, or null for a detached node.
    Page* OwnerPage();

    // Inserts `child` (detaching it from where it was) before the element child at `elementIndex`
    // (at the end when the index is past the last). False when it would make a cycle.
    bool InsertChild(Node* child, size_t elementIndex);
    void AppendChild(Node* child);
    // Inserts `child` at a position of the full child list (text included).
    bool InsertChildAt(Node* child, size_t rawIndex);
    void Detach();
    void ClearChildren();
    // Deep copy of the subtree (attributes and content; no states, handlers or uses).
    Node* Clone() const;

    // Attributes: names are kept in lower case and compared without case.
    const std::u16string* GetAttribute(std::string_view name) const;
    void SetAttribute(std::string_view name, std::u16string value);
    bool RemoveAttribute(std::string_view name);
    const std::vector<Attribute>& attributes() const { return attrs_; }
    void ClearAttributes()
    {
        attrs_.clear();
        Touch();
    }
    bool HasClass(std::u16string_view cls) const;

    // Text of the subtree; setting it replaces every child by one text run.
    std::u16string InnerText() const;
    void SetInnerText(std::u16string text);

    uint32_t state() const { return state_; }
    void set_state(uint32_t s)
    {
        if (s != state_)
            Touch();
        state_ = s;
    }

    // Styles set at run time; they win over every sheet. The caller may change them through the
    // reference until the next layout, not after it (ask again).
    std::map<std::string, std::string>& runtime_styles()
    {
        Touch();
        return runtimeStyles_;
    }
    const std::map<std::string, std::string>& runtime_styles() const { return runtimeStyles_; }

    std::vector<HandlerEntry>& handlers() { return handlers_; }
    std::vector<std::string>& attached_behaviors() { return behaviors_; }

    // Set by a page on its root.
    void set_root_of(Page* p) { rootOf_ = p; }

    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;

private:
    explicit Node(NodeKind kind);
    ~Node();
    void RemoveChildLink(Node* child);

    NodeKind kind_;
    int refs_ = 1;
    int uses_ = 0;
    uint32_t uid_;
    uint32_t state_ = 0;
    std::string tag_;
    std::u16string text_;
    Node* parent_ = nullptr;
    Page* rootOf_ = nullptr;
    std::vector<Node*> children_;
    std::vector<Attribute> attrs_;
    std::map<std::string, std::string> runtimeStyles_;
    std::vector<HandlerEntry> handlers_;
    std::vector<std::string> behaviors_;
};

// Keeps a node alive for a scope.
class NodeRef {
public:
    NodeRef() = default;
    explicit NodeRef(Node* n) : n_(n)
    {
        if (n_)
            n_->AddRef();
    }
    NodeRef(const NodeRef& o) : NodeRef(o.n_) {}
    NodeRef& operator=(const NodeRef& o)
    {
        NodeRef copy(o);
        std::swap(n_, copy.n_);
        return *this;
    }
    ~NodeRef()
    {
        if (n_)
            n_->Release();
    }
    Node* get() const { return n_; }
    Node* operator->() const { return n_; }
    explicit operator bool() const { return n_ != nullptr; }

private:
    Node* n_ = nullptr;
};

}  // namespace hl
