// The loopback game server as a program, for the tests of either build and the demo.
//
//   gameserver [--world] [--script FILE] [--port-file FILE] [--lifetime SECONDS] [--token-word WORD]
//              [--web-port PORT] [--chat-config FILE [--chat-domain DOMAIN]]
//
// It listens on 127.0.0.1 only, on ports the system picks, and reports them as "name port" lines
// on standard output and in the port file (written whole, then renamed into place, so a reader
// never sees half of it). It ends by itself when its lifetime (1 to 3600 s, default 300 s) has run
// out. The world's web site ("world-web") listens on the port given (the one the sample data's
// addresses name), else on one the system picks, also when the given one is taken. With a chat
// configuration (the throw-away XMPP server's, started before it) every account of the world gets
// the chat account of the same name and login secret, in the domain given (default "localhost"),
// before the ports are reported, and a user who registers with the world gets one too, as in a
// deployment. A name is taken in any case of its letters (the chat server folds case).
#include "testing/gameserver/ChatAccounts.h"
#include "testing/gameserver/GameServer.h"
#include "testing/gameserver/GameWorld.h"
#include "testing/gameserver/ReplyScript.h"

#include <arpa/inet.h>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/socket.h>
#include <unistd.h>

namespace {

gameserver::GameServer* g_server = nullptr;

constexpr long kLongestLifetime = 3600;

// A whole number of seconds within the server's longest lifetime; false for anything else.
bool ParseLifetime(const char* text, long& seconds)
{
    char* end = nullptr;
    errno = 0;
    const long value = std::strtol(text, &end, 10);
    if (errno != 0 || end == text || *end != '\0' || value <= 0 || value > kLongestLifetime)
        return false;
    seconds = value;
    return true;
}

void OnSignal(int)
{
    if (g_server)
        g_server->Stop();
}

}  // namespace

int main(int argc, char** argv)
{
    bool world = false;
    std::string script, portFile, tokenWord = "felbix", chatConfig, chatDomain = "localhost";
    long lifetime = 300;
    long webPortWanted = 0;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        bool hasValue = i + 1 < argc;
        if (arg == "--world")
            world = true;
        else if (arg == "--script" && hasValue)
            script = argv[++i];
        else if (arg == "--port-file" && hasValue)
            portFile = argv[++i];
        else if (arg == "--lifetime" && hasValue) {
            if (!ParseLifetime(argv[++i], lifetime)) {
                std::fprintf(stderr, "gameserver: --lifetime takes 1 to %ld seconds, not \"%s\"\n", kLongestLifetime,
                             argv[i]);
                return 2;
            }
        } else if (arg == "--chat-config" && hasValue)
            chatConfig = argv[++i];
        else if (arg == "--chat-domain" && hasValue)
            chatDomain = argv[++i];
        else if (arg == "--token-word" && hasValue)
            tokenWord = argv[++i];
        else if (arg == "--web-port" && hasValue)
            webPortWanted = std::strtol(argv[++i], nullptr, 10);
        else {
            std::fprintf(stderr,
                         "usage: gameserver [--world] [--script FILE] [--port-file FILE] "
                         "[--lifetime SECONDS] [--token-word WORD] [--web-port PORT] "
                         "[--chat-config FILE [--chat-domain DOMAIN]]\n");
            return 2;
        }
    }

    gameserver::GameServer server;
    gameserver::GameWorld gameWorld(tokenWord);
    if (!chatConfig.empty()) {
        gameserver::ChatAccounts chat(chatConfig, chatDomain);
        // Every account of the world reaches the desktop: its chat account is there before the
        // ports are reported, which is when clients may come.
        if (!chat.RegisterAll(gameWorld.ChatLogins())) {
            std::fprintf(stderr, "gameserver: cannot make the chat accounts of the world's accounts\n");
            return 1;
        }
        gameWorld.SetChatRegistrar(
            [chat](const std::string& name, const std::string& secret) { return chat.Register(name, secret); });
    }
    if (world && !gameWorld.Listen(server)) {
        std::fprintf(stderr, "gameserver: cannot listen\n");
        return 1;
    }
    gameserver::WebSite site([&gameWorld] { return gameWorld.Standings(); });
    const int webPort = world ? site.Listen(webPortWanted > 0 && webPortWanted < 65536 ? int(webPortWanted) : 0) : 0;
    if (world && webPort == 0) {
        std::fprintf(stderr, "gameserver: cannot listen\n");
        return 1;
    }
    if (!script.empty()) {
        std::ifstream in(script, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        std::vector<gameserver::Scenario> scenarios;
        std::string error;
        if (!in || !gameserver::ParseScript(text.str(), scenarios, error)) {
            std::fprintf(stderr, "gameserver: %s: %s\n", script.c_str(), error.empty() ? "cannot read" : error.c_str());
            return 1;
        }
        for (gameserver::Scenario& s : scenarios) {
            std::string name = s.name, route = s.route;
            if (!server.Listen(name, route, std::make_shared<gameserver::ScriptedHandler>(std::move(s)))) {
                std::fprintf(stderr, "gameserver: cannot listen\n");
                return 1;
            }
        }
    }

    std::string report;
    // A loopback port that nobody listens on, for tests of refused connections. The socket stays
    // bound, never listening, while the server lives: a connection to it is refused, and no other
    // program on the machine can take the port meanwhile.
    int refusedFd = -1;
    {
        int fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address = {};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t size = sizeof address;
        if (fd >= 0 && ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
            ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size) == 0)
            report += "refused " + std::to_string(ntohs(address.sin_port)) + "\n";
        refusedFd = fd;
    }
    for (const auto& port : server.Ports())
        report += port.first + " " + std::to_string(port.second) + "\n";
    if (webPort)
        report += "world-web " + std::to_string(webPort) + "\n";
    if (!portFile.empty()) {
        std::string temp = portFile + ".tmp";
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out << report;
        out.close();
        if (!out || std::rename(temp.c_str(), portFile.c_str()) != 0) {
            std::fprintf(stderr, "gameserver: cannot write %s\n", portFile.c_str());
            return 1;
        }
    }
    std::fputs(report.c_str(), stdout);
    std::fflush(stdout);

    g_server = &server;
    std::signal(SIGTERM, OnSignal);
    std::signal(SIGINT, OnSignal);
    server.Start(std::chrono::seconds(lifetime));
    if (webPort)
        site.Start(std::chrono::seconds(lifetime));
    server.Wait();
    site.Stop();
    g_server = nullptr;
    if (refusedFd >= 0)
        ::close(refusedFd);
    return 0;
}
