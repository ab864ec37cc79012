/*
 * Answers HTTP requests on a loopback socket with pages, style sheets and pictures built in
 * memory. Listen must bind the socket before Start launches the accept loop, which hands each
 * accepted client to a thread of its own. That thread reads one request, counts its path, lets
 * Answer build the response, sends it and closes the socket. All threads share the stop flag,
 * which is never cleared, so a stopped site cannot serve again. The destructor joins the threads
 * before it closes the listening socket.
 */
#include "testing/gameserver/WebSite.h"

#include <algorithm>
#include <cstdlib>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include "foundation/core/HtmlEscape.h"

namespace gameserver {

namespace {

// Checked before each read, not after it, so a request can grow past this by almost one buffer of
// 2048 bytes.
constexpr size_t kMaxRequest = 8192;
// Above the client's cap for one page, sent without a length so that the client must count.
constexpr size_t kOversized = 3u << 20;

// A small 24-bit picture: a framed square of one colour with a cross of another.
std::string Picture(int width, int height, uint32_t fill, uint32_t mark)
{
    // Rows of a BMP are padded to a multiple of 4 bytes: a width of 5 gives 15 bytes, rounded up
    // to 16, while 48 gives 144 and needs no padding.
    const int stride = (width * 3 + 3) & ~3;
    // The headers take 54 bytes, 14 for the file and 40 for the picture. A 48 by 48 picture is 54
    // + 144 * 48 = 6966 bytes.
    const uint32_t size = 54 + static_cast<uint32_t>(stride * height);
    // Starting from zeros matters: header fields not written below, such as the compression, must
    // be 0, and so are the padding bytes of a row.
    std::string b(size, '\0');
    auto put32 = [&](size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i)
            b[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
    };
    b[0] = 'B';
    b[1] = 'M';
    put32(2, size);
    put32(10, 54);
    put32(14, 40);
    put32(18, static_cast<uint32_t>(width));
    // A positive height means that the rows are stored from the bottom up, so y = 0 below is the
    // lowest row.
    put32(22, static_cast<uint32_t>(height));
    b[26] = 1;
    b[28] = 24;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const bool edge = x == 0 || y == 0 || x == width - 1 || y == height - 1;
            const bool cross = std::abs(x - width / 2) < 2 || std::abs(y - height / 2) < 2;
            const uint32_t c = edge || cross ? mark : fill;
            const size_t at = 54 + static_cast<size_t>(y * stride + x * 3);
            // BMP stores blue first, so colours are written as 0xRRGGBB: 0x30C0F0 becomes the
            // bytes F0 C0 30.
            b[at] = static_cast<char>(c & 0xFF);
            b[at + 1] = static_cast<char>((c >> 8) & 0xFF);
            b[at + 2] = static_cast<char>((c >> 16) & 0xFF);
        }
    }
    return b;
}

const char kStyle[] =
    "body { margin: 10px; font-family: SimSun; font-size: 12px; color: #3a2a10; background-color: #fff8ec }\n"
    "h1 { font-size: 16px; color: #b04000; margin: 0 0 8px 0 }\n"
    "table { border-collapse: collapse }\n"
    "td, th { border: 1px solid #e0b080; padding: 2px 8px }\n"
    "th { background-color: #ffe0b0 }\n"
    "a { color: #2050c0 }\n";

std::string Head(const char* title)
{
    // The title is inserted unescaped, so pass only fixed text without markup. The sheet's address
    // is relative and resolves against the folder of the page.
    return std::string(u8"<html><head><meta charset=\"utf-8\"><title>") + title +
           u8"</title><link rel=\"stylesheet\" href=\"site.css\"></head><body>";
}

}  // namespace

WebSite::WebSite(std::function<std::vector<Standing>()> standings) : standings_(std::move(standings)) {}

WebSite::~WebSite()
{
    Stop();
    if (thread_.joinable())
        thread_.join();
    // The accept thread has ended by now, so no connection can be added during the joins.
    // Connection threads never take this mutex, so holding it while waiting for them cannot
    // deadlock.
    std::lock_guard<std::mutex> lock(mutex_);
    for (std::thread& t : connections_)
        t.join();
    if (fd_ >= 0)
        ::close(fd_);
}

