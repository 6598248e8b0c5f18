#pragma once
// MD5 message digest (RFC 1321) of a string's bytes, computed once at
// construction. The launcher turns the password into its digest text with it;
// the text form is what goes over the wire and into settings.cfg.
#include <cstddef>
#include <cstdint>
#include <ostream>
#include <string>

namespace MATH {

class jmd5
{
public:
    explicit jmd5(const std::string& text);

    static std::uint32_t GetDigestSize() { return 16; }
    std::uint8_t GetDigestByte(const std::uint32_t& i) const { return i < 16 ? digest_[i] : 0; }

    // 32 lower-case hexadecimal digits, two per byte, leading zeros kept.
    std::string HexDigest() const;

private:
    void Init();
    void Update(const std::uint8_t* input, std::size_t length);
    void Final();
    void Transform(const std::uint8_t block[64]);
    static void Encode(std::uint8_t* output, const std::uint32_t* input, std::size_t length);
    static void Decode(std::uint32_t* output, const std::uint8_t* input, std::size_t length);

    std::uint32_t state_[4];
    std::uint32_t count_[2];     // message length in bits, low word first
    std::uint8_t buffer_[64];    // the incomplete block
    std::uint8_t digest_[16];
};

std::ostream& operator<<(std::ostream& out, const jmd5& hash);

// The lower-case hex digest of text: what the login sends in place of a
// password.
std::string Md5Hex(const std::string& text);

} // namespace MATH
