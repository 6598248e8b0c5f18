/*
 * Builds and relays console packets. Receive checks that a client packet is a console line or "#"
 * line, and queues the line "user: text" for every client. For the gather line sent as a command,
 * and only then, it also queues the gather command for the sender alone. Line and Command build
 * the two outgoing packet shapes.
 */
#include "tools/devserver/ds_chat.h"

namespace DEVSERVER {

namespace {

const BYTE kTypeConsole = 1;
const BYTE kSubLine = 0;
const BYTE kSubCommand = 1;

} // namespace

NETWORK::cPacket cChat::Line(const std::string& text)
{
    NETWORK::cPacket p(kTypeConsole);
    p.AppendByte(kSubLine);
    p.AppendString(text.c_str());
    return p;
}

NETWORK::cPacket cChat::Command(const std::string& command)
{
    NETWORK::cPacket p(kTypeConsole);
    p.AppendByte(kSubCommand);
    p.AppendString(command.c_str());
    return p;
}

bool cChat::Receive(const std::string& user, NETWORK::cPacket packet, tPackets& everyone, tPackets& sender)
{
    packet.position_ = 0;
    const BYTE type = packet.ReadByte();
    const BYTE sub = packet.ReadByte();
    const std::string text = packet.ReadString();
    if (packet.Bad() || type != kTypeConsole || (sub != kSubLine && sub != kSubCommand))
        return false;
    everyone.push_back(Line(user + ": " + text));
    if (sub == kSubCommand && text == kGather)
        sender.push_back(Command(kGather));
    return true;
}

} // namespace DEVSERVER