// Needs no socket and counts no hits. Connection threads may run it at the same time, so the
// standings function must bear calls from several threads at once.
WebSite::Response WebSite::Answer(const std::string& rawPath) const
{
    // Without a '?' find returns npos and substr keeps the whole text; "/club.htm?x=1" becomes
    // "/club.htm".
    const std::string path = rawPath.substr(0, rawPath.find('?'));
    Response r;
    r.type = "text/html; charset=utf-8";
    if (path == "/topuser.htm" || path == "/") {
        // Calling an empty std::function would throw, so a site without one shows an empty table.
        std::vector<Standing> pets = standings_ ? standings_() : std::vector<Standing>();
        // Pets with equal experience keep the order in which they were supplied, though each row
        // still gets its own rank.
        std::stable_sort(pets.begin(), pets.end(),
                         [](const Standing& a, const Standing& b) { return a.experience > b.experience; });
        r.body = Head(u8"排行榜") +
                 u8"<h1 id=\"title\">宠物排行榜</h1><p><img id=\"cup\" src=\"pictures/cup.bmp\"></p>"
                 u8"<table id=\"board\"><tr><th>名次</th><th>宠物</th><th>主人</th><th>经验</th></tr>";
        for (size_t i = 0; i < pets.size() && i < 10; ++i) {
            r.body += "<tr><td>" + std::to_string(i + 1) + "</td><td>" + EscapeHtmlText(pets[i].pet) + "</td><td>" +
                      EscapeHtmlText(pets[i].owner) + "</td><td>" + std::to_string(pets[i].experience) + "</td></tr>";
        }
        r.body += u8"</table><p><a id=\"toclub\" href=\"club.htm\">俱乐部</a></p></body></html>";
    } else if (path == "/club.htm") {
        // Every pet of the world is a member, listed with its owner.
        const std::vector<Standing> pets = standings_ ? standings_() : std::vector<Standing>();
        r.body = Head(u8"俱乐部") +
                 u8"<h1 id=\"title\">宠物俱乐部</h1>"
                 u8"<p><img id=\"logo\" src=\"/pictures/logo.bmp\"></p>"
                 u8"<p id=\"news\">本周活动：带宠物去海边旅行，回来讲讲看到了什么。</p>"
                 u8"<table id=\"members\"><tr><th>会员</th><th>主人</th></tr>";
        // At most twelve rows, in the order supplied, without the ranking's sort.
        for (size_t i = 0; i < pets.size() && i < 12; ++i)
            r.body +=
                "<tr><td>" + EscapeHtmlText(pets[i].pet) + "</td><td>" + EscapeHtmlText(pets[i].owner) + "</td></tr>";
        r.body += u8"</table><p><a id=\"totop\" href=\"topuser.htm\">排行榜</a></p></body></html>";
    } else if (path == "/help.htm") {
        r.body = Head(u8"帮助") +
                 u8"<h1 id=\"title\">战斗道具</h1>"
                 u8"<p id=\"help\">选中一个技能或道具，再按“出招”，宠物在下一回合用它。</p>"
                 u8"<p>道具用过就少一个；技能可以一直用。</p></body></html>";
    } else if (path == "/site.css") {
        r.type = "text/css";
        r.body = kStyle;
    } else if (path == "/pictures/cup.bmp") {
        r.type = "image/bmp";
        r.body = Picture(48, 48, 0x30C0F0, 0xD04010);
    } else if (path == "/pictures/logo.bmp") {
        r.type = "image/bmp";
        r.body = Picture(64, 32, 0x60D060, 0x205020);
    } else if (path == "/probe/a/page.htm") {
        // Pictures named by a sheet in another folder, by the sheet it imports, by the page's own
        // style block and by a style attribute: each a square of its own colour.
        r.body =
            "<html><head><link rel=\"stylesheet\" href=\"../css/site.css\">"
            "<style>#block { background-image: url(block.bmp) }</style></head><body style=\"margin:0\">"
            "<div id=\"sheet\" class=\"square\"></div><div id=\"imported\" class=\"square\"></div>"
            "<div id=\"block\" class=\"square\"></div>"
            "<div id=\"attr\" class=\"square\" style=\"background-image: url(attr.bmp)\"></div></body></html>";
    } else if (path == "/probe/css/site.css") {
        r.type = "text/css";
        // CSS honours an @import only ahead of the other rules, so it has to stay first.
        r.body =
            "@import url(more.css);\n.square { width: 40px; height: 40px; margin: 4px }\n"
            "#sheet { background-image: url(pic.bmp) }\n";
    } else if (path == "/probe/css/more.css") {
        r.type = "text/css";
        r.body = "#imported { background: url(img/more.bmp) no-repeat }\n";
    } else if (path == "/probe/css/pic.bmp" || path == "/probe/css/img/more.bmp" || path == "/probe/a/block.bmp" ||
               path == "/probe/a/attr.bmp") {
        // Addresses in a sheet resolve against the sheet, not the page: pic.bmp must be asked for
        // under /probe/css/. A client that resolved it against the page would ask for
        // /probe/a/pic.bmp and get a 404.
        const uint32_t colour = path == "/probe/css/pic.bmp"        ? 0x1040C0
                                : path == "/probe/css/img/more.bmp" ? 0xC01080
                                : path == "/probe/a/block.bmp"      ? 0x10A040
                                                                    : 0x806010;
        r.type = "image/bmp";
        r.body = Picture(40, 40, colour, colour);
    } else if (path == "/probe/redirect") {
        r.status = 302;
        r.location = "/club.htm";
    } else if (path == "/probe/loop") {
        r.status = 302;
        // Every round of the loop is counted as a hit, so a test can read how often the client
        // followed it.
        r.location = "/probe/loop";
    } else if (path == "/probe/tofile") {
        r.status = 302;
        // Only the address is sent; the server does not open the file.
        r.location = "file:///etc/passwd";
    } else if (path == "/probe/big.htm") {
        r.body = "<html><body><p>big</p>";
        // Spaces fill the body up to 3145728 bytes. With no length sent, closing the connection is
        // what marks its end.
        r.body.resize(kOversized, ' ');
        r.withLength = false;
    } else if (path == "/probe/hover.htm") {
        // A link whose picture comes only when the mouse rests on it, to a page that shows the
        // same picture.
        r.body = Head("probe") +
                 "<style>a:hover { background-image: url(shared.bmp) }</style>"
                 "<p><a id=\"next\" href=\"next.htm\">next</a></p></body></html>";
    } else if (path == "/probe/next.htm") {
        // Both pages name the picture relative to /probe/, so they share one address and one hit
        // count.
        r.body = "<html><body><p id=\"shared\"><img src=\"shared.bmp\"></p></body></html>";
    } else if (path == "/probe/shared.bmp") {
        r.type = "image/bmp";
        r.body = Picture(40, 40, 0x7030A0, 0x7030A0);
    } else if (path == "/probe/behaviors.htm") {
        // A page that names a behaviour of the program's and one of the page engine's.
        r.body = Head("probe") +
                 "<div id=\"cmd\" style=\"behavior: command\">command</div>"
                 "<p><a id=\"link\" href=\"/club.htm\" style=\"behavior: hyperlink\">club</a></p>"
                 "<p><a id=\"away\" href=\"http://127.0.0.2:1/\">away</a></p></body></html>";
    } else {
        r.status = 404;
        r.body = "<html><body>not found</body></html>";
    }
    return r;
}

