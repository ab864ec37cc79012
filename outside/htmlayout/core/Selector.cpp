/*
 * Turns selector text into lists of tests and matches them against page nodes from right to left.
 * Selector::Parse runs a Parser over the text, which fills one Complex for each comma-separated
 * part. MatchSpecificity then tries the parts on a node, beginning with the compound that must
 * match the node itself and following the combinators to its ancestors and earlier siblings. The
 * recursion draws on one step count, g_budget, which is refilled before each part is tried. A part
 * that the parser does not know makes the whole text fail, not just that part.
 */
#include "outside/htmlayout/core/Selector.h"

#include "outside/htmlayout/core/Utf.h"

namespace hl {

namespace {

enum class AttrOp { Exists, Equals, Includes, DashMatch, Prefix, Suffix, Contains };

// The name is lower-cased by ParseAttr while the value keeps its case. The value is held as UTF-16
// so that it compares directly with the node's attribute. For Exists it stays empty and is not
// read.
struct AttrTest {
    std::string name;
    AttrOp op = AttrOp::Exists;
    std::u16string value;
};

enum class Pseudo { FirstChild, LastChild, OnlyChild, Root, Empty, State, NotState };

// kind has no default: ParsePseudo sets it on each path that returns true, and a test whose parse
// failed is not stored. Only State and NotState use bits.
struct PseudoTest {
    Pseudo kind;
    uint32_t bits = 0;
};

// Selectors longer than this are refused, and one match may take at most kMatchBudget steps:
// style sheets come with pages, and backtracking over descendant combinators could otherwise
// be made to run for ages or recurse deeply.
constexpr size_t kMaxCompounds = 32;
constexpr int kMatchBudget = 20000;
// Calls of ComplexMatchesFrom still allowed for the part being matched. Being shared, it makes all
// branches of the backtracking draw on one count. It must be set before each outermost call, or
// that match starts with whatever the last one left over.
int g_budget = 0;

bool IsIdentChar(char c)
{
    // Bytes from 0x80 up count as name characters so that multi-byte UTF-8 names stay whole; the
    // cast is needed because plain char may be signed. Digits are accepted in first place too, so
    // "#1a" parses.
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
           static_cast<unsigned char>(c) >= 0x80;
}

}  // namespace

// Tests that must all hold for one node. Repeated entries are kept and each one counts towards the
// specificity, so ".a.a" weighs 200.
struct Selector::Compound {
    std::string tag;  // empty = any
    std::vector<std::u16string> ids;
    std::vector<std::u16string> classes;
    std::vector<AttrTest> attrs;
    std::vector<PseudoTest> pseudos;
    int Specificity() const
    {
        // Example: "div#a.b:hover" has one id, one class, one pseudo-class and a tag, which gives
        // 10000 + 200 + 1 = 10201. "*" leaves the tag empty and weighs 0. The ranks stay apart as
        // long as each count, summed over the compounds, is below 100.
        return static_cast<int>(ids.size()) * 10000 +
               static_cast<int>(classes.size() + attrs.size() + pseudos.size()) * 100 + (tag.empty() ? 0 : 1);
    }
};

struct Selector::Complex {
    // compounds[0] is the rightmost; combinators[i] joins compounds[i] to compounds[i + 1].
    std::vector<Compound> compounds;
    // One entry fewer than compounds, so combinators[i] may be read only while i + 1 is below
    // compounds.size().
    std::vector<char> combinators;  // ' ', '>', '+', '~'
    int specificity = 0;
};

namespace {

// Reads the text in one forward pass: p_ does not go back, and each helper leaves it just past
// what it consumed. The text is held as a view and must outlive the parser.
class Parser {
public:
    explicit Parser(std::string_view t) : t_(t) {}

    // On failure `out` may already hold the parts before the bad one, so the caller has to discard
    // it. An empty part, as in "a,,b" or after a trailing comma, fails because ParseCompound finds
    // nothing there.
    bool ParseGroup(std::vector<std::unique_ptr<Selector::Complex>>& out)
    {
        for (;;) {
            auto c = std::make_unique<Selector::Complex>();
            if (!ParseComplex(*c))
                return false;
            out.push_back(std::move(c));
            SkipSpace();
            if (p_ >= t_.size())
                return true;
            if (t_[p_] != ',')
                return false;
            ++p_;
        }
    }

private:
    void SkipSpace()
    {
        while (p_ < t_.size() &&
               (t_[p_] == ' ' || t_[p_] == '\t' || t_[p_] == '\n' || t_[p_] == '\r' || t_[p_] == '\f'))
            ++p_;
    }

