// Tokenizer, Base64, the protocol's Blowfish variant and MD5.
#include "foundation/core/CBase64.h"
#include "foundation/core/CBlowFish.h"
#include "foundation/core/CBlowFishTable.h"
#include "foundation/core/CMD5.h"
#include "foundation/core/CTokenizer.h"

#include "testing/gtest.h"

#include <cmath>
#include <string>
#include <vector>

using namespace PublicLib;
using Tokens = std::vector<std::string>;

namespace {

std::string Hex(const std::string& bytes)
{
    static const char kDigits[] = "0123456789abcdef";
    std::string out;
    for (unsigned char c : bytes) {
        out += kDigits[c >> 4];
        out += kDigits[c & 15];
    }
    return out;
}

std::string Unhex(const std::string& hex)
{
    std::string out;
    for (size_t i = 0; i + 1 < hex.size(); i += 2)
        out += char(std::stoi(hex.substr(i, 2), nullptr, 16));
    return out;
}

std::string AllBytes()
{
    std::string s;
    for (int i = 0; i < 256; ++i)
        s += char(i);
    return s;
}

std::string Encrypted(const std::string& key, const std::string& plain)
{
    CBlowFish bf;
    bf.SetKey(key);
    std::string out;
    bf.Encrypt(out, plain);
    return out;
}

}  // namespace

TEST(CTokenizer, SplitKeepsInnerEmptyFieldsAndDropsAnEmptyLastOne)
{
    const struct {
        const char* text;
        Tokens tokens;
    } cases[] = {
        {"", {}},
        {";", {""}},
        {"a;", {"a"}},
        {"a;;", {"a", ""}},
        {"1;2;3", {"1", "2", "3"}},
        {";a", {"", "a"}},
        {"a;;b", {"a", "", "b"}},
        {"abc", {"abc"}},
    };
    CTokenizer t;
    for (const auto& c : cases)
        EXPECT_EQ(t.Split(c.text, ';'), c.tokens) << c.text;
    // Any byte can be the separator or part of a token, NUL included.
    EXPECT_EQ(t.Split(std::string("x\0y|z", 5), '|'), (Tokens{std::string("x\0y", 3), "z"}));
}

