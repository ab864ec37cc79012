// Addresses of pages the engine fetches itself: http and https only. A remote page's links,
// pictures and style sheets are resolved against the page's own address; whatever does not come
// out as an http or https address is not fetched.
#pragma once
#include <string>
#include <string_view>

namespace hl {

struct WebUrl {
    std::string scheme;  // "http" or "https", lower case
    std::string host;    // lower case; an IPv6 literal with its brackets ("[::1]")
    int port = 0;        // the scheme's own when the address names none
    std::string path;    // from the first '/', query included, fragment dropped; "/" at least
};

// Parses an absolute http or https address; false for anything else (other schemes, no host, a
// bad port, a ':' in the host outside an IPv6 literal's brackets, control characters, blanks).
bool ParseWebUrl(std::string_view text, WebUrl& out);
// The address in its full form: "scheme://host[:port]path" (the port only when not the scheme's).
std::string WebUrlText(const WebUrl& url);
// A reference in a page at `base` made absolute; empty when it does not lead to an http or https
// address (a "file:", "javascript:" or "mailto:" reference, a bad base).
std::string ResolveWebUrl(std::string_view base, std::string_view reference);
// Whether two addresses are on one site: same scheme, host and port.
bool SameWebSite(const WebUrl& a, const WebUrl& b);

}  // namespace hl