    std::string Ident()
    {
        size_t s = p_;
        while (p_ < t_.size() && IsIdentChar(t_[p_]))
            ++p_;
        return std::string(t_.substr(s, p_ - s));
    }

    // Collects compounds in reading order and then reverses both lists for matching. "div > p
    // span" is read as div, p, span with '>' and ' ', and stored as span, p, div with ' ' and '>'.
    bool ParseComplex(Selector::Complex& c)
    {
        std::vector<Selector::Compound> left;
        std::vector<char> combs;
        SkipSpace();
        for (;;) {
            Selector::Compound comp;
            if (!ParseCompound(comp))
                return false;
            left.push_back(std::move(comp));
            // The position before the spaces tells whether there were any: a space counts as the
            // descendant combinator unless '>', '+' or '~' follows it. In "a*" neither is present,
            // so the text is refused.
            const size_t before = p_;
            SkipSpace();
            if (p_ >= t_.size() || t_[p_] == ',')
                break;
            char comb = ' ';
            if (t_[p_] == '>' || t_[p_] == '+' || t_[p_] == '~') {
                comb = t_[p_++];
                SkipSpace();
            } else if (p_ == before) {
                return false;  // two compounds must be separated
            }
            combs.push_back(comb);
            // A 32nd combinator would call for a 33rd compound, so 32 compounds are the most that
            // pass. This also bounds the recursion depth of ComplexMatchesFrom.
            if (combs.size() >= kMaxCompounds)
                return false;
        }
        c.compounds.assign(left.rbegin(), left.rend());
        c.combinators.assign(combs.rbegin(), combs.rend());
        for (const auto& comp : c.compounds)
            c.specificity += comp.Specificity();
        return true;
    }

    // The type or '*' can only come first, and the other tests follow in whatever order. Returns
    // false when nothing was read, which is what refuses a dangling combinator such as "a >".
    bool ParseCompound(Selector::Compound& comp)
    {
        bool any = false;
        if (p_ < t_.size() && t_[p_] == '*') {
            ++p_;
            any = true;
        } else if (p_ < t_.size() && IsIdentChar(t_[p_])) {
            comp.tag = AsciiLower(Ident());
            any = true;
        }
        while (p_ < t_.size()) {
            const char c = t_[p_];
            if (c == '#') {
                ++p_;
                std::string id = Ident();
                if (id.empty())
                    return false;
                comp.ids.push_back(Utf8ToUtf16(id));
            } else if (c == '.') {
                ++p_;
                std::string cls = Ident();
                if (cls.empty())
                    return false;
                comp.classes.push_back(Utf8ToUtf16(cls));
            } else if (c == '[') {
                ++p_;
                AttrTest a;
                if (!ParseAttr(a))
                    return false;
                comp.attrs.push_back(std::move(a));
            } else if (c == ':') {
                ++p_;
                PseudoTest ps;
                if (!ParsePseudo(ps))
                    return false;
                comp.pseudos.push_back(ps);
            } else {
                break;
            }
            any = true;
        }
        return any;
    }

    // Entered just past '[' and leaves p_ just past ']'. A name directly followed by ']' keeps the
    // default operator, Exists.
    bool ParseAttr(AttrTest& a)
    {
        SkipSpace();
        a.name = AsciiLower(Ident());
        if (a.name.empty())
            return false;
        SkipSpace();
        if (p_ >= t_.size())
            return false;
        if (t_[p_] == ']') {
            ++p_;
            return true;
        }
        const char c = t_[p_];
        if (c == '=') {
            a.op = AttrOp::Equals;
            ++p_;
        } else if ((c == '~' || c == '|' || c == '^' || c == '$' || c == '*') && p_ + 1 < t_.size() &&
                   t_[p_ + 1] == '=') {
            a.op = c == '~'   ? AttrOp::Includes
                   : c == '|' ? AttrOp::DashMatch
                   : c == '^' ? AttrOp::Prefix
                   : c == '$' ? AttrOp::Suffix
                              : AttrOp::Contains;
            p_ += 2;
        } else {
            return false;
        }
        SkipSpace();
        if (p_ >= t_.size())
            return false;
        std::string value;
        if (t_[p_] == '\'' || t_[p_] == '"') {
            // A quoted value runs to the next quote of the same kind, so a ']' or the other kind
            // of quote inside it is plain text. It may be empty, unlike an unquoted one.
            const char q = t_[p_++];
            const size_t e = t_.find(q, p_);
            if (e == std::string_view::npos)
                return false;
            value = std::string(t_.substr(p_, e - p_));
            p_ = e + 1;
        } else {
            value = Ident();
            if (value.empty())
                return false;
        }
        a.value = Utf8ToUtf16(value);
        SkipSpace();
        if (p_ >= t_.size() || t_[p_] != ']')
            return false;
        ++p_;
        return true;
    }

