/*
 * Reads style sheets into rules and works out which value a node gets for a property.
 * StyleSheet::Add strips comments, walks the text block by block, sets @media bodies aside as
 * further scopes and appends each understood rule to rules_ with a rising order number. Resolve
 * looks at the node's runtime styles first, then at its style attribute, and only then ranks the
 * matching rules. Separate functions join a reference to the address of its sheet and cut unclosed
 * comments from style text or markup.
 */
#include "outside/htmlayout/core/StyleSheet.h"

#include <cctype>
#include <vector>

#include "outside/htmlayout/core/Utf.h"

namespace hl {

namespace {

bool IsSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f';
}

std::string_view Trim(std::string_view s)
{
    while (!s.empty() && IsSpace(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && IsSpace(s.back()))
        s.remove_suffix(1);
    return s;
}

std::string StripComments(std::string_view css)
{
    std::string out;
    out.reserve(css.size());
    size_t i = 0;
    while (i < css.size()) {
        if (css[i] == '/' && i + 1 < css.size() && css[i + 1] == '*') {
            const size_t e = css.find("*/", i + 2);
            if (e == std::string_view::npos)
                break;
            i = e + 2;
            out += ' ';
            continue;
        }
        if (css[i] == '"' || css[i] == '\'') {
            const char q = css[i];
            size_t e = css.find(q, i + 1);
            if (e == std::string_view::npos)
                e = css.size() - 1;
            out.append(css.substr(i, e - i + 1));
            i = e + 1;
            continue;
        }
        out += css[i++];
    }
    return out;
}

// Position of the '}' that closes the block opened just before `from`, or npos.
size_t BlockEnd(std::string_view s, size_t from)
{
    // The opening brace lies before `from`, so counting starts at one. In "a{b}c}" from 0 the
    // depth goes 2, 1, 0 and the result is 5. Braces inside quotes are passed over.
    int depth = 1;
    for (size_t i = from; i < s.size(); ++i) {
        const char c = s[i];
        if (c == '"' || c == '\'') {
            const size_t e = s.find(c, i + 1);
            if (e == std::string_view::npos)
                return std::string_view::npos;
            i = e;
        } else if (c == '{') {
            ++depth;
        } else if (c == '}') {
            if (--depth == 0)
                return i;
        }
    }
    return std::string_view::npos;
}

std::string JoinMedia(std::string_view outer, std::string_view inner)
{
    // Nested media lists narrow each other; the engine only tests media types, so the inner list
    // wins when both are given.
    inner = Trim(inner);
    return std::string(inner.empty() ? Trim(outer) : inner);
}

// Takes the text between "@import" and its ';' and returns the address from the forms url(a.css),
// url("a.css"), "a.css" and a.css. What follows the address is not returned. An unclosed bracket
// or quote gives an empty string, which Add ignores.
std::string ImportUrl(std::string_view rule)
{
    rule = Trim(rule);
    if (rule.substr(0, 4) == "url(") {
        const size_t e = rule.find(')');
        if (e == std::string_view::npos)
            return {};
        rule = Trim(rule.substr(4, e - 4));
    }
    if (!rule.empty() && (rule.front() == '"' || rule.front() == '\'')) {
        const char q = rule.front();
        const size_t e = rule.find(q, 1);
        if (e == std::string_view::npos)
            return {};
        return std::string(rule.substr(1, e - 1));
    }
    // With no blank or ';' in the text, e is npos and substr takes all of it.
    const size_t e = rule.find_first_of(" \t;");
    return std::string(rule.substr(0, e));
}

// "http:", "data:": a scheme before any '/', '?' or '#'.
bool StartsWithScheme(std::string_view s, size_t& colon)
{
    if (s.empty() || !std::isalpha(static_cast<unsigned char>(s[0])))
        return false;
    for (size_t i = 1; i < s.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        if (c == ':') {
            colon = i;
            return true;
        }
        if (!std::isalnum(c) && c != '+' && c != '-' && c != '.')
            return false;
    }
    return false;
}

// How much of an address a reference from the root keeps: "scheme://authority" or "//authority".
size_t SiteLength(std::string_view s)
{
    size_t at = 0, colon = 0;
    if (StartsWithScheme(s, colon))
        at = colon + 1;
    if (s.substr(at, 2) != "//")
        return at;
    const size_t end = s.find('/', at + 2);
    return end == std::string_view::npos ? s.size() : end;
}

// "a/./b/../c" is "a/c". Above a root a ".." goes nowhere; above a relative path it stays.
std::string WithoutDotSteps(std::string_view path)
{
    const bool rooted = !path.empty() && path[0] == '/';
    std::vector<std::string_view> steps;
    bool trailing = false;  // ends in "." or "..": a folder
    for (size_t start = rooted ? 1 : 0;;) {
        const size_t slash = path.find('/', start);
        const std::string_view step = path.substr(start, slash == std::string_view::npos ? slash : slash - start);
        trailing = step == "." || step == "..";
        if (step == "..") {
            // A ".." that was itself kept must not be cancelled by the next one, so "../../x"
            // stays as it is.
            if (!steps.empty() && steps.back() != "..")
                steps.pop_back();
            else if (!rooted)
                steps.push_back(step);
        } else if (step != ".") {
            steps.push_back(step);
        }
        if (slash == std::string_view::npos)
            break;
        start = slash + 1;
    }
    std::string out = rooted ? "/" : "";
    for (size_t i = 0; i < steps.size(); ++i) {
        if (i > 0)
            out += '/';
        out.append(steps[i].data(), steps[i].size());
    }
    // "a/b/.." becomes "a/", since the last step names a folder. With no steps left, "/.." stays
    // "/" and does not become "//".
    if (trailing && !steps.empty())
        out += '/';
    // "a/.." leaves nothing, and "./" still names that folder where an empty string would not.
    return out.empty() ? "./" : out;
}

}  // namespace

std::string SheetReference(std::string_view sheet, std::string_view reference)
{
    auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f'; };
    while (!reference.empty() && blank(reference.front()))
        reference.remove_prefix(1);
    while (!reference.empty() && blank(reference.back()))
        reference.remove_suffix(1);
    size_t colon = 0;
    if (reference.empty() || StartsWithScheme(reference, colon))
        return std::string(reference);
    // The sheet's query goes first, because a '/' in it would be mistaken for the end of the
    // folder by rfind below.
    sheet = sheet.substr(0, sheet.find_first_of("?#"));
    const size_t site = SiteLength(sheet);
    std::string joined;
    if (reference.substr(0, 2) == "//") {
        // "//host/x" takes over only the sheet's scheme, colon included. If the sheet has none,
        // the reference stays as it is.
        if (StartsWithScheme(sheet, colon))
            joined.assign(sheet.substr(0, colon + 1));
        return joined.append(reference.data(), reference.size());
    }
    if (reference[0] == '/')
        return std::string(sheet.substr(0, site)).append(reference.data(), reference.size());
    if (reference[0] == '?' || reference[0] == '#')
        return std::string(sheet).append(reference.data(), reference.size());
    const size_t folder = sheet.rfind('/');
    // A last slash before `site` belongs to the "//" of the address and is no folder. With neither
    // a folder nor a site there is nothing to join, and the reference is returned untouched.
    if (folder == std::string_view::npos || folder < site) {
        if (site == 0)
            return std::string(reference);
        joined = "/";  // "http://site" is its root
    } else {
        joined.assign(sheet.substr(site, folder + 1 - site));
    }
    joined.append(reference.data(), reference.size());
    // Only the path is cleaned of dot steps; a query such as "?u=../x" is put back unchanged.
    const size_t rest = joined.find_first_of("?#");
    const std::string path = WithoutDotSteps(std::string_view(joined).substr(0, rest));
    return std::string(sheet.substr(0, site)) + path +
           (rest == std::string::npos ? std::string() : joined.substr(rest));
}

void DropUnclosedStyleComment(std::string& css)
{
    for (size_t at = 0;;) {
        const size_t open = css.find("/*", at);
        if (open == std::string::npos)
            return;
        const size_t close = css.find("*/", open + 2);
        if (close == std::string::npos) {
            css.erase(open);
            return;
        }
        at = close + 2;
    }
}

// Applies DropUnclosedStyleComment to the content of each style element in place. An unclosed
// comment thus loses only the rest of its own element, and the markup after the end tag stays.
void DropUnclosedStyleComments(std::string& markup)
{
    // `word` must be lower case, as only the markup side is folded. The reference capture lets it
    // see the markup after each replacement.
    auto startsAt = [&markup](size_t at, std::string_view word) {
        if (markup.size() - at < word.size())
            return false;
        for (size_t i = 0; i < word.size(); ++i)
            if (std::tolower(static_cast<unsigned char>(markup[at + i])) != word[i])
                return false;
        return true;
    };
    for (size_t at = 0; (at = markup.find('<', at)) != std::string::npos; ++at) {
        if (!startsAt(at, "<style"))
            continue;
        const size_t after = at + 6;
        // The name must end here, so that a longer one such as "<styled" is not taken for a style
        // element.
        if (after < markup.size() && markup[after] != '>' && markup[after] != '/' &&
            !std::isspace(static_cast<unsigned char>(markup[after])))
            continue;
        const size_t begin = markup.find('>', after);
        if (begin == std::string::npos)
            return;
        size_t end = begin + 1;
        while ((end = markup.find('<', end)) != std::string::npos && !startsAt(end, "</style"))
            ++end;
        if (end == std::string::npos)
            end = markup.size();
        std::string content = markup.substr(begin + 1, end - begin - 1);
        DropUnclosedStyleComment(content);
        markup.replace(begin + 1, end - begin - 1, content);
        // With the loop's ++at the search goes on at begin + 1 + content.size(), which is the '<'
        // of the end tag in the shortened markup. The old `end` no longer fits once content was
        // cut.
        at = begin + content.size();
    }
}

// Splits a block into name and value pairs, lower-casing the names. Duplicates are kept in source
// order, and Resolve relies on that to let the last one win. Pieces without a colon or without a
// name are skipped.
Declarations ParseDeclarations(std::string_view block)
{
    Declarations out;
    size_t i = 0;
    while (i < block.size()) {
        // A declaration ends at ';' outside quotes and brackets.
        size_t e = i;
        int paren = 0;
        while (e < block.size()) {
            const char c = block[e];
            if (c == '"' || c == '\'') {
                const size_t q = block.find(c, e + 1);
                e = q == std::string_view::npos ? block.size() : q + 1;
                continue;
            }
            // The bracket count keeps "url(data:image/png;base64,AA)" in one piece despite its
            // ';'. An unmatched ')' is ignored, so the count does not go below zero.
            if (c == '(')
                ++paren;
            if (c == ')' && paren > 0)
                --paren;
            if (c == ';' && paren == 0)
                break;
            ++e;
        }
        const std::string_view decl = block.substr(i, e - i);
        i = e + 1;
        const size_t colon = decl.find(':');
        if (colon == std::string_view::npos)
            continue;
        const std::string name = AsciiLower(Trim(decl.substr(0, colon)));
        std::string_view value = Trim(decl.substr(colon + 1));
        if (name.empty())
            continue;
        // "!important" is accepted and ignored: the engine's sheets do not rely on it.
        const size_t bang = value.rfind('!');
        // Blanks around the word do not matter: "red ! important" and "red !important" both give
        // "red". Other text after a '!' leaves the value whole.
        if (bang != std::string_view::npos && AsciiLower(Trim(value.substr(bang + 1))) == "important")
            value = Trim(value.substr(0, bang));
        out.emplace_back(name, std::string(value));
    }
    return out;
}

// An empty list fits each media type; otherwise one fitting item is enough. Only the type word is
// compared: for "only screen and (color), print" the first item shrinks to "screen".
bool MediaMatches(std::string_view mediaList, std::string_view mediaType)
{
    mediaList = Trim(mediaList);
    if (mediaList.empty())
        return true;
    size_t i = 0;
    while (i <= mediaList.size()) {
        size_t e = mediaList.find(',', i);
        if (e == std::string_view::npos)
            e = mediaList.size();
        std::string item = AsciiLower(Trim(mediaList.substr(i, e - i)));
        // "only screen and (...)": the type is the first word after an optional "only".
        if (item.compare(0, 5, "only ") == 0)
            item = std::string(Trim(std::string_view(item).substr(5)));
        const size_t sp = item.find_first_of(" \t(");
        if (sp != std::string::npos)
            item.resize(sp);
        if (item == "all" || item == AsciiLower(mediaType))
            return true;
        i = e + 1;
    }
    return false;
}

// Returns the addresses of the @import rules as written, not joined to the sheet's address and not
// loaded. nextOrder_ is not reset between calls, so rules of a sheet added later get higher
// numbers.
std::vector<std::string> StyleSheet::Add(std::string_view cssText, std::string_view media, int origin)
{
    std::vector<std::string> imports;
    // The scopes hold views into this string, so it has to live until the loop is done.
    const std::string css = StripComments(cssText);
    struct Scope {
        std::string_view text;
        std::string media;
    };
    std::vector<Scope> scopes{{css, std::string(Trim(media))}};
    // @media blocks are queued as scopes of their own and read after the enclosing text; the
    // cascade orders rules by their position number, which keeps source order within a scope.
    while (!scopes.empty()) {
        Scope sc = scopes.back();
        scopes.pop_back();
        std::string_view s = sc.text;
        size_t i = 0;
        while (i < s.size()) {
            while (i < s.size() && (IsSpace(s[i]) || s[i] == ';' || s[i] == '}'))
                ++i;
            if (i >= s.size())
                break;
            const size_t brace = s.find('{', i);
            if (s[i] == '@') {
                const size_t semi = s.find(';', i);
                // A ';' before the next '{' means a rule without a block. Apart from @import such
                // rules are skipped, for example @charset.
                if (semi != std::string_view::npos && (brace == std::string_view::npos || semi < brace)) {
                    const std::string_view at = s.substr(i, semi - i);
                    if (AsciiLower(at.substr(0, 7)) == "@import") {
                        const std::string url = ImportUrl(at.substr(7));
                        if (!url.empty())
                            imports.push_back(url);
                    }
                    i = semi + 1;
                    continue;
                }
                if (brace == std::string_view::npos)
                    break;
                const size_t end = BlockEnd(s, brace + 1);
                const std::string_view head = s.substr(i, brace - i);
                const std::string_view body =
                    s.substr(brace + 1, (end == std::string_view::npos ? s.size() : end) - brace - 1);
                // Other rules with a block, such as @font-face, are passed over whole. BlockEnd
                // counts nested braces, so their inner blocks are not read as rules.
                if (AsciiLower(head.substr(0, 6)) == "@media")
                    scopes.push_back({body, JoinMedia(sc.media, head.substr(6))});
                i = end == std::string_view::npos ? s.size() : end + 1;
                continue;
            }
            if (brace == std::string_view::npos)
                break;
            // An unclosed block reaches to the end of the scope, so its declarations are still
            // used.
            const size_t end = BlockEnd(s, brace + 1);
            const std::string_view selectorText = Trim(s.substr(i, brace - i));
            const std::string_view body =
                s.substr(brace + 1, (end == std::string_view::npos ? s.size() : end) - brace - 1);
            // Moved on before the selector is parsed, so that `continue` on an unknown selector
            // skips just this rule and the loop still advances.
            i = end == std::string_view::npos ? s.size() : end + 1;
            auto sel = Selector::Parse(selectorText);
            if (!sel)
                continue;
            Rule r;
            r.selector = std::move(sel);
            r.declarations = ParseDeclarations(body);
            r.media = sc.media;
            r.origin = origin;
            r.order = nextOrder_++;
            rules_.push_back(std::move(r));
        }
    }
    return imports;
}

// Reports only what is set for the node itself; parents are not asked, so inheritance is not
// applied here. The result is empty when nothing sets the property.
std::string StyleSheet::Resolve(const Node* n, std::string_view property, std::string_view mediaType) const
{
    if (!n || !n->IsElement())
        return {};
    const std::string prop = AsciiLower(property);
    auto rs = n->runtime_styles().find(prop);
    // A runtime style wins even when its value is empty, because only its presence is tested.
    if (rs != n->runtime_styles().end())
        return rs->second;
    if (const std::u16string* inlineStyle = n->GetAttribute("style")) {
        std::string found;
        bool has = false;
        for (const auto& d : ParseDeclarations(Utf16ToUtf8(*inlineStyle))) {
            // The last declaration of a property wins. `has` is separate from `found` so that an
            // inline value that is empty still hides the sheets' rules.
            if (d.first == prop)
                found = d.second, has = true;
        }
        if (has)
            return found;
    }
    const Rule* best = nullptr;
    const std::string* bestValue = nullptr;
    int bestSpecificity = -1;
    for (const Rule& r : rules_) {
        const std::string* value = nullptr;
        for (const auto& d : r.declarations) {
            if (d.first == prop)
                value = &d.second;
        }
        // The cheap tests come first, since matching a selector may take many steps.
        if (!value || !MediaMatches(r.media, mediaType))
            continue;
        const int specificity = r.selector->MatchSpecificity(n);
        if (specificity < 0)
            continue;
        // Compares origin, then specificity, then order. A plain "p" rule of origin 1 beats "#x"
        // of origin 0, although their specificities are 1 and 10000. Within one origin "#x" wins,
        // and of two equal rules the one with the higher order number.
        if (!best || r.origin > best->origin ||
            (r.origin == best->origin &&
             (specificity > bestSpecificity || (specificity == bestSpecificity && r.order > best->order)))) {
            best = &r;
            bestValue = value;
            bestSpecificity = specificity;
        }
    }
    return bestValue ? *bestValue : std::string();
}

}  // namespace hl
