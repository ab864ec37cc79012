/*
 * Decrypts and unpacks one password-protected zip entry as a stream. Begin keys the cipher, checks
 * the 12-byte header and prepares inflation; Read then delivers the data, with Fill decrypting
 * input for the deflated case and Finish comparing the CRC. The cipher's state runs on from header
 * to data, so bytes must pass through it once and in order. An object serves one entry, since
 * Begin does not reset the running CRC or the end flags.
 */
#include "foundation/data/ZipCrypto.h"

#include <algorithm>
#include <cstring>

#include "foundation/sys/SysChecksum.h"

ZipCipher::ZipCipher(const char* password) : keys_{0x12345678u, 0x23456789u, 0x34567890u}
{
    for (const char* p = password ? password : ""; *p; ++p)
        Update(static_cast<uint8_t>(*p));
}

uint8_t ZipCipher::Stream() const
{
    // With the starting keys the low half 0x7890 becomes t = 0x7892, and t * 0x7893 has 0xAB as
    // its second byte. As t fits in 16 bits, the product fits in 32.
    uint32_t t = (keys_[2] & 0xFFFFu) | 2u;
    return static_cast<uint8_t>((t * (t ^ 1u)) >> 8);
}

void ZipCipher::Update(uint8_t plain)
{
    // The cipher's CRC step is the raw table step, without the complements of a whole CRC.
    keys_[0] = Crc32Update(keys_[0], &plain, 1);
    keys_[1] = (keys_[1] + (keys_[0] & 0xFFu)) * 134775813u + 1u;
    uint8_t high = static_cast<uint8_t>(keys_[1] >> 24);
    keys_[2] = Crc32Update(keys_[2], &high, 1);
}

uint8_t ZipCipher::Decrypt(uint8_t c)
{
    uint8_t plain = c ^ Stream();
    // The keys advance on the plain byte in both directions, which keeps Encrypt and Decrypt in
    // step. The stream byte must be taken before this update.
    Update(plain);
    return plain;
}

uint8_t ZipCipher::Encrypt(uint8_t c)
{
    uint8_t t = Stream();
    Update(c);
    return c ^ t;
}

ZipCryptEntry::~ZipCryptEntry()
{
    // The flag is set only after inflateInit2 succeeds, so a stream that was never set up is not
    // torn down.
    if (inflating_)
        inflateEnd(&stream_);
}

ZipCryptEntry::Status ZipCryptEntry::Begin(const char* password, int method, uint32_t compressedSize, uint32_t crc,
                                           uint8_t checkByte, RawSource source)
{
    if (method != 0 && method != 8)
        return Status::kUnsupported;
    // Without this check the subtraction of the header size below would wrap round to a huge
    // count.
    if (compressedSize < 12)
        return Status::kBadData;
    cipher_ = ZipCipher(password);
    source_ = std::move(source);
    method_ = method;
    expectedCrc_ = crc;
    uint8_t header[12];
    if (source_(header, 12) != 12)
        return Status::kBadData;
    for (uint8_t& b : header)
        b = cipher_.Decrypt(b);
    // One byte is a weak test: about one wrong password in 256 passes it, and the error then shows
    // up as bad deflate data or a CRC mismatch.
    if (header[11] != checkByte)
        return Status::kBadPassword;
    remaining_ = compressedSize - 12;
    if (method_ == 8) {
        std::memset(&stream_, 0, sizeof stream_);
        // Negative window bits select raw deflate, because zip entries carry no zlib header or
        // trailer.
        if (inflateInit2(&stream_, -MAX_WBITS) != Z_OK)
            return Status::kBadData;
        inflating_ = true;
    }
    return Status::kOk;
}

bool ZipCryptEntry::Fill()
{
    // Runs only when the inflater has used up its input, since it overwrites `input_`. The source
    // may deliver less than asked; only what arrived is decrypted and counted.
    unsigned want = static_cast<unsigned>(std::min<uint32_t>(remaining_, sizeof input_));
    if (want == 0)
        return false;
    int got = source_(input_, want);
    if (got <= 0)
        return false;
    for (int i = 0; i < got; ++i)
        input_[i] = cipher_.Decrypt(input_[i]);
    remaining_ -= static_cast<uint32_t>(got);
    stream_.next_in = input_;
    stream_.avail_in = static_cast<uInt>(got);
    return true;
}

int ZipCryptEntry::Finish(int n)
{
    // The running CRC is kept without the final complement, so it is inverted for the comparison.
    // On a mismatch the caller gets -1 even if this read produced bytes.
    if (~crc_ != expectedCrc_) {
        failed_ = true;
        return -1;
    }
    ended_ = true;
    return n;
}

int ZipCryptEntry::Read(void* buffer, int count)
{
    if (failed_ || count < 0)
        return -1;
    if (ended_ || count == 0)
        return 0;
    auto* out = static_cast<unsigned char*>(buffer);
    if (method_ == 0) {
        // With 100 bytes left and a count of 64, full reads return 64 and then 36, and the second
        // one also checks the CRC.
        unsigned want = static_cast<unsigned>(std::min<uint32_t>(remaining_, static_cast<uint32_t>(count)));
        if (want == 0)
            return Finish(0);
        int got = source_(out, want);
        if (got <= 0) {
            failed_ = true;
            return -1;
        }
        for (int i = 0; i < got; ++i)
            out[i] = cipher_.Decrypt(out[i]);
        remaining_ -= static_cast<uint32_t>(got);
        crc_ = Crc32Update(crc_, out, static_cast<size_t>(got));
        produced_ += static_cast<uint32_t>(got);
        return remaining_ == 0 ? Finish(got) : got;
    }
    stream_.next_out = out;
    stream_.avail_out = static_cast<uInt>(count);
    while (stream_.avail_out > 0) {
        if (stream_.avail_in == 0 && !Fill()) {
            // The data ended before the deflate stream did.
            failed_ = true;
            return -1;
        }
        int rc = inflate(&stream_, Z_SYNC_FLUSH);
        if (rc == Z_STREAM_END)
            break;
        // Z_BUF_ERROR only means that inflate could make no progress; the loop goes on and fetches
        // more input.
        if (rc != Z_OK && rc != Z_BUF_ERROR) {
            failed_ = true;
            return -1;
        }
    }
    int n = count - static_cast<int>(stream_.avail_out);
    crc_ = Crc32Update(crc_, out, static_cast<size_t>(n));
    produced_ += static_cast<uint32_t>(n);
    // Room left in the buffer means the loop was left at the end of the deflate stream.
    if (stream_.avail_out > 0)
        return Finish(n);
    return n;
}