int WebSite::Listen(int port)
{
    // The second round asks for port 0, which lets the system choose. If 0 was wanted from the
    // start, the break below ends the loop after one failure.
    for (int wanted : {port, 0}) {
        if (fd_ >= 0)
            ::close(fd_);
        fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (fd_ < 0)
            return 0;
        // A port of the last run, still closing, is taken again.
        const int yes = 1;
        ::setsockopt(fd_, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
        sockaddr_in address = {};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = htons(static_cast<uint16_t>(wanted));
        socklen_t size = sizeof address;
        // After a bind to port 0 only getsockname tells which port was given, so the address is
        // read back before returning.
        if (::bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 && ::listen(fd_, 16) == 0 &&
            ::getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &size) == 0)
            return ntohs(address.sin_port);
        if (wanted == 0)
            break;
    }
    return 0;
}

void WebSite::Start(std::chrono::milliseconds lifetime)
{
    const auto deadline = std::chrono::steady_clock::now() + lifetime;
    // Call this once: assigning to a thread that is still joinable ends the program.
    thread_ = std::thread([this, deadline] { Serve(deadline); });
}

void WebSite::Stop()
{
    // Returns without waiting. The loops notice the flag between their polls of 50 ms, and the
    // destructor does the joining.
    stop_ = true;
}

