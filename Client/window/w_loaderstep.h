#pragma once
// The launcher's connection steps: connect, check the client version, log
// in with the challenge digest or create an account, one step per call.
// Reads the plain field record and reports each step as a status text
// (Windows-1252 bytes); it never touches a widget, so it runs without a
// display.
#include <functional>
#include <string>
#include "Client/window/w_loaderfields.h"
#include "platform/win32/w32_types.h"

namespace FILEIO { class cConfig; }
namespace NETWORK {
class cClientConnection;
class cLoginProcessor;
}

namespace WINDOW {

class cLoaderStep
{
public:
    enum {
        STEP_IDLE = 0, STEP_FINISH = 1, STEP_CONNECT = 2, STEP_LOGIN = 3,
        STEP_LOGINWAIT = 4, STEP_REGISTER = 5, STEP_REGISTERWAIT = 6, STEP_LOGGEDIN = 7
    };

    typedef std::function<void(const std::string&)> tStatusSink;

    cLoaderStep(NETWORK::cClientConnection& connection, NETWORK::cLoginProcessor& login,
                FILEIO::cConfig& config, tStatusSink status);

    // The Connect button: starts a login (or an account creation) when idle.
    // False when a run is already going on.
    bool Begin(bool registering);

    // One step; true once logged in. Never waits: a connect under way is
    // only looked at.
    bool Step(const sLoaderFields& fields);
    // The launcher closes: a connect under way is dropped at once.
    void Cancel();

    BYTE GetStep() const { return step_; }

    // md5hex(first digest, then the challenge in unsigned decimal).
    static std::string LoginDigest(const std::string& firstdigest, DWORD challenge);

private:
    void Finish();
    void Connect();
    void Login(const sLoaderFields& fields);
    void LoginWait();
    void Register(const sLoaderFields& fields);
    void RegisterWait();
    // The integer setting "server port"; 8008 when it is absent or not an
    // integer.
    int ReadPort() const;

    NETWORK::cClientConnection& connection_;
    NETWORK::cLoginProcessor& login_;
    FILEIO::cConfig& config_;
    tStatusSink status_;
    BYTE step_;
    // Where and as whom the current run logs in, for the log.
    std::string server_;
    std::string user_;
};

} // namespace WINDOW
