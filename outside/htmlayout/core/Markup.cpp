/*
 * Turns UTF-8 markup into Node trees through the gumbo parser, and Node trees back into markup. On
 * the way in, captions outside tables are renamed in a copy of the text, gumbo parses it,
 * CopyChildren rebuilds the tree as Nodes, and TagName gives the captions their name back. The
 * gumbo output is destroyed before the parse functions return, so the Nodes hold copies of what
 * they need. On the way out, SerializeNode walks the tree with a stack of its own and can apply
 * the same renaming.
 */
#include "outside/htmlayout/core/Markup.h"

#include <cstring>

#include "outside/htmlayout/core/Gumbo.h"
#include "outside/htmlayout/core/Utf.h"

namespace hl {

// A caption outside a table (the caption of a drop-down) would be dropped by an HTML parser;
// it is read under this name and given its own back.
const char kLooseCaptionTag[] = "hl-caption";

namespace {

// Deeper nesting than this is flattened into the deepest allowed element: pages are small, and
// the layout engine walks a page recursively, which must stay far from the stack's end (also
// on the smaller stacks of the Wine build).
constexpr size_t kMaxDepth = 96;

// `name` must be in lower case, since only the text's letters are folded. The character after the
// name must end it, so "th" is found in "<th>" but not in "<thead>"; the end of the text also ends
// a name.
bool StartsWithTag(std::string_view text, size_t at, std::string_view name)
{
    if (at + name.size() > text.size())
        return false;
    for (size_t i = 0; i < name.size(); ++i) {
        char c = text[at + i];
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
        if (c != name[i])
            return false;
    }
    const size_t end = at + name.size();
    return end == text.size() || std::strchr(" \t\r\n/>", text[end]) != nullptr;
}

// The markup with every <caption> that does not belong to a table renamed (a drop-down's, also
// one in a table's cell); comments, scripts and styles are passed over.
std::string RenameLooseCaptions(std::string_view text, bool inTable)
{
    std::string out;
    out.reserve(text.size() + 64);
    // Open tables ('t') and the cells in them ('c'): a caption is a table's right inside it.
    std::string open = inTable ? "t" : "";
    size_t i = 0;
    // Each turn copies the text up to the next '<' and then looks at the tag there. For
    // "<table><tr><td><caption>", `open` goes from "t" to "tc" at the cell, so the caption is
    // renamed; straight after "<table>" it would be kept.
    while (i < text.size()) {
        const size_t lt = text.find('<', i);
        if (lt == std::string_view::npos) {
            out.append(text.substr(i));
            break;
        }
        out.append(text.substr(i, lt - i));
        i = lt;
        std::string_view skipTo;
        if (text.compare(lt, 4, "<!--") == 0)
            skipTo = "-->";
        else if (StartsWithTag(text, lt + 1, "script"))
            skipTo = "</script";
        else if (StartsWithTag(text, lt + 1, "style"))
            skipTo = "</style";
        if (!skipTo.empty()) {
            // The search starts just after the '<', so "<!-->" counts as a whole comment. Without
            // an end mark the rest of the text is copied as it is.
            const size_t end = text.find(skipTo, lt + 1);
            const size_t stop = end == std::string_view::npos ? text.size() : end + skipTo.size();
            out.append(text.substr(lt, stop - lt));
            i = stop;
            continue;
        }
        const bool closing = lt + 1 < text.size() && text[lt + 1] == '/';
        const size_t name = lt + (closing ? 2 : 1);
        const bool inCell = !open.empty() && open.back() == 'c';
        if (StartsWithTag(text, name, "table")) {
            if (!closing) {
                open.push_back('t');
            } else {
                // Closing a table also drops a cell left open in it: "tctc" becomes "tc", back in
                // the outer table's cell. A closing tag with no open table empties the list.
                const size_t table = open.rfind('t');
                open.resize(table == std::string::npos ? 0 : table);
            }
        } else if (StartsWithTag(text, name, "td") || StartsWithTag(text, name, "th")) {
            // A cell ends the cell before it, closed or not.
            if (inCell)
                open.pop_back();
            if (!closing)
                open.push_back('c');
        } else if (StartsWithTag(text, name, "tr")) {
            if (inCell)
                open.pop_back();
        } else if ((open.empty() || inCell) && StartsWithTag(text, name, "caption")) {
            // Only the name is replaced. The 7 is the length of "caption", so the attributes and
            // the '>' follow in the next turn: "<caption id=a>" becomes "<hl-caption id=a>".
            out.append(closing ? "</" : "<").append(kLooseCaptionTag);
            i = name + 7;
            continue;
        }
        out.push_back('<');
        ++i;
    }
    return out;
}

// Spares input without captions the copy made by RenameLooseCaptions. A caption inside a table or
// a comment also gives true, which costs a copy but renames nothing.
bool MentionsCaption(std::string_view text)
{
    for (size_t at = text.find('<'); at != std::string_view::npos; at = text.find('<', at + 1)) {
        const size_t name = at + 1 < text.size() && text[at + 1] == '/' ? at + 2 : at + 1;
        if (StartsWithTag(text, name, "caption"))
            return true;
    }
    return false;
}

std::string TagName(const GumboElement& el)
{
    if (el.tag != GUMBO_TAG_UNKNOWN)
        return gumbo_normalized_tagname(el.tag);
    GumboStringPiece piece = el.original_tag;
    if (piece.length == 0 || !piece.data)
        return "unknown";
    gumbo_tag_from_original_text(&piece);
    std::string name(piece.data, piece.length);
    // The original text may carry attributes or a trailing slash after the name.
    const size_t end = name.find_first_of(" \t\r\n/>");
    if (end != std::string::npos)
        name.resize(end);
    name = AsciiLower(name);
    // Undoes RenameLooseCaptions, so a renamed caption becomes a plain "caption" node.
    if (name == kLooseCaptionTag)
        return "caption";
    return name.empty() ? "unknown" : name;
}

// Copies gumbo's tree below `src` into `dst`, in document order, without recursion. Elements
// the parser only implied around table rows (tbody) are dropped and their content kept: pages
// expect rows to be the table's own children. Nesting deeper than kMaxDepth is flattened the
// same way.
void CopyChildren(const GumboNode* src, Node* dst)
{
    struct Frame {
        const GumboVector* kids;
        unsigned next;
        Node* dst;
        size_t depth;
    };
    auto kidsOf = [](const GumboNode* n) -> const GumboVector* {
        if (n->type == GUMBO_NODE_ELEMENT || n->type == GUMBO_NODE_TEMPLATE)
            return &n->v.element.children;
        if (n->type == GUMBO_NODE_DOCUMENT)
            return &n->v.document.children;
        return nullptr;
    };
    std::vector<Frame> stack;
    if (const GumboVector* k = kidsOf(src))
        stack.push_back({k, 0, dst, 0});
    while (!stack.empty()) {
        Frame& f = stack.back();
        if (f.next >= f.kids->length) {
            stack.pop_back();
            continue;
        }
        const auto* k = static_cast<const GumboNode*>(f.kids->data[f.next++]);
        // Copied out of the frame because the push_back calls below may move the stack's storage
        // and leave `f` dangling.
        Node* parent = f.dst;
        const size_t depth = f.depth;
        switch (k->type) {
        case GUMBO_NODE_TEXT:
        case GUMBO_NODE_WHITESPACE:
        case GUMBO_NODE_CDATA:
        case GUMBO_NODE_COMMENT: {
            std::u16string text = Utf8ToUtf16(k->v.text.text ? k->v.text.text : "");
            Node* t =
                k->type == GUMBO_NODE_COMMENT ? Node::NewComment(std::move(text)) : Node::NewText(std::move(text));
            parent->AppendChild(t);
            // The node starts with its creator's reference and AppendChild adds the parent's, so
            // this leaves the tree as the only owner.
            t->Release();
            break;
        }
        case GUMBO_NODE_ELEMENT:
        case GUMBO_NODE_TEMPLATE: {
            const GumboElement& el = k->v.element;
            const bool implied = el.tag == GUMBO_TAG_TBODY && (k->parse_flags & GUMBO_INSERTION_IMPLIED);
            if (implied || depth >= kMaxDepth) {
                // The new frame lies on top, so this content is taken before the remaining
                // siblings and document order holds. With kMaxDepth at 96, elements at depths 0 to
                // 95 get nodes and a deeper one gives only its content.
                stack.push_back({&el.children, 0, parent, depth});
                break;
            }
            Node* e = Node::NewElement(TagName(el));
            for (unsigned a = 0; a < el.attributes.length; ++a) {
                const auto* attr = static_cast<const GumboAttribute*>(el.attributes.data[a]);
                e->SetAttribute(attr->name ? attr->name : "", Utf8ToUtf16(attr->value ? attr->value : ""));
            }
            parent->AppendChild(e);
            e->Release();
            stack.push_back({&el.children, 0, e, depth + 1});
            break;
        }
        default: break;
        }
    }
}

const GumboOptions& Options()
{
    return kGumboDefaultOptions;
}

}  // namespace

Node* ParseDocument(std::string_view utf8)
{
    GumboOptions opts = Options();
    // Stops gumbo from recording errors; the parse itself goes on regardless.
    opts.max_errors = 0;
    // Declared out here because gumbo's original_tag pieces, which TagName reads, point into this
    // text: it must live until CopyChildren is done.
    std::string renamed;
    if (MentionsCaption(utf8)) {
        renamed = RenameLooseCaptions(utf8, false);
        utf8 = renamed;
    }
    GumboOutput* out = gumbo_parse_with_options(&opts, utf8.data(), utf8.size());
    // Made before the output is looked at, so the caller gets a node even when there is nothing to
    // copy. CopyChildren starts below the root, so the root's attributes are copied here.
    Node* html = Node::NewElement("html");
    if (out && out->root && out->root->type == GUMBO_NODE_ELEMENT) {
        const GumboVector& at = out->root->v.element.attributes;
        for (unsigned a = 0; a < at.length; ++a) {
            const auto* attr = static_cast<const GumboAttribute*>(at.data[a]);
            html->SetAttribute(attr->name ? attr->name : "", Utf8ToUtf16(attr->value ? attr->value : ""));
        }
        CopyChildren(out->root, html);
    }
    if (out)
        gumbo_destroy_output(&opts, out);
    return html;
}

std::vector<Node*> ParseFragment(std::string_view utf8, std::string_view contextTag)
{
    GumboOptions opts = Options();
    opts.max_errors = 0;
    GumboTag ctx = gumbo_tag_enum(std::string(contextTag).c_str());
    // Unknown elements of our pages (panel, widget, ...) hold flow content like a div.
    if (ctx == GUMBO_TAG_UNKNOWN || ctx == GUMBO_TAG_HTML || ctx == GUMBO_TAG_LAST)
        ctx = GUMBO_TAG_DIV;
    opts.fragment_context = ctx;
    std::string renamed;
    if (MentionsCaption(utf8)) {
        // In a table's own content a caption is the table's; for any other context the list starts
        // empty and the caption counts as loose.
        renamed = RenameLooseCaptions(utf8, ctx == GUMBO_TAG_TABLE);
        utf8 = renamed;
    }
    GumboOutput* out = gumbo_parse_with_options(&opts, utf8.data(), utf8.size());
    std::vector<Node*> result;
    if (out && out->root) {
        Node* holder = Node::NewElement("html");
        CopyChildren(out->root, holder);
        for (Node* c : holder->children()) {
            // Without this reference the holder's Release would delete the child. The count goes
            // from 1 to 2 and back to 1, and Release clears the parent link, so the caller gets
            // detached nodes.
            c->AddRef();
            result.push_back(c);
        }
        holder->Release();
    }
    if (out)
        gumbo_destroy_output(&opts, out);
    return result;
}

bool IsVoidElement(std::string_view tag)
{
    static const char* const kVoid[] = {"area",  "base", "br",   "col",   "embed",  "hr",    "img",
                                        "input", "link", "meta", "param", "source", "track", "wbr"};
    for (const char* v : kVoid) {
        if (tag == v)
            return true;
    }
    return false;
}

namespace {

void EscapeText(std::string& out, const std::string& utf8, bool attribute)
{
    // Works byte by byte: in UTF-8 the bytes of longer characters are above 0x7F and cannot be
    // mistaken for these signs. As text, a<"b" becomes a&lt;"b"; as an attribute it becomes
    // a<&quot;b&quot;.
    for (char c : utf8) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += attribute ? "<" : "&lt;"; break;
        case '>': out += attribute ? ">" : "&gt;"; break;
        case '"': out += attribute ? "&quot;" : "\""; break;
        default: out += c;
        }
    }
}