// RFC 4648, section 10.
TEST(CBase64, Rfc4648Vectors)
{
    const std::pair<const char*, const char*> vectors[] = {
        {"", ""},
        {"f", "Zg=="},
        {"fo", "Zm8="},
        {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="},
        {"fooba", "Zm9vYmE="},
        {"foobar", "Zm9vYmFy"},
    };
    CBase64 b64;
    for (const auto& v : vectors) {
        std::string text, bytes;
        b64.Encode(text, v.first);
        EXPECT_EQ(text, v.second);
        b64.Decode(bytes, v.second);
        EXPECT_EQ(bytes, v.first);
    }
}

TEST(CBase64, RoundTripsAnyBytes)
{
    CBase64 b64;
    const std::string all = AllBytes();
    for (size_t n = 0; n <= all.size(); n += 37) {
        std::string in = all.substr(256 - n) + std::string("\0\0", 2);
        std::string s = in;
        b64.Encode(s, s);  // output may be the input
        EXPECT_EQ(s.size() % 4, 0u);
        b64.Decode(s, s);
        EXPECT_EQ(s, in);
    }
}

// The last group always gives its first byte; the second only without '=' at its second or
// third character, the third only without '=' at its third or fourth. Missing characters of a
// short last group count as '='.
TEST(CBase64, LenientDecodingOfTheLastGroup)
{
    const std::pair<const char*, std::string> cases[] = {
        {"Zg", "f"},   {"Zm8", "fo"}, {"Zm9vYg", "foob"}, {"Zm9=", "fo"},
        {"Zm=v", "f"}, {"Zg=v", "f"}, {"Z", "d"},         {"Zm9vY", "foo`"},
    };
    CBase64 b64;
    for (const auto& c : cases) {
        std::string out;
        b64.Decode(out, c.first);
        EXPECT_EQ(out, c.second) << c.first;
    }
    // Text that is not Base64 is not validated but never read past: groups give three bytes.
    std::string out;
    b64.Decode(out, "!!!!**");
    EXPECT_EQ(out.size(), 4u);
}

// The starting table is the hexadecimal fraction of pi. Spot-check it at words spread over the
// whole table with the Bailey-Borwein-Plouffe digit formula.
TEST(CBlowFish, StartingTableIsTheFractionOfPi)
{
    auto series = [](int j, int n) {
        double s = 0;
        for (int k = 0; k <= n; ++k) {
            int r = 8 * k + j;
            // 16^(n-k) mod r by repeated squaring
            long long p = 1, b = 16 % r;
            for (int e = n - k; e > 0; e >>= 1, b = b * b % r)
                if (e & 1)
                    p = p * b % r;
            s += double(p) / r;
            s -= std::floor(s);
        }
        for (int k = n + 1; k <= n + 100; ++k)
            s += std::pow(16.0, n - k) / (8 * k + j);
        return s - std::floor(s);
    };
    auto hexDigit = [&](int n) {  // hex digit n + 1 after the point
        double x = 4 * series(1, n) - 2 * series(4, n) - series(5, n) - series(6, n);
        x -= std::floor(x);
        return int(x * 16);
    };
    for (int word : {0, 1, 17, 18, 300, 700, kBlowFishInitWords - 1}) {
        // The leading digit of a word is the most robust digit of the formula.
        EXPECT_EQ(int(kBlowFishInit[word] >> 28), hexDigit(word * 8)) << "word " << word;
        EXPECT_EQ(int((kBlowFishInit[word] >> 24) & 15), hexDigit(word * 8 + 1)) << "word " << word;
    }
    EXPECT_EQ(kBlowFishInit[0], 0x243F6A88u);
}

// Vectors derived by hand for one block, not taken from any published list (the published
// cipher gives different results): tests/blowfish_vector.py transcribes the cipher word by word
// in Python, recomputing the starting table from pi by Machin's formula, sharing nothing with
// CBlowFish.cpp. Running it prints these lines.
TEST(CBlowFish, HandDerivedOneBlockVectors)
{
    const struct {
        std::string key, plain, cipher;
    } vectors[] = {
        {"abc", "12345678", "2c865639a298d1e5"},
        {std::string(4, '\0'), std::string(8, '\0'), "7a38eacf056d789a"},
        {"key\xA9", "Felbix!!", "1f86fdc75edee15b"},
    };
    for (const auto& v : vectors) {
        EXPECT_EQ(Hex(Encrypted(v.key, v.plain)), v.cipher) << v.key;
        CBlowFish bf;
        bf.SetKey(v.key);
        std::string plain;
        bf.Decrypt(plain, Unhex(v.cipher));
        EXPECT_EQ(plain, v.plain);
    }
}

TEST(CBlowFish, RoundTripsEveryLengthAndCopiesThePartialTail)
{
    CBlowFish bf;
    bf.SetKey("session-key");
    const std::string all = AllBytes();
    for (size_t n = 0; n <= 41; ++n) {
        const std::string plain = all.substr(100, n);
        std::string cipher, back;
        bf.Encrypt(cipher, plain);
        ASSERT_EQ(cipher.size(), n);
        const size_t whole = n / 8 * 8;
        // The bytes after the last whole block are copied as they are.
        EXPECT_EQ(cipher.substr(whole), plain.substr(whole)) << n;
        for (size_t b = 0; b < whole; b += 8)
            EXPECT_NE(cipher.substr(b, 8), plain.substr(b, 8)) << n;
        bf.Decrypt(back, cipher);
        EXPECT_EQ(back, plain) << n;
    }
    // Blocks are enciphered alone: equal blocks give equal cipher blocks.
    std::string twice;
    bf.Encrypt(twice, "ABCDEFGHABCDEFGH");
    EXPECT_EQ(twice.substr(0, 8), twice.substr(8, 8));
    // Output may be the input.
    std::string s = "in place!";
    bf.Encrypt(s, s);
    bf.Decrypt(s, s);
    EXPECT_EQ(s, "in place!");
}

TEST(CBlowFish, KeyScheduleQuirks)
{
    const std::string block = "8 bytes!";
    // An empty key reads a zero byte every time.
    EXPECT_EQ(Encrypted("", block), Encrypted(std::string(1, '\0'), block));
    EXPECT_EQ(Hex(Encrypted("", std::string(8, '\0'))), "7a38eacf056d789a");
    // With a key length that is a multiple of four, the bytes at 0, 4, 8 ... never count.
    EXPECT_EQ(Encrypted("Xbcd1234", block), Encrypted("Ybcd5234", block));
    EXPECT_NE(Encrypted("aXcd", block), Encrypted("aYcd", block));
    // A byte of 0x80 or more overrides the bytes read before it for the same word.
    EXPECT_EQ(Encrypted("ab\x80"
                        "d",
                        block),
              Encrypted("zz\x80"
                        "d",
                        block));
    EXPECT_NE(Encrypted("ab\x7F"
                        "d",
                        block),
              Encrypted("zz\x7F"
                        "d",
                        block));
    // One schedule serves any number of calls.
    CBlowFish bf;
    bf.SetKey("k");
    std::string a, b;
    bf.Encrypt(a, block);
    bf.Encrypt(b, block);
    EXPECT_EQ(a, b);
    EXPECT_EQ(a, Encrypted("k", block));
}

// RFC 1321, appendix A.5; the lengths around the padding boundary and the input with a NUL were
// computed with Python's hashlib.
TEST(CMD5, Vectors)
{
    const std::pair<std::string, const char*> vectors[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"a", "0cc175b9c0f1b6a831c399e269772661"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
        {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", "d174ab98d277d9f5a5611c2c9f419d9f"},
        {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
         "57edf4a22be3c955ac49da2e2107b67a"},
        {std::string(55, 'a'), "ef1772b6dff9a122358552954ad0df65"},
        {std::string(56, 'a'), "3b0c8ac703f828b04c6c197006d17218"},
        {std::string(63, 'a'), "b06521f39153d618550606be297466d5"},
        {std::string(64, 'a'), "014842d480b571495a4a0363793f7367"},
        {std::string(65, 'a'), "c743a45e0d2e6a95cb859adae0248435"},
        {std::string(1000, 'a'), "cabe45dcc9ae5b66ba86600cca6b8ba8"},  // many blocks chained
    };
    CMD5 md5;  // one object for all: every digest starts afresh
    for (const auto& v : vectors) {
        std::string digest;
        md5.Digest(digest, v.first);
        ASSERT_EQ(digest.size(), 16u);
        EXPECT_EQ(Hex(digest), v.second) << v.first.size();
    }
    // NUL bytes count like any other byte.
    std::string digest;
    md5.Digest(digest, std::string("a\0b", 3));
    EXPECT_EQ(Hex(digest), "70350f6027bce3713f6b76473084309b");
}
