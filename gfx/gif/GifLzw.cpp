/*
 * Turns pixel indexes into GIF LZW codes and back. LzwEncode looks up growing pixel strings in a
 * hash table and hands the code of each finished string to BitPacker, which joins codes of
 * changing width into bytes and length-prefixed sub-blocks. LzwDecode rebuilds the same string
 * table from the codes alone, one entry behind the encoder. Both sides have to widen their codes
 * after the same code, or everything after that point would be misread.
 */
#include "gfx/gif/GifLzw.h"

#include <algorithm>

namespace {

constexpr int32_t kHashSize = 5003;
constexpr int32_t kMaxCodes = 4096;

// Codes go in lowest bit first. At most 7 bits wait between calls, so a 12-bit code brings accum_
// to 19 bits at most. Finish must come last, since it alone writes the partial byte and the
// partial sub-block.
class BitPacker {
public:
    BitPacker(std::vector<uint8_t>& out, size_t blockSize) : out_(out), blockSize_(blockSize) {}

    void Put(int32_t code, int32_t width)
    {
        accum_ |= static_cast<uint32_t>(code) << bits_;
        bits_ += width;
        while (bits_ >= 8) {
            Byte(static_cast<uint8_t>(accum_ & 0xFF));
            accum_ >>= 8;
            bits_ -= 8;
        }
    }
    void Finish()
    {
        if (bits_ > 0)
            Byte(static_cast<uint8_t>(accum_ & 0xFF));
        accum_ = 0;
        bits_ = 0;
        Flush();
    }

private:
    void Byte(uint8_t b)
    {
        block_[count_++] = b;
        if (count_ >= blockSize_)
            Flush();
    }
    void Flush()
    {
        if (count_ == 0)
            return;
        out_.push_back(static_cast<uint8_t>(count_));
        out_.insert(out_.end(), block_, block_ + count_);
        count_ = 0;
    }

    std::vector<uint8_t>& out_;
    size_t blockSize_;
    uint8_t block_[256] = {};
    size_t count_ = 0;
    uint32_t accum_ = 0;
    int32_t bits_ = 0;
};

}  // namespace

void LzwEncode(const uint8_t* pixels, size_t count, int32_t minCodeSize, size_t blockSize, std::vector<uint8_t>& out)
{
    minCodeSize = std::clamp(minCodeSize, 2, 8);
    blockSize = std::clamp<size_t>(blockSize, 1, 255);
    const int32_t clearCode = 1 << minCodeSize;
    const int32_t endCode = clearCode + 1;
    const int32_t initWidth = minCodeSize + 1;
    auto value = [&](size_t i) { return pixels[i] < clearCode ? static_cast<int32_t>(pixels[i]) : 0; };

    std::vector<int32_t> hashKeys(kHashSize, -1);
    std::vector<int32_t> hashCodes(kHashSize, 0);
    BitPacker packer(out, blockSize);
    int32_t width = initWidth;
    int32_t maxCode = (1 << width) - 1;
    int32_t freeCode = clearCode + 2;
    bool clearPending = false;

    // The width grows after a code is written. With minCodeSize 8, codes are 9 bits wide until
    // freeCode is 512; the code written then still has 9 bits and the next one 10.
    auto output = [&](int32_t code) {
        packer.Put(code, width);
        if (clearPending) {
            width = initWidth;
            maxCode = (1 << width) - 1;
            clearPending = false;
        } else if (freeCode > maxCode && width < 12) {
            ++width;
            maxCode = width == 12 ? kMaxCodes : (1 << width) - 1;
        }
    };

    clearPending = true;
    output(clearCode);
    if (count == 0) {
        output(endCode);
        packer.Finish();
        return;
    }
    int32_t prefix = value(0);
    for (size_t n = 1; n < count; ++n) {
        const int32_t c = value(n);
        const int32_t key = (c << 12) + prefix;
        // Both terms of the XOR stay below 4096, so the first slot is always inside the table.
        int32_t i = (c << 4) ^ prefix;
        bool found = false;
        if (hashKeys[i] == key) {
            found = true;
        } else if (hashKeys[i] >= 0) {
            // 5003 is prime, so any step reaches every slot, and with at most 4090 entries one is
            // free. From slot 100 the step is 4903, which wraps to slots 200, 300 and so on.
            const int32_t step = i == 0 ? 1 : kHashSize - i;
            for (;;) {
                i -= step;
                if (i < 0)
                    i += kHashSize;
                if (hashKeys[i] == key) {
                    found = true;
                    break;
                }
                if (hashKeys[i] < 0)
                    break;
            }
        }
        if (found) {
            prefix = hashCodes[i];
            continue;
        }
        output(prefix);
        prefix = c;
        if (freeCode < kMaxCodes) {
            hashCodes[i] = freeCode++;
            hashKeys[i] = key;
        } else {
            std::fill(hashKeys.begin(), hashKeys.end(), -1);
            freeCode = clearCode + 2;
            // The clear code itself still goes out at the old width; output resets it afterwards.
            // prefix keeps the current pixel, which starts the first string of the new table.
            clearPending = true;
            output(clearCode);
        }
    }
    output(prefix);
    output(endCode);
    packer.Finish();
}

