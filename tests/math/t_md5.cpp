#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include "Shared/math/m_md5.h"

namespace {

struct DigestCase
{
    std::string text;
    const char* hex;
};

std::string Repeat(char c, std::size_t n) { return std::string(n, c); }

std::string StreamText(const MATH::jmd5& hash)
{
    std::ostringstream out;
    out << hash;
    return out.str();
}

} // namespace

// RFC 1321's own test suite, plus lengths on both sides of the padding
// boundaries (55 fits the length in the same block, 56 needs a second one).
TEST(Md5, KnownDigests)
{
    const DigestCase cases[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"a", "0cc175b9c0f1b6a831c399e269772661"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
        {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", "d174ab98d277d9f5a5611c2c9f419d9f"},
        {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
         "57edf4a22be3c955ac49da2e2107b67a"},
        {Repeat('a', 55), "ef1772b6dff9a122358552954ad0df65"},
        {Repeat('a', 56), "3b0c8ac703f828b04c6c197006d17218"},
        {Repeat('a', 63), "b06521f39153d618550606be297466d5"},
        {Repeat('a', 64), "014842d480b571495a4a0363793f7367"},
        {Repeat('a', 65), "c743a45e0d2e6a95cb859adae0248435"},
        {Repeat('a', 128), "e510683b3f5ffe4093d021808bc6ff70"},
        {std::string("\xff\x80\xc3\xa9", 4), "89a2883d77c48ca6d5559d49b5b91796"},  // bytes above 127 as they are
        {std::string("a\0b", 3), "70350f6027bce3713f6b76473084309b"},       // an embedded zero is hashed too
    };
    for (const DigestCase& c : cases)
    {
        MATH::jmd5 hash(c.text);
        EXPECT_EQ(StreamText(hash), c.hex) << "length " << c.text.size();
        EXPECT_EQ(hash.HexDigest(), c.hex);
    }
}

TEST(Md5, DigestBytesAndLeadingZeros)
{
    MATH::jmd5 hash("k441");
    EXPECT_EQ(MATH::jmd5::GetDigestSize(), 16u);
    EXPECT_EQ(hash.GetDigestByte(0), 0x00);
    EXPECT_EQ(hash.GetDigestByte(1), 0x0f);
    EXPECT_EQ(hash.GetDigestByte(15), 0x9d);
    EXPECT_EQ(StreamText(hash), "000f069c0b32888df986167fb1610f9d");
}

// The login answers a challenge with hex(MD5(hex(MD5(password)) + challenge
// in decimal)); the server computes the same from the stored digest.
TEST(Md5, LoginDigestComposition)
{
    const std::string stored = MATH::Md5Hex("secret");
    EXPECT_EQ(stored, "5ebe2294ecd0e0f08eab7690d2a6ee69");
    EXPECT_EQ(MATH::Md5Hex(stored + std::to_string(123456789u)), "75ec4b8bc125193a55528308502f37db");
}
