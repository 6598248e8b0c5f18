#pragma once
// The client's network side (parser, login processor, connection, loading
// screen) against the local test server on 127.0.0.1, both driven in this
// thread. Only programs that link the test server may use it.
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "Client/processing/p_resource.h"
#include "tools/devserver/ds_server.h"

namespace TESTSUPPORT {

class cLiveClient
{
public:
    explicit cLiveClient(const DEVSERVER::sConfig& config);
    virtual ~cLiveClient();
    cLiveClient(const cLiveClient&) = delete;
    cLiveClient& operator=(const cLiveClient&) = delete;

    // Server rounds and client polls, as the frame loop would, until done()
    // or a bounded time.
    bool Until(const std::function<bool()>& done, float dt = 0.01f);
    // Connects to the server and logs in as the launcher does; the login
    // processor's result (0 when none came).
    DWORD LogIn(const std::string& user, const std::string& password);
    // The loading screen's handshake flag.
    BYTE Flag() const;
    // What the launcher and the loading screen do before play: connects,
    // logs in as the demo account and loads until the game is in space.
    // False (with the server's error or the step that failed) otherwise.
    ::testing::AssertionResult EnterSpace();

    PROCESSING::cResource resource;
    DEVSERVER::cDevServer server;
};

} // namespace TESTSUPPORT