    bool ParsePseudo(PseudoTest& ps)
    {
        const std::string name = AsciiLower(Ident());
        static const struct {
            const char* name;
            uint32_t bits;
        } kStates[] = {{"link", STATE_LINK},           {"hover", STATE_HOVER},         {"active", STATE_ACTIVE},
                       {"focus", STATE_FOCUS},         {"visited", STATE_VISITED},     {"current", STATE_CURRENT},
                       {"checked", STATE_CHECKED},     {"disabled", STATE_DISABLED},   {"read-only", STATE_READONLY},
                       {"expanded", STATE_EXPANDED},   {"collapsed", STATE_COLLAPSED}, {"busy", STATE_BUSY},
                       {"focusable", STATE_FOCUSABLE}, {"pressed", STATE_PRESSED},     {"popup", STATE_POPUP}};
        if (name == "first-child") {
            ps.kind = Pseudo::FirstChild;
        } else if (name == "last-child") {
            ps.kind = Pseudo::LastChild;
        } else if (name == "only-child") {
            ps.kind = Pseudo::OnlyChild;
        } else if (name == "root") {
            ps.kind = Pseudo::Root;
        } else if (name == "empty") {
            ps.kind = Pseudo::Empty;
        } else if (name == "enabled") {
            // There is no state bit for enabled; it is tested as the absence of STATE_DISABLED.
            ps.kind = Pseudo::NotState;
            ps.bits = STATE_DISABLED;
        } else {
            for (const auto& s : kStates) {
                if (name == s.name) {
                    ps.kind = Pseudo::State;
                    ps.bits = s.bits;
                    return true;
                }
            }
            // An unknown name fails the whole group. "::before" ends here as well, since the name
            // after its first colon is empty.
            return false;
        }
        return true;
    }

