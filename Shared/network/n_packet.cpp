#include "Shared/network/n_packet.h"

#include <cstring>
#include "Shared/math/m_movementstate.h"

namespace NETWORK {

namespace {
// What a failed ReadBytes hands out: callers may copy up to a whole packet.
const BYTE kZeros[cPacket::kMaxLength + 1] = {};
}

cPacket::cPacket()
    : length_(0), position_(0), bad_(false), overflow_(false)
{
    std::memset(data_, 0, sizeof data_);
}

cPacket::cPacket(BYTE type)
    : length_(1), position_(1), bad_(false), overflow_(false)
{
    std::memset(data_, 0, sizeof data_);
    data_[0] = type;
}

bool cPacket::Reserve(DWORD size)
{
    if (overflow_ || position_ > kMaxLength || size > kMaxLength - position_) {
        overflow_ = true;
        return false;
    }
    return true;
}

bool cPacket::Take(DWORD size)
{
    if (position_ > length_ || size > length_ - position_) {
        bad_ = true;
        if (position_ < length_)
            position_ = length_;
        return false;
    }
    return true;
}

void cPacket::AppendByte(BYTE value)
{
    AppendBytes(&value, 1);
}

void cPacket::AppendInt(DWORD value)
{
    const BYTE bytes[4] = {BYTE(value), BYTE(value >> 8), BYTE(value >> 16), BYTE(value >> 24)};
    AppendBytes(bytes, 4);
}

void cPacket::AppendFloat(float value)
{
    DWORD bits;
    static_assert(sizeof bits == sizeof value, "IEEE single precision");
    std::memcpy(&bits, &value, sizeof bits);
    AppendInt(bits);
}

void cPacket::AppendString(const char* text)
{
    if (!text)
        text = "";
    AppendBytes(text, static_cast<DWORD>(std::strlen(text)) + 1);
}

void cPacket::AppendString(const std::string& text)
{
    // Only up to an embedded zero: the reader stops there anyway, and bytes
    // after it would be taken for the next field.
    AppendString(text.c_str());
}

void cPacket::AppendBytes(const void* bytes, DWORD count)
{
    if (!Reserve(count))
        return;
    if (count)
        std::memcpy(data_ + position_, bytes, count);
    position_ += count;
    if (position_ > length_)
        length_ = position_;
}

void cPacket::AppendMovement(const MATH::sMovementState& state)
{
    BYTE bytes[MATH::MOVEMENT_STATE_SIZE];
    state.ToBytes(bytes);
    AppendBytes(bytes, sizeof bytes);
}

BYTE cPacket::ReadByte()
{
    if (!Take(1))
        return 0;
    return data_[position_++];
}

DWORD cPacket::ReadInt()
{
    if (!Take(4))
        return 0;
    const BYTE* p = data_ + position_;
    position_ += 4;
    return DWORD(p[0]) | (DWORD(p[1]) << 8) | (DWORD(p[2]) << 16) | (DWORD(p[3]) << 24);
}

float cPacket::ReadFloat()
{
    const DWORD bits = ReadInt();
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

const char* cPacket::ReadString()
{
    if (position_ > length_) {
        bad_ = true;
        return reinterpret_cast<const char*>(kZeros);
    }
    char* start = reinterpret_cast<char*>(data_ + position_);
    const DWORD remaining = length_ - position_;
    const void* zero = std::memchr(start, 0, remaining);
    if (zero) {
        position_ += static_cast<DWORD>(static_cast<const char*>(zero) - start) + 1;
        return start;
    }
    // Unterminated last string: the spare byte after the valid ones ends it.
    // With nothing left this is the empty string at the end of the packet.
    data_[length_] = 0;
    position_ = length_;
    return start;
}

const BYTE* cPacket::ReadBytes(DWORD count)
{
    if (!Take(count))
        return kZeros;
    const BYTE* p = data_ + position_;
    position_ += count;
    return p;
}

MATH::sMovementState cPacket::ReadMovement()
{
    return MATH::sMovementState::FromBytes(ReadBytes(MATH::MOVEMENT_STATE_SIZE));
}

bool cPacket::Fill(const BYTE* bytes, DWORD count)
{
    if (count > kMaxLength)
        return false;
    if (count)
        std::memcpy(data_, bytes, count);
    // The bytes past the length are zero in every packet (both constructors
    // clear them, appends and fills only write below the new length), so
    // only what the old contents left beyond the new length is cleared.
    if (length_ > count)
        std::memset(data_ + count, 0, (length_ > kMaxLength ? kMaxLength : length_) - count);
    length_ = count;
    position_ = 0;
    bad_ = false;
    overflow_ = false;
    return true;
}

} // namespace NETWORK