bool IsRawText(const Node* n)
{
    // A parser reads the content of these two without decoding entities, so "a > b" in a style
    // must be written unescaped to come back the same.
    return n && (n->tag() == "script" || n->tag() == "style");
}

}  // namespace

std::string SerializeNode(const Node* node, bool outer, const AttributeHook& hook, bool forLayout)
{
    std::string out;
    if (!node)
        return out;
    // Iterative walk: an entry either opens a node or closes an element.
    struct Step {
        const Node* n;
        bool close;
    };
    std::vector<Step> stack;
    const std::string looseTag = kLooseCaptionTag;
    if (outer) {
        stack.push_back({node, false});
    } else {
        for (auto it = node->children().rbegin(); it != node->children().rend(); ++it)
            stack.push_back({*it, false});
    }
    while (!stack.empty()) {
        Step s = stack.back();
        stack.pop_back();
        const Node* n = s.n;
        // Worked out for the closing step too, so both tags of a caption carry the same name. A
        // caption without a parent counts as loose.
        const bool loose = forLayout && n->kind() == NodeKind::Element && n->tag() == "caption" &&
                           !(n->parent() && n->parent()->tag() == "table");
        const std::string& tag = loose ? looseTag : n->tag();
        if (s.close) {
            out += "</" + tag + ">";
            continue;
        }
        switch (n->kind()) {
        case NodeKind::Text:
            if (IsRawText(n->parent()))
                out += Utf16ToUtf8(n->text());
            else
                EscapeText(out, Utf16ToUtf8(n->text()), false);
            break;
        case NodeKind::Comment: out += "<!--" + Utf16ToUtf8(n->text()) + "-->"; break;
        case NodeKind::Element: {
            out += "<" + tag;
            std::string extra;
            // Called once per element, since closing steps have left the loop above. `extra` is
            // added as it is, so the hook must supply the leading blank and the escaping.
            const bool ownStyleReplaced = hook && hook(n, extra);
            for (const auto& a : n->attributes()) {
                if (ownStyleReplaced && a.first == "style")
                    continue;
                out += " " + a.first + "=\"";
                EscapeText(out, Utf16ToUtf8(a.second), true);
                out += "\"";
            }
            out += extra;
            out += ">";
            if (IsVoidElement(n->tag()))
                break;
            // Pushed before the children, so it comes up once the whole subtree is written.
            stack.push_back({n, true});
            for (auto it = n->children().rbegin(); it != n->children().rend(); ++it)
                stack.push_back({*it, false});
            break;
        }
        }
    }
    return out;
}

}  // namespace hl
