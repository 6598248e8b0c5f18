#pragma once
// One message of the client-server protocol: a type byte, by convention a
// sub-type byte, then fields written and read strictly in order. On the
// stream every packet travels behind one length byte, so it holds at most
// 255 bytes; the buffer has a 256th byte only for the terminating zero that
// ReadString may have to add after an unterminated last string.
//
// Fields are little-endian and unaligned whatever the machine: they are
// encoded byte by byte, never by casting a record onto the buffer.
//
// Packets come from outside, so reading is bounded: a read that would pass
// the valid length returns zero, moves to the end and marks the packet bad
// for good. Strings are the exception: one that reaches the end is ended
// there, and at the end itself the string read is the empty one. Handlers
// read into temporaries, test Bad() and apply nothing from a bad packet. Writing is bounded the same way: an
// append that would pass 255 bytes is refused and marks the packet
// overflowed, and the connection refuses to send it.
#include <string>
#include "platform/win32/w32_types.h"

namespace MATH { struct sMovementState; }

namespace NETWORK {

class cPacket
{
public:
    // The length travels in one byte.
    static constexpr DWORD kMaxLength = 255;

    // For receiving: empty; the connection fills it with Fill.
    cPacket();
    // For sending: the type byte is written, length and position are 1.
    explicit cPacket(BYTE type);

    void AppendByte(BYTE value);
    void AppendInt(DWORD value);
    void AppendFloat(float value);
    void AppendString(const char* text);          // the characters and a zero
    void AppendString(const std::string& text);
    void AppendBytes(const void* bytes, DWORD count);
    // The 76-byte movement record, its 19 floats little-endian.
    void AppendMovement(const MATH::sMovementState& state);

    BYTE ReadByte();
    DWORD ReadInt();
    float ReadFloat();
    // Points into the packet; valid as long as the packet. An unterminated
    // last string is terminated in place and read to the end; with nothing
    // left the result is the empty string at the end (the packet stays good).
    const char* ReadString();
    // Points into the packet; on a shortfall points to zeros instead (count
    // up to kMaxLength + 1) and the packet is bad.
    const BYTE* ReadBytes(DWORD count);
    // The 76-byte movement record; all zeros (and the packet bad) on a
    // shortfall. The values are as sent: whoever applies them checks that
    // they are finite.
    MATH::sMovementState ReadMovement();

    // Replaces the contents with count received bytes; false (and nothing
    // stored) when count is over kMaxLength.
    bool Fill(const BYTE* bytes, DWORD count);

    // A read went past the valid bytes.
    bool Bad() const { return bad_; }
    // An append was refused because the packet would pass 255 bytes.
    bool Overflowed() const { return overflow_; }

    DWORD length_;
    DWORD position_;
    BYTE data_[kMaxLength + 1];

private:
    bool Reserve(DWORD size);   // room to append size bytes
    bool Take(DWORD size);      // size valid bytes left to read

    bool bad_;
    bool overflow_;
};

} // namespace NETWORK
