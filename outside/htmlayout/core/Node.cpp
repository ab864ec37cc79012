/*
 * Implements reference-counted tree nodes together with a registry of the nodes alive. A parent's
 * link to a child is one reference, so inserting adds one, detaching gives it back, and Release
 * deletes a node when the last one goes. Constructor and destructor keep both registry maps in
 * step with the nodes, which is what IsLive and FromUid rely on. Inserting, removing and attribute
 * changes raise the shared revision counter through Touch.
 */
#include "outside/htmlayout/core/Node.h"

#include <algorithm>
#include <atomic>
#include <unordered_map>

#include "outside/htmlayout/core/Utf.h"

namespace hl {

namespace {

// Every live node by uid, and the set of live addresses for handle checks. The page engine runs
// on the UI thread only.
std::unordered_map<uint32_t, Node*>& ByUid()
{
    // Allocated and never freed, so nodes deleted while the program shuts down still find their
    // map.
    static auto* m = new std::unordered_map<uint32_t, Node*>;
    return *m;
}
std::unordered_map<const void*, uint32_t>& ByAddress()
{
    static auto* m = new std::unordered_map<const void*, uint32_t>;
    return *m;
}
uint32_t g_nextUid = 1;

}  // namespace

Node::Node(NodeKind kind) : kind_(kind), uid_(g_nextUid++)
{
    // After a wrap the count goes on at 1, so no node gets uid 0.
    if (g_nextUid == 0)
        g_nextUid = 1;
    ByUid()[uid_] = this;
    ByAddress()[this] = uid_;
}

Node::~Node()
{
    ByUid().erase(uid_);
    ByAddress().erase(this);
}

Node* Node::NewElement(std::string_view tag)
{
    Node* n = new Node(NodeKind::Element);
    n->tag_ = AsciiLower(tag);
    return n;
}

Node* Node::NewText(std::u16string text)
{
    Node* n = new Node(NodeKind::Text);
    n->text_ = std::move(text);
    return n;
}

Node* Node::NewComment(std::u16string text)
{
    Node* n = new Node(NodeKind::Comment);
    n->text_ = std::move(text);
    return n;
}

namespace {
std::atomic<uint64_t> g_revision{0};
}  // namespace

uint64_t Node::Revision()
{
    return g_revision.load(std::memory_order_relaxed);
}

void Node::Touch()
{
    g_revision.fetch_add(1, std::memory_order_relaxed);
}

bool Node::IsLive(const void* p)
{
    // The pointer is only looked up, not followed, so a stale handle may be passed in.
    return p && ByAddress().count(p) != 0;
}

Node* Node::FromUid(uint32_t uid)
{
    auto it = ByUid().find(uid);
    return it == ByUid().end() ? nullptr : it->second;
}

size_t Node::LiveCount()
{
    return ByUid().size();
}

void Node::Release()
{
    if (--refs_ > 0)
        return;
    // Iterative, so a deep tree cannot exhaust the stack.
    std::vector<Node*> doomed{this};
    while (!doomed.empty()) {
        Node* n = doomed.back();
        doomed.pop_back();
        for (Node* c : n->children_) {
            c->parent_ = nullptr;
            // A child somebody else still holds survives as a detached node. With A over B over C
            // and a handle on C, releasing the last reference to A deletes A and B and leaves C
            // without a parent.
            if (--c->refs_ == 0)
                doomed.push_back(c);
        }
        n->children_.clear();
        delete n;
    }
}

size_t Node::ElementChildCount() const
{
    return static_cast<size_t>(
        std::count_if(children_.begin(), children_.end(), [](Node* c) { return c->IsElement(); }));
}

Node* Node::ElementChild(size_t n) const
{
    // With the children text, a, text, b, asking for 1 passes over both texts and a, and returns
    // b.
    for (Node* c : children_) {
        if (!c->IsElement())
            continue;
        if (n == 0)
            return c;
        --n;
    }
    return nullptr;
}

size_t Node::ElementIndex() const
{
    if (!parent_)
        return 0;
    size_t i = 0;
    for (Node* c : parent_->children_) {
        if (c == this)
            return i;
        if (c->IsElement())
            ++i;
    }
    return 0;
}

bool Node::IsAncestorOf(const Node* n) const
{
    for (const Node* p = n ? n->parent_ : nullptr; p; p = p->parent_) {
        if (p == this)
            return true;
    }
    return false;
}

Node* Node::Top()
{
    Node* n = this;
    while (n->parent_)
        n = n->parent_;
    return n;
}

Page* Node::OwnerPage()
{
    return Top()->rootOf_;
}

// Cuts the link without giving up its reference: the caller must Release the child afterwards.
void Node::RemoveChildLink(Node* child)
{
    auto it = std::find(children_.begin(), children_.end(), child);
    if (it != children_.end())
        children_.erase(it);
    child->parent_ = nullptr;
    Touch();
}

bool Node::InsertChildAt(Node* child, size_t rawIndex)
{
    // Refuses a null child, the node itself, an ancestor and a page's root before anything
    // changes, so a refused node stays where it was.
    if (!child || child == this || child->IsAncestorOf(this) || child->rootOf_)
        return false;
    child->AddRef();  // the link from this parent
    if (child->parent_) {
        Node* old = child->parent_;
        old->RemoveChildLink(child);
        child->Release();  // the old parent's link; ours keeps it alive
    }
    // Checked after the removal, which may have shortened this very list: AppendChild of a in [a,
    // b] passes 2, the list is then [b], and the index is cut to 1, giving [b, a].
    if (rawIndex > children_.size())
        rawIndex = children_.size();
    children_.insert(children_.begin() + static_cast<std::ptrdiff_t>(rawIndex), child);
    child->parent_ = this;
    Touch();
    return true;
}

bool Node::InsertChild(Node* child, size_t elementIndex)
{
    if (!child || child == this || child->IsAncestorOf(this) || child->rootOf_)
        return false;
    // Position computed after a possible removal from this same parent.
    NodeRef keep(child);
    if (child->parent_ == this) {
        RemoveChildLink(child);
        child->Release();
    }
    // The index counts the elements left after the removal: moving a in [a, b, c] to index 1
    // searches [b, c], finds c at position 1 and gives [b, a, c]. If the index is past the last
    // element, `raw` stays at the end.
    size_t raw = children_.size();
    size_t seen = 0;
    for (size_t i = 0; i < children_.size(); ++i) {
        if (!children_[i]->IsElement())
            continue;
        if (seen == elementIndex) {
            raw = i;
            break;
        }
        ++seen;
    }
    return InsertChildAt(child, raw);
}

void Node::AppendChild(Node* child)
{
    InsertChildAt(child, children_.size());
}

void Node::Detach()
{
    if (!parent_)
        return;
    parent_->RemoveChildLink(this);
    // Gives back the parent's reference and may delete this node, so nothing may follow it.
    Release();
}

void Node::ClearChildren()
{
    std::vector<Node*> old;
    old.swap(children_);
    Touch();
    for (Node* c : old) {
        c->parent_ = nullptr;
        c->Release();
    }
}

Node* Node::Clone() const
{
    // One node's own content, without its children.
    auto shallow = [](const Node* src) {
        Node* copy = new Node(src->kind_);
        copy->tag_ = src->tag_;
        copy->text_ = src->text_;
        copy->attrs_ = src->attrs_;
        return copy;
    };
    Node* root = shallow(this);
    // Iterative copy: pairs of (source, copy) whose children are still to be copied.
    std::vector<std::pair<const Node*, Node*>> todo{{this, root}};
    while (!todo.empty()) {
        auto [src, dst] = todo.back();
        todo.pop_back();
        // The copies are linked directly, without InsertChildAt, since new nodes cannot form a
        // cycle and have no old parent to leave.
        for (const Node* c : src->children_) {
            Node* copy = shallow(c);
            dst->children_.push_back(copy);
            copy->parent_ = dst;  // the new node's first reference is this link
            todo.emplace_back(c, copy);
        }
    }
    return root;
}

// The pointer leads into the attribute list, so it must not be kept across a change of the
// attributes. Null means absent; an attribute without a value gives an empty string.
const std::u16string* Node::GetAttribute(std::string_view name) const
{
    const std::string key = AsciiLower(name);
    for (const auto& a : attrs_) {
        if (a.first == key)
            return &a.second;
    }
    return nullptr;
}

void Node::SetAttribute(std::string_view name, std::u16string value)
{
    const std::string key = AsciiLower(name);
    Touch();
    for (auto& a : attrs_) {
        if (a.first == key) {
            a.second = std::move(value);
            return;
        }
    }
    attrs_.emplace_back(key, std::move(value));
}

bool Node::RemoveAttribute(std::string_view name)
{
    const std::string key = AsciiLower(name);
    for (auto it = attrs_.begin(); it != attrs_.end(); ++it) {
        if (it->first == key) {
            attrs_.erase(it);
            Touch();
            return true;
        }
    }
    return false;
}

bool Node::HasClass(std::u16string_view cls) const
{
    const std::u16string* v = GetAttribute("class");
    if (!v || cls.empty())
        return false;
    size_t i = 0;
    while (i < v->size()) {
        while (i < v->size() && (*v)[i] <= u' ')
            ++i;
        size_t j = i;
        while (j < v->size() && (*v)[j] > u' ')
            ++j;
        // Whole words are compared, with case: "big" is found in "big red" but not in "bigger".
        if (j > i && std::u16string_view(*v).substr(i, j - i) == cls)
            return true;
        i = j;
    }
    return false;
}

std::u16string Node::InnerText() const
{
    if (kind_ == NodeKind::Text)
        return text_;
    std::u16string out;
    // Children go on the stack last first, so text comes out in document order: "a<br>b" gives a,
    // a line break and b. Comments add nothing.
    std::vector<const Node*> stack(children_.rbegin(), children_.rend());
    while (!stack.empty()) {
        const Node* n = stack.back();
        stack.pop_back();
        if (n->kind_ == NodeKind::Text) {
            out += n->text_;
        } else if (n->kind_ == NodeKind::Element) {
            if (n->tag_ == "br")
                out += u'\n';
            stack.insert(stack.end(), n->children_.rbegin(), n->children_.rend());
        }
    }
    return out;
}

void Node::SetInnerText(std::u16string text)
{
    if (kind_ == NodeKind::Text) {
        text_ = std::move(text);
        Touch();
        return;
    }
    ClearChildren();
    // An empty text leaves the element without children rather than with an empty text node.
    if (text.empty())
        return;
    Node* t = NewText(std::move(text));
    AppendChild(t);
    t->Release();
}

}  // namespace hl