void WebSite::Serve(std::chrono::steady_clock::time_point deadline)
{
    while (!stop_ && std::chrono::steady_clock::now() < deadline) {
        pollfd p = {fd_, POLLIN, 0};
        // The short timeout lets the loop recheck the flag and the deadline even when nobody
        // connects.
        if (::poll(&p, 1, 50) <= 0)
            continue;
        const int client = ::accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC);
        if (client < 0)
            continue;
        std::lock_guard<std::mutex> lock(mutex_);
        connections_.emplace_back([this, client] { ServeConnection(client); });
    }
    // Reaching the deadline also tells the connection threads to finish.
    stop_ = true;
}

void WebSite::ServeConnection(int fd)
{
    std::string request;
    char buffer[2048];
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    // Reading ends at the blank line after the headers, at the size limit, after five seconds or
    // on a stop; whatever has arrived is then parsed.
    while (!stop_ && request.find("\r\n\r\n") == std::string::npos && request.size() < kMaxRequest &&
           std::chrono::steady_clock::now() < until) {
        pollfd p = {fd, POLLIN, 0};
        if (::poll(&p, 1, 50) <= 0)
            continue;
        const ssize_t got = ::recv(fd, buffer, sizeof buffer, 0);
        if (got <= 0)
            break;
        request.append(buffer, static_cast<size_t>(got));
    }
    Response r;
    const size_t lineEnd = request.find("\r\n");
    const std::string line = request.substr(0, lineEnd);
    const size_t sp1 = line.find(' '), sp2 = line.rfind(' ');
    // In "GET /club.htm HTTP/1.1" the spaces are at 3 and 13, leaving the nine characters of the
    // path. A line with a single space has sp1 equal to sp2 and gets a 400.
    if (lineEnd == std::string::npos || sp1 == std::string::npos || sp2 <= sp1 || line.substr(0, sp1) != "GET") {
        r.status = 400;
        r.type = "text/plain";
        r.body = "bad request";
    } else {
        const std::string target = line.substr(sp1 + 1, sp2 - sp1 - 1);
        const size_t query = target.find('?');
        const std::string path = target.substr(0, query);
        std::unique_lock<std::mutex> lock(hitsMutex_);
        if (path == "/probe/hits") {
            // "/probe/hits?/club.htm" looks up "/club.htm". Using find adds no entry for an
            // unknown path, and these queries are not counted themselves.
            const auto it = hits_.find(query == std::string::npos ? std::string() : target.substr(query + 1));
            r.type = "text/plain";
            r.body = std::to_string(it == hits_.end() ? 0 : it->second);
        } else {
            // Redirects and paths that end in a 404 count too, since this comes before the answer
            // is known.
            ++hits_[path];
            // Released before Answer, so that building a page does not hold up the counting on
            // other connections.
            lock.unlock();
            r = Answer(target);
        }
    }
    const char* reason = r.status == 200 ? "OK" : r.status == 302 ? "Found" : r.status == 404 ? "Not Found" : "Bad";
    std::string head = "HTTP/1.1 " + std::to_string(r.status) + " " + reason + "\r\nConnection: close\r\n";
    if (!r.type.empty())
        head += "Content-Type: " + r.type + "\r\n";
    if (!r.location.empty())
        head += "Location: " + r.location + "\r\n";
    if (r.withLength)
        head += "Content-Length: " + std::to_string(r.body.size()) + "\r\n";
    const std::string all = head + "\r\n" + r.body;
    size_t sent = 0;
    while (!stop_ && sent < all.size()) {
        // send may take only part of the data, hence the loop. Without MSG_NOSIGNAL a client that
        // has gone away would raise SIGPIPE, which by default ends the process.
        const ssize_t n = ::send(fd, all.data() + sent, all.size() - sent, MSG_NOSIGNAL);
        if (n <= 0)
            break;
        sent += static_cast<size_t>(n);
    }
    ::shutdown(fd, SHUT_WR);
    // The client reads to the end; a peer that stopped reading is not waited for long.
    pollfd p = {fd, POLLIN, 0};
    ::poll(&p, 1, 200);
    ::close(fd);
}

}  // namespace gameserver