    std::string_view t_;
    size_t p_ = 0;
};

// A node without the attribute fails each operator. Values are compared with their case.
bool AttrMatches(const AttrTest& a, const Node* n)
{
    const std::u16string* v = n->GetAttribute(a.name);
    if (!v)
        return false;
    const std::u16string& s = *v;
    const std::u16string& w = a.value;
    switch (a.op) {
    case AttrOp::Exists: return true;
    case AttrOp::Equals: return s == w;
    // An empty value would be a prefix of every string, so it is ruled out here and in the two
    // cases below. When s is shorter than w, compare sees only the shorter text and reports a
    // difference.
    case AttrOp::Prefix: return !w.empty() && s.compare(0, w.size(), w) == 0;
    case AttrOp::Suffix: return !w.empty() && s.size() >= w.size() && s.compare(s.size() - w.size(), w.size(), w) == 0;
    case AttrOp::Contains: return !w.empty() && s.find(w) != std::u16string::npos;
    case AttrOp::DashMatch:
        // "en" matches "en" and "en-US" but not "english", because the character after the prefix
        // must be '-'. The size test comes first so that s[w.size()] is a real character.
        return s == w || (s.size() > w.size() && s.compare(0, w.size(), w) == 0 && s[w.size()] == u'-');
    case AttrOp::Includes: {
        size_t i = 0;
        while (i < s.size()) {
            while (i < s.size() && s[i] <= u' ')
                ++i;
            size_t j = i;
            while (j < s.size() && s[j] > u' ')
                ++j;
            // Whole words are compared: in "big red" the value "red" matches and "re" does not. A
            // value that is empty or contains a space cannot match, since words are neither.
            if (j > i && s.compare(i, j - i, w) == 0 && j - i == w.size())
                return true;
            i = j;
        }
        return false;
    }
    }
    return false;
}

// Accepts a null node and answers false. The tag comparison is exact, and the parser has
// lower-cased its side.
bool CompoundMatches(const Selector::Compound& c, const Node* n)
{
    if (!n || !n->IsElement())
        return false;
    if (!c.tag.empty() && c.tag != n->tag())
        return false;
    for (const auto& id : c.ids) {
        const std::u16string* v = n->GetAttribute("id");
        if (!v || *v != id)
            return false;
    }
    for (const auto& cls : c.classes) {
        if (!n->HasClass(cls))
            return false;
    }
    for (const auto& a : c.attrs) {
        if (!AttrMatches(a, n))
            return false;
    }
    for (const auto& p : c.pseudos) {
        const Node* parent = n->parent();
        switch (p.kind) {
        case Pseudo::FirstChild:
            // A node without a parent is no first, last or only child. Positions count elements,
            // so text before the node does not matter.
            if (!parent || parent->ElementChild(0) != n)
                return false;
            break;
        case Pseudo::LastChild:
            if (!parent || parent->ElementChild(parent->ElementChildCount() - 1) != n)
                return false;
            break;
        case Pseudo::OnlyChild:
            if (!parent || parent->ElementChildCount() != 1)
                return false;
            break;
        case Pseudo::Root:
            if (parent)
                return false;
            break;
        case Pseudo::Empty:
            // Looks at all children, not just elements, so a single text node makes the node not
            // empty.
            if (!n->children().empty())
                return false;
            break;
        case Pseudo::State:
            if ((n->state() & p.bits) == 0)
                return false;
            break;
        case Pseudo::NotState:
            if ((n->state() & p.bits) != 0)
                return false;
            break;
        }
    }
    return true;
}

// Goes through the parent's children from the front and remembers the last element before n, so
// the cost grows with n's position. Null for the first element and for a node without a parent.
const Node* PrevElementSibling(const Node* n)
{
    const Node* parent = n->parent();
    if (!parent)
        return nullptr;
    const Node* prev = nullptr;
    for (const Node* c : parent->children()) {
        if (c == n)
            return prev;
        if (c->IsElement())
            prev = c;
    }
    return nullptr;
}

// Matches compounds[i..] against n (compounds[i] must match n itself).
bool ComplexMatchesFrom(const Selector::Complex& cx, size_t i, const Node* n)
{
    // A spent budget counts as no match. The loops below then finish quickly, as each further call
    // returns here.
    if (--g_budget < 0)
        return false;
    if (!CompoundMatches(cx.compounds[i], n))
        return false;
    // The leftmost compound has matched, so nothing is left to check, and combinators[i] would be
    // out of range.
    if (i + 1 == cx.compounds.size())
        return true;
    switch (cx.combinators[i]) {
    case '>': return n->parent() && ComplexMatchesFrom(cx, i + 1, n->parent());
    case '+': {
        const Node* s = PrevElementSibling(n);
        return s && ComplexMatchesFrom(cx, i + 1, s);
    }
    case '~':
        for (const Node* s = PrevElementSibling(n); s; s = PrevElementSibling(s)) {
            if (ComplexMatchesFrom(cx, i + 1, s))
                return true;
        }
        return false;
    default:
        // The nearest ancestor that fits is not always the right one. For "div > p span" on a span
        // in a p in a p in a div, the inner p fails because its parent is no div; the loop goes on
        // and the outer p succeeds.
        for (const Node* a = n->parent(); a; a = a->parent()) {
            if (ComplexMatchesFrom(cx, i + 1, a))
                return true;
        }
        return false;
    }
}

}  // namespace

Selector::Selector() = default;
// Defined here, where Complex is a complete type, because destroying the unique_ptrs in group_
// needs its definition.
Selector::~Selector() = default;

std::unique_ptr<Selector> Selector::Parse(std::string_view text)
{
    // The constructor is private, so std::make_unique could not call it.
    std::unique_ptr<Selector> s(new Selector);
    Parser p(text);
    if (!p.ParseGroup(s->group_) || s->group_.empty())
        return nullptr;
    return s;
}

bool Selector::Matches(const Node* n) const
{
    return MatchSpecificity(n) >= 0;
}

int Selector::MatchSpecificity(const Node* n) const
{
    int best = -1;
    for (const auto& c : group_) {
        g_budget = kMatchBudget;
        // Parts that could not raise the result are skipped without matching. Starting from -1
        // lets a part of specificity 0, such as "*", still count as a match.
        if (c->specificity > best && ComplexMatchesFrom(*c, 0, n))
            best = c->specificity;
    }
    return best;
}

std::vector<Node*> SelectAll(Node* root, const Selector& sel)
{
    std::vector<Node*> out;
    if (!root)
        return out;
    ForEachElementBelow(root, [&](Node* n) {
        if (sel.Matches(n))
            out.push_back(n);
        // Returning true would stop the walk at the first match.
        return false;
    });
    return out;
}

}  // namespace hl