void LzwDecode(const uint8_t* data, size_t size, int32_t minCodeSize, std::vector<uint8_t>& out)
{
    minCodeSize = std::clamp(minCodeSize, 2, 11);
    const int32_t clearCode = 1 << minCodeSize;
    const int32_t endCode = clearCode + 1;
    std::vector<uint16_t> prefix(kMaxCodes, 0);
    std::vector<uint8_t> suffix(kMaxCodes, 0);
    std::vector<uint8_t> stack;
    stack.reserve(kMaxCodes + 1);
    for (int32_t i = 0; i < clearCode && i < kMaxCodes; ++i)
        suffix[i] = static_cast<uint8_t>(i);

    int32_t width = minCodeSize + 1;
    int32_t nextCode = clearCode + 2;
    int32_t oldCode = -1;
    uint8_t firstByte = 0;
    size_t written = 0;
    uint32_t accum = 0;
    int32_t bits = 0;
    size_t pos = 0;
    size_t blockLeft = 0;

    for (;;) {
        while (bits < width) {
            if (blockLeft == 0) {
                if (pos >= size)
                    return;
                blockLeft = data[pos++];
                if (blockLeft == 0)
                    return;
            }
            if (pos >= size)
                return;
            accum |= static_cast<uint32_t>(data[pos++]) << bits;
            bits += 8;
            --blockLeft;
        }
        int32_t code = static_cast<int32_t>(accum & ((1u << width) - 1));
        accum >>= width;
        bits -= width;

        if (code == clearCode) {
            width = minCodeSize + 1;
            nextCode = clearCode + 2;
            oldCode = -1;
            continue;
        }
        if (code == endCode)
            return;
        if (code > nextCode || (code == nextCode && oldCode < 0))
            code = 0;
        stack.clear();
        int32_t walk = code;
        // The code names the entry about to be made: the previous string plus its own first pixel.
        // Pixels 1 1 1 with minCodeSize 2 arrive as 4, 1, 6, 5, and 6 is read while nextCode is
        // still 6.
        if (code == nextCode) {
            stack.push_back(firstByte);
            walk = oldCode;
        }
        while (walk >= clearCode && stack.size() < static_cast<size_t>(kMaxCodes)) {
            stack.push_back(suffix[walk]);
            walk = prefix[walk];
        }
        stack.push_back(suffix[walk < clearCode ? walk : 0]);
        // The walk goes from the last pixel to the first, so the top of the stack is the string's
        // first pixel.
        firstByte = stack.back();
        for (auto it = stack.rbegin(); it != stack.rend(); ++it) {
            if (written < out.size())
                out[written] = *it;
            ++written;
        }
        // The first code after a clear has no predecessor and makes no entry.
        if (oldCode >= 0 && nextCode < kMaxCodes) {
            prefix[nextCode] = static_cast<uint16_t>(oldCode);
            suffix[nextCode] = firstByte;
            ++nextCode;
            if (nextCode >= (1 << width) && width < 12)
                ++width;
        }
        oldCode = code;
        if (written >= out.size())
            return;
    }
}
