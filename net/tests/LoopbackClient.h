// A client logged in to (or connected to) the loopback game server, with a listener that records
// every (reply id, result) it hears.
#pragma once

#include "net/CBusinessInterface.h"
#include "net/tests/ClientProbe.h"
#include "net/tests/LoopbackServer.h"

#include "testing/WaitFor.h"
#include "testing/gtest.h"

#include <functional>

namespace loopback {

class ClientTest : public ::testing::Test {
protected:
    // Polls (bounded in time) until done() holds; whether it came to hold.
    bool PollUntil(const std::function<bool()>& done)
    {
        return felbix_test::WaitUntil(done, [this] { client.Poll(); });
    }
    // Polls for span; whether holds() held all along.
    bool PollKeepsHolding(const std::function<bool()>& holds, felbix_test::milliseconds span)
    {
        return felbix_test::KeepsHolding(holds, span, [this] { client.Poll(); });
    }
    // Polls until the listener heard count calls in all.
    bool PollUntil(size_t count)
    {
        return PollUntil([&] { return listener.calls.size() >= count; });
    }
    // Polls until the next call and returns it ({0, 0} when none came).
    probe::Call Next()
    {
        size_t count = listener.calls.size() + 1;
        return PollUntil(count) ? listener.calls[count - 1] : probe::Call(0, 0);
    }
    void ConnectTo(const char* name)
    {
        int port = Port(name);
        ASSERT_NE(port, 0) << name;
        client.Connect(kHost, port, "/accountDispatcher", &listener);
    }
    void LogIn(const char* name = "demo", const char* password = "demo123")
    {
        ConnectTo("world-account");
        ASSERT_TRUE(client.Login(name, password, "felbix-test", 1));
        ASSERT_TRUE(PollUntil(listener.calls.size() + 1));
        ASSERT_EQ(listener.calls.back(), probe::Call(kRepLogin, 0));
    }

    probe::Listener listener;
    CBusinessInterface client;
};

}  // namespace loopback
