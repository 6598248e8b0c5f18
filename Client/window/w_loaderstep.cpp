#include "Client/window/w_loaderstep.h"

#include <cstdio>
#include <cstring>
#include <string>
#include "Client/fileio/f_config.h"
#include "Client/network/n_clientconnection.h"
#include "Client/network/n_loginprocessor.h"
#include "Client/processing/p_log.h"
#include "Shared/math/m_md5.h"
#include "Shared/network/n_packet.h"

namespace {

// Status texts. « (0xAB) marks failures of the connection, the version check
// and the login; » (0xBB) the progress lines and the failures of account
// creation.
const char* const kDisconnected = "failed!\r\n\xAB Disconnected from server";
const char* const kClosed = "\r\n\xAB Disconnected from server.";
const std::string kConnecting = "\r\n----------------------------------\r\n\xBB Connecting to\r\n  ";
const char* const kBadPort = "\r\n----------------------------------\r\n\xAB Server port \"%d\" is not a number from 0 to 65535.";
const char* const kFailed = "failed!";
const char* const kDone = "done.";
const char* const kVerifying = "\r\n\xBB Verifying version...";
const char* const kBadVersion = "failed!\r\n\xAB Invalid client version.";
const char* const kBadVerify = "failed!\r\n\xAB Unknown verify error code %d.";
const char* const kCheckingUser = "done.\r\n\xBB Verifying Username and Password...";
const char* const kLongLoginName = "failed!\r\n\xAB Username longer than %d characters.";
const char* const kStarting = "done.\r\n\xBB Starting game.";
const char* const kInUse = "failed!\r\n\xAB Account is in use.";
const char* const kBadUser = "failed!\r\n\xAB Invalid Username.";
const char* const kBadPassword = "failed!\r\n\xAB Invalid Password.";
const char* const kBadLogin = "failed!\r\n\xAB Unknown login error code %d.";
const char* const kCreating = "done.\r\n\xBB Creating Account...";
const char* const kMismatch = "failed!\r\n\xBB Password and Confirm do not match";
const char* const kShort = "failed!\r\n\xBB Password too short.";
const char* const kLong = "failed!\r\n\xBB Password too long.";
const char* const kLongName = "failed!\r\n\xBB Username longer than %d characters.";
const char* const kLongEmail = "failed!\r\n\xBB Email longer than %d characters.";
const char* const kTooShortName = "failed!\r\n\xBB Username too short.  Please see readme.";
const char* const kTooLongName = "failed!\r\n\xBB Username too long.  Please see readme.";
const char* const kBadChars = "failed!\r\n\xBB Invalid characters in username.  Please see readme.";
const char* const kExists = "failed!\r\n\xBB Account already exists.  Please see readme.";
const char* const kUnknown = "failed!\r\n\xBB Unknown error code.";

const char* const kDefaultHost = "127.0.0.1";
const int kDefaultPort = 8008;
// What a packet holds after its type and sub-type bytes, and the digest
// field (32 digits and the zero) that both the login and the account
// packet carry.
const size_t kPacketRoom = NETWORK::cPacket::kMaxLength - 2;
const size_t kDigestField = 33;
// The longest user name a login packet holds (with its zero).
const size_t kMaxLoginName = kPacketRoom - kDigestField - 1;
// What the user name and the e-mail of an account packet share (with their
// zeros).
const size_t kMaxAccountTexts = kPacketRoom - kDigestField - 2;
// Password length limits of account creation, in bytes.
const size_t kMinPassword = 2;
const size_t kMaxPassword = 14;

// The client version the server checks: 0.0.1.50.
const BYTE kVersion[4] = {0, 0, 1, 50};

enum { SUB_VERSION = 0, SUB_LOGIN = 1, SUB_ACCOUNT = 3 };

std::string Format(const char* format, int value)
{
    char text[128];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

} // namespace

namespace WINDOW {

cLoaderStep::cLoaderStep(NETWORK::cClientConnection& connection, NETWORK::cLoginProcessor& login,
                         FILEIO::cConfig& config, tStatusSink status)
    : connection_(connection), login_(login), config_(config), status_(status), step_(STEP_IDLE)
{
}

void cLoaderStep::Cancel()
{
    if (connection_.Connecting())
        connection_.Close();
    if (step_ == STEP_CONNECT)
        step_ = STEP_IDLE;
}

bool cLoaderStep::Begin(bool registering)
{
    if (step_ != STEP_IDLE)
        return false;
    login_.account_.registerflag = registering ? 1 : 0;
    step_ = STEP_CONNECT;
    return true;
}

bool cLoaderStep::Step(const sLoaderFields& fields)
{
    if (step_ >= STEP_LOGIN) {
        if (!connection_.connected_) {
            status_(kDisconnected);
            step_ = STEP_FINISH;
            return false;
        }
        connection_.Poll();
    }
    switch (step_) {
    case STEP_FINISH:
        Finish();
        break;
    case STEP_CONNECT:
        Connect();
        break;
    case STEP_LOGIN:
        Login(fields);
        break;
    case STEP_LOGINWAIT:
        LoginWait();
        break;
    case STEP_REGISTER:
        Register(fields);
        break;
    case STEP_REGISTERWAIT:
        RegisterWait();
        break;
    case STEP_LOGGEDIN:
        return true;
    default:
        break;
    }
    return false;
}

std::string cLoaderStep::LoginDigest(const std::string& firstdigest, DWORD challenge)
{
    char number[16];
    std::snprintf(number, sizeof number, "%u", (unsigned)challenge);
    return MATH::Md5Hex(firstdigest + number);
}

void cLoaderStep::Finish()
{
    if (connection_.connected_) {
        connection_.Close();
        status_(kClosed);
    }
    step_ = STEP_IDLE;
    login_.Reset();
}

int cLoaderStep::ReadPort() const
{
    int port = kDefaultPort;
    config_.GetInt("server port", &port);
    return port;
}

void cLoaderStep::Connect()
{
    if (!connection_.connected_ && !connection_.Connecting()) {
        std::string host = kDefaultHost;
        config_.GetString("server hostname", &host);
        const int port = ReadPort();
        // A port number has 16 bits: cut to them, a larger number would
        // reach another port. Port 0 is tried, and fails.
        if (port < 0 || port > 65535) {
            status_(Format(kBadPort, port));
            step_ = STEP_FINISH;
            return;
        }
        server_ = host + ":" + std::to_string(port);
        // Built by hand: a host name of any length is shown whole.
        status_(kConnecting + server_ + "...");
        connection_.BeginConnect(host.c_str(), (WORD)port);
    }
    // The connect goes on while the launcher keeps drawing and answering;
    // each step looks once whether it has ended. It waits for the server's
    // answer or the system's verdict; Cancel drops it at any time.
    if (connection_.Connecting()) {
        switch (connection_.PollConnect()) {
        case NETWORK::cClientConnection::CONNECT_PENDING:
            return;
        case NETWORK::cClientConnection::CONNECT_FAILED:
            status_(kFailed);
            step_ = STEP_FINISH;
            return;
        case NETWORK::cClientConnection::CONNECT_DONE:
            status_(kDone);
            break;
        }
    }
    status_(kVerifying);
    step_ = login_.account_.registerflag ? STEP_REGISTER : STEP_LOGIN;
    NETWORK::cPacket packet(0);
    packet.AppendByte(SUB_VERSION);
    for (BYTE b : kVersion)
        packet.AppendByte(b);
    connection_.Send(packet);
}

void cLoaderStep::Login(const sLoaderFields& fields)
{
    const int verify = login_.verifyresult_;
    if (verify == 2) {
        status_(kBadVersion);
        step_ = STEP_FINISH;
        return;
    }
    // No answer yet, or a negative one (bytes 0x80-0xFF): wait. A server
    // that never says more leaves the player Escape and Quit.
    if (verify <= 0)
        return;
    if (verify != 1) {
        status_(Format(kBadVerify, verify));
        step_ = STEP_FINISH;
        return;
    }
    status_(kCheckingUser);
    login_.loginresult_ = 0;
    user_ = fields.username;
    const std::string first = fields.digestunedited ? fields.digest : MATH::Md5Hex(fields.password);
    NETWORK::cPacket packet(0);
    packet.AppendByte(SUB_LOGIN);
    packet.AppendString(fields.username);
    packet.AppendString(LoginDigest(first, login_.challenge_));
    // A name the packet cannot hold would never reach the server, and the
    // step would wait for an answer for good.
    if (packet.Overflowed()) {
        status_(Format(kLongLoginName, (int)kMaxLoginName));
        step_ = STEP_FINISH;
        return;
    }
    connection_.Send(packet);
    step_ = STEP_LOGINWAIT;
}

void cLoaderStep::LoginWait()
{
    const DWORD result = login_.loginresult_;
    switch (result) {
    case 0:
        return;
    case 1:
        status_(kStarting);
        PROCESSING::LogLine(__FILE__, __LINE__, "Logged in as \"" + user_ + "\" on " + server_, 0);
        step_ = STEP_LOGGEDIN;
        return;
    case 2:
        status_(kInUse);
        break;
    case 3:
        status_(kBadUser);
        break;
    case 4:
        status_(kBadPassword);
        break;
    default:
        status_(Format(kBadLogin, (int)result));
        break;
    }
    step_ = STEP_FINISH;
}

void cLoaderStep::Register(const sLoaderFields& fields)
{
    status_(kCreating);
    step_ = STEP_FINISH;
    if (fields.regpassword != fields.regconfirm) {
        status_(kMismatch);
        return;
    }
    if (fields.regpassword.size() < kMinPassword) {
        status_(kShort);
        return;
    }
    if (fields.regpassword.size() > kMaxPassword) {
        status_(kLong);
        return;
    }
    NETWORK::cPacket packet(0);
    packet.AppendByte(SUB_ACCOUNT);
    packet.AppendString(fields.regusername);
    packet.AppendString(MATH::Md5Hex(fields.regpassword));
    packet.AppendString(fields.regemail);
    // User name and e-mail share what the packet holds besides the digest;
    // whichever does not fit is named, with the room it has.
    if (packet.Overflowed()) {
        const size_t name = std::strlen(fields.regusername.c_str());
        if (name > kMaxAccountTexts)
            status_(Format(kLongName, (int)kMaxAccountTexts));
        else
            status_(Format(kLongEmail, (int)(kMaxAccountTexts - name)));
        return;
    }
    connection_.Send(packet);
    step_ = STEP_REGISTERWAIT;
}

void cLoaderStep::RegisterWait()
{
    switch (login_.registerresult_) {
    case 0:
        return;
    case 1:
        status_(kDone);
        break;
    case 2:
        status_(kTooShortName);
        break;
    case 3:
        status_(kTooLongName);
        break;
    case 4:
        status_(kBadChars);
        break;
    case 5:
        status_(kExists);
        break;
    case 6:
        status_(kUnknown);
        break;
    default:
        // Codes above 6 are no answer this client knows: wait for one (the
        // player can leave with Escape or Quit).
        return;
    }
    step_ = STEP_FINISH;
}

} // namespace WINDOW
