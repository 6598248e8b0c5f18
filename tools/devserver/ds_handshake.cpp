/*
 * Plays the loading handshake as a state machine over step_. Receive routes each type-4 packet by
 * sub-type and exact length, answers it when it comes in the expected step, and otherwise stores a
 * reason through Refuse without changing the step. The clock acknowledgement and later dock or
 * launch requests go through SendState, which sends the state packet, the worldpackets_ callback's
 * packets and the end of loading, and then marks the client as playing. Tick independently counts
 * time towards the keep-alives.
 */
#include "tools/devserver/ds_handshake.h"

#include <utility>

namespace DEVSERVER {

namespace {

const BYTE kTypeStatus = 2;
const BYTE kTypeState = 4;
const BYTE kSubState = 0;
const BYTE kSubEcho = 3;
const BYTE kSubStep = 4;
const BYTE kSubEnd = 255;
// The reply carries only type and sub-type, so its length is exactly 2.
const BYTE kSubKeepAliveReply = 5;    // client to server, type 2
const BYTE kEchoRequest = 0;
const BYTE kClockSelector = 1;
const BYTE kLoadingDone = 0xFF;

// The client's two loading-step packets differ only in length: one byte of
// step number in the first, a u32 in the second.
const DWORD kFirstLoadingLength = 3;
// Step ack 1 + 1 + 4 = 6, echo 1 + 1 + 4 = 6, launch 1 + 1 + 4 = 6, dock 1 + 1 + 4 + 4 = 10.
const DWORD kStepAckLength = 6;
const DWORD kEchoLength = 6;
const DWORD kLaunchLength = 6;
const DWORD kDockLength = 10;

NETWORK::cPacket Make(BYTE type, BYTE sub)
{
    NETWORK::cPacket p(type);
    p.AppendByte(sub);
    return p;
}

} // namespace

// kind_ starts at KIND_SPACE, so the state sent after the first acknowledgement is space.
cHandshake::cHandshake(float keepalive, std::function<DWORD()> clock, DWORD echovalue)
    : keepalive_(keepalive), sincekeepalive_(0.0f), clock_(std::move(clock)), echovalue_(echovalue),
      step_(STEP_WAITFIRST), kind_(KIND_SPACE), silent_(false), keepalivereplies_(0)
{
}

bool cHandshake::Receive(NETWORK::cPacket packet, tPackets& out)
{
    packet.position_ = 0;
    const BYTE type = packet.ReadByte();
    const BYTE sub = packet.ReadByte();
    // Keep-alive replies are counted in every step.
    if (type == kTypeStatus && sub == kSubKeepAliveReply && packet.length_ == 2) {
        ++keepalivereplies_;
        return true;
    }
    if (type != kTypeState)
        return false;

    if (sub == kSubStep && packet.length_ == kFirstLoadingLength) {
        // A refusal leaves step_ as it was, so the right packet can still follow.
        if (step_ != STEP_WAITFIRST || packet.ReadByte() != 1) {
            Refuse("unexpected first loading packet");
            return true;
        }
        NETWORK::cPacket echo = Make(kTypeState, kSubEcho);
        echo.AppendByte(kEchoRequest);
        echo.AppendInt(echovalue_);
        out.push_back(echo);
        step_ = STEP_WAITECHO;
        return true;
    }
    if (sub == kSubEcho && packet.length_ == kEchoLength) {
        if (step_ != STEP_WAITECHO || packet.ReadInt() != echovalue_) {
            Refuse("echo reply out of turn or with the wrong value");
            return true;
        }
        NETWORK::cPacket clock = Make(kTypeState, kSubEcho);
        clock.AppendByte(kClockSelector);
        clock.AppendInt(clock_ ? clock_() : 0);
        out.push_back(clock);
        step_ = STEP_WAITACK;
        return true;
    }
    if (sub == kSubStep && packet.length_ == kStepAckLength) {
        // The acknowledgement must carry step number 3.
        if (step_ != STEP_WAITACK || packet.ReadInt() != 3) {
            Refuse("clock acknowledgement out of turn or with the wrong step");
            return true;
        }
        SendState(kind_, out);
        return true;
    }
    if (sub == kSubState && (packet.length_ == kLaunchLength || packet.length_ == kDockLength)) {
        const DWORD wanted = packet.ReadInt();
        // Length tells the two requests apart: the dock request's extra u32 (the station) is not
        // read. A request for the state already in force is refused.
        const bool launch = wanted == KIND_SPACE && packet.length_ == kLaunchLength;
        const bool dock = wanted == KIND_DOCKED && packet.length_ == kDockLength;
        if (step_ != STEP_PLAYING || !(launch || dock) || wanted == kind_) {
            Refuse("state request out of turn or for the current state");
            return true;
        }
        SendState(wanted, out);
        return true;
    }
    // Other type-4 packets are still reported as taken (true), with the reason kept in Error().
    Refuse("unknown state-change packet from the client");
    return true;
}

void cHandshake::SendState(DWORD kind, tPackets& out)
{
    // kind_ is updated before the world packets are produced, and step_ only after the end of
    // loading is queued.
    kind_ = kind;
    NETWORK::cPacket state = Make(kTypeState, kSubState);
    state.AppendInt(kind);
    out.push_back(state);
    if (worldpackets_)
        worldpackets_(kind, out);
    NETWORK::cPacket end = Make(kTypeState, kSubEnd);
    end.AppendByte(kLoadingDone);
    out.push_back(end);
    step_ = STEP_PLAYING;
}

bool cHandshake::Switch(DWORD kind, tPackets& out)
{
    if (step_ != STEP_PLAYING)
        return false;
    SendState(kind, out);
    return true;
}

void cHandshake::Tick(float dt, tPackets& out)
{
    sincekeepalive_ += dt;
    if (sincekeepalive_ < keepalive_)
        return;
    // The timer restarts even while silent, so ending the silence sends no burst of keep-alives.
    // Any time beyond the period is dropped.
    sincekeepalive_ = 0.0f;
    if (silent_)
        return;
    out.push_back(Make(kTypeState, kSubStep));
    ++keepalivessent_;
}

} // namespace DEVSERVER
