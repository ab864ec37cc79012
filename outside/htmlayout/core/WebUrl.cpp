/*
 * Parses http and https addresses into a normal form, prints that form, and resolves references
 * against a base. Resolving builds an absolute text from the parsed base and sends it through the
 * same parser, so a relative reference passes the checks an absolute one does. Because the parser
 * lower-cases scheme and host and fills in the default port, the site comparison can compare
 * fields directly. Failure is reported as false or an empty string.
 */
#include "outside/htmlayout/core/WebUrl.h"

#include <vector>

#include "outside/htmlayout/core/Utf.h"

namespace hl {

namespace {

// colon is set only on success. A digit or ':' in first place gives false, and so does text
// without a ':' such as "page.htm".
bool HasSchemePrefix(std::string_view text, size_t& colon)
{
    // RFC 3986: ALPHA *( ALPHA / DIGIT / "+" / "-" / "." ) ":"
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        const bool alpha = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
        if (c == ':' && i > 0) {
            colon = i;
            return true;
        }
        if (!(alpha || (i > 0 && ((c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.'))))
            return false;
    }
    return false;
}

// What stands between the brackets of an IPv6 literal: hexadecimal groups, ':' and the dots of a
// trailing IPv4 form; at least two ':'.
bool IsIpv6Literal(std::string_view inside)
{
    size_t colons = 0;
    for (char c : inside) {
        const bool hex = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
        if (!hex && c != ':' && c != '.')
            return false;
        colons += c == ':';
    }
    return colons >= 2;
}

// Drops "." and ".." steps of an absolute path (the query stays as it is).
std::string RemoveDotSteps(const std::string& pathAndQuery)
{
    const size_t q = pathAndQuery.find('?');
    const std::string path = pathAndQuery.substr(0, q);
    const std::string query = q == std::string::npos ? std::string() : pathAndQuery.substr(q);
    std::vector<std::string> steps;
    // The path must begin with '/', which the start at 1 skips. "/a/./b/../c" pushes a and b, pops
    // b and pushes c, giving "/a/c".
    size_t start = 1;
    bool trailing = false;
    while (start <= path.size()) {
        size_t end = path.find('/', start);
        if (end == std::string::npos)
            end = path.size();
        const std::string step = path.substr(start, end - start);
        // A final dot step names a folder, so "/a/b/.." becomes "/a/". A final '/' needs no such
        // flag, as it leaves an empty last step that prints as "/".
        trailing = end == path.size() && (step == "." || step == "..");
        if (step == "..") {
            // Steps above the root are dropped.
            if (!steps.empty())
                steps.pop_back();
        } else if (step != ".") {
            steps.push_back(step);
        }
        start = end + 1;
    }
    std::string out;
    for (const std::string& s : steps)
        out += "/" + s;
    if (out.empty() || trailing)
        out += "/";
    return out + query;
}

}  // namespace

bool ParseWebUrl(std::string_view text, WebUrl& out)
{
    for (char c : text) {
        const unsigned char u = static_cast<unsigned char>(c);
        if (u <= 0x20 || u == 0x7F || c == '\\')
            return false;
    }
    size_t colon = 0;
    if (!HasSchemePrefix(text, colon))
        return false;
    WebUrl url;
    url.scheme = AsciiLower(text.substr(0, colon));
    if (url.scheme != "http" && url.scheme != "https")
        return false;
    std::string_view rest = text.substr(colon + 1);
    if (rest.substr(0, 2) != "//")
        return false;
    rest.remove_prefix(2);
    // The fragment goes first, so a '/' or '?' inside it cannot be taken for the end of the
    // authority.
    const size_t hash = rest.find('#');
    if (hash != std::string_view::npos)
        rest = rest.substr(0, hash);
    size_t end = rest.find_first_of("/?");
    std::string_view authority = rest.substr(0, end);
    std::string path(end == std::string_view::npos ? std::string_view() : rest.substr(end));
    if (path.empty() || path[0] == '?')
        path = "/" + path;
    // User names and passwords in addresses are not sent anywhere.
    if (authority.find('@') != std::string_view::npos || authority.empty())
        return false;
    url.port = url.scheme == "https" ? 443 : 80;
    // A host holds no ':' (an IPv6 literal only inside its brackets): with a second one the port
    // would go into the host, and whatever fetches the address reach another port than the
    // same-site check saw.
    std::string_view host = authority;
    size_t portColon = std::string_view::npos;
    if (authority[0] == '[') {
        const size_t close = authority.find(']');
        if (close == std::string_view::npos || !IsIpv6Literal(authority.substr(1, close - 1)))
            return false;
        host = authority.substr(0, close + 1);
        if (close + 1 < authority.size()) {
            if (authority[close + 1] != ':')
                return false;
            portColon = close + 1;
        }
    } else {
        portColon = authority.find(':');
        host = authority.substr(0, portColon);
        if (host.find_first_of("[]") != std::string_view::npos)
            return false;
    }
    if (portColon != std::string_view::npos) {
        const std::string_view digits = authority.substr(portColon + 1);
        if (!digits.empty()) {
            // Five digits at most keep the sum within 99999, far from overflowing int.
            if (digits.size() > 5)
                return false;
            int port = 0;
            for (char c : digits) {
                if (c < '0' || c > '9')
                    return false;
                port = port * 10 + (c - '0');
            }
            if (port < 1 || port > 65535)
                return false;
            url.port = port;
        }
    }
    if (host.empty())
        return false;
    url.host = AsciiLower(host);
    url.path = RemoveDotSteps(path);
    // out is written here alone, so a refused address leaves the caller's value as it was.
    out = std::move(url);
    return true;
}

std::string WebUrlText(const WebUrl& url)
{
    const int own = url.scheme == "https" ? 443 : 80;
    return url.scheme + "://" + url.host + (url.port == own ? std::string() : ":" + std::to_string(url.port)) +
           url.path;
}

std::string ResolveWebUrl(std::string_view base, std::string_view reference)
{
    // Blanks around an attribute's value are not part of the address.
    while (!reference.empty() && (reference.front() == ' ' || reference.front() == '\t' || reference.front() == '\n' ||
                                  reference.front() == '\r'))
        reference.remove_prefix(1);
    while (!reference.empty() && (reference.back() == ' ' || reference.back() == '\t' || reference.back() == '\n' ||
                                  reference.back() == '\r'))
        reference.remove_suffix(1);
    WebUrl result;
    size_t colon = 0;
    if (HasSchemePrefix(reference, colon))
        return ParseWebUrl(reference, result) ? WebUrlText(result) : std::string();
    WebUrl b;
    if (!ParseWebUrl(base, b))
        return std::string();
    // A blank inside the reference passes this loop but is refused by ParseWebUrl at the end.
    for (char c : reference) {
        const unsigned char u = static_cast<unsigned char>(c);
        if (u < 0x20 || u == 0x7F || c == '\\')
            return std::string();
    }
    std::string ref(reference);
    const size_t hash = ref.find('#');
    if (hash != std::string::npos)
        ref.resize(hash);
    std::string text;
    if (ref.compare(0, 2, "//") == 0) {
        // A reference with its own host borrows just the scheme.
        text = b.scheme + ":" + ref;
    } else {
        // The port is always spelt out here; WebUrlText drops it again when it is the scheme's
        // own.
        const std::string origin = b.scheme + "://" + b.host + ":" + std::to_string(b.port);
        if (ref.empty()) {
            text = origin + b.path;
        } else if (ref[0] == '/') {
            text = origin + ref;
        } else if (ref[0] == '?') {
            text = origin + b.path.substr(0, b.path.find('?')) + ref;
        } else {
            // The query is cut before the last '/' is sought, since a query may hold a '/' too.
            const std::string dir = b.path.substr(0, b.path.find('?'));
            text = origin + dir.substr(0, dir.rfind('/') + 1) + ref;
        }
    }
    return ParseWebUrl(text, result) ? WebUrlText(result) : std::string();
}

bool SameWebSite(const WebUrl& a, const WebUrl& b)
{
    // Both sides must come from ParseWebUrl: the comparison is exact and relies on its lower case
    // and filled-in port.
    return a.scheme == b.scheme && a.host == b.host && a.port == b.port;
}

}  // namespace hl
