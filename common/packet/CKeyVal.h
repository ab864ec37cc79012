// An ordered map from keys to typed values that never frees a value while it lives: values are
// recycled through a pool, so a record that is cleared and filled again (every Parse starts with a
// clear) reuses its value objects and their payload arrays. The pool is a deque, so a fresh record
// gets its values in blocks rather than one allocation each.
//
// The key type decides the stream form through KeyCodec<Key>: integer keys are written as four
// big-endian bytes, case-insensitive text keys as their bytes and a NUL.
#pragma once

#include "common/packet/CKeyPair.h"
#include "common/packet/ic_char_traits.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <deque>
#include <map>
#include <memory>
#include <new>
#include <string>
#include <vector>

namespace Packet {

template <typename Key>
struct KeyCodec;

// The map nodes of one record: taken from blocks of its own and given back to a free list, so
// filling a record allocates once per block instead of once per entry. Like the values, the
// nodes are freed only with the record.
class NodeArena {
public:
    NodeArena() = default;
    NodeArena(const NodeArena&) = delete;
    NodeArena& operator=(const NodeArena&) = delete;
    ~NodeArena()
    {
        for (void* b : blocks_)
            ::operator delete(b);
    }

    void* Take(size_t bytes)
    {
        if (nodeSize_ == 0)
            nodeSize_ = bytes < sizeof(FreeNode) ? sizeof(FreeNode) : bytes;
        if (bytes > nodeSize_)
            return ::operator new(bytes);
        if (free_ != nullptr) {
            FreeNode* n = free_;
            free_ = n->next;
            return n;
        }
        if (left_ == 0) {
            size_t count = blocks_.empty() ? 8 : (blockCount_ < 512 ? blockCount_ * 2 : 512);
            blocks_.reserve(blocks_.size() + 1);
            next_ = static_cast<unsigned char*>(::operator new(count* Stride()));
            blocks_.push_back(next_);
            blockCount_ = count;
            left_ = count;
        }
        void* p = next_;
        next_ += Stride();
        --left_;
        return p;
    }
    void Give(void* p, size_t bytes) noexcept
    {
        if (bytes > nodeSize_) {
            ::operator delete(p);
            return;
        }
        free_ = new (p) FreeNode{free_};
    }

private:
    struct FreeNode {
        FreeNode* next;
    };
    size_t Stride() const
    {
        constexpr size_t a = alignof(std::max_align_t);
        return (nodeSize_ + a - 1) / a * a;
    }

    size_t nodeSize_ = 0;
    FreeNode* free_ = nullptr;
    unsigned char* next_ = nullptr;
    size_t left_ = 0;
    size_t blockCount_ = 0;
    std::vector<void*> blocks_;
};

template <typename T>
struct NodeAllocator {
    using value_type = T;
    explicit NodeAllocator(NodeArena* a) noexcept : arena(a) {}
    template <typename U>
    NodeAllocator(const NodeAllocator<U>& other) noexcept : arena(other.arena)
    {
    }
    T* allocate(size_t n) { return static_cast<T*>(arena->Take(n * sizeof(T))); }
    void deallocate(T* p, size_t n) noexcept { arena->Give(p, n * sizeof(T)); }
    template <typename U>
    bool operator==(const NodeAllocator<U>& other) const noexcept
    {
        return arena == other.arena;
    }
    template <typename U>
    bool operator!=(const NodeAllocator<U>& other) const noexcept
    {
        return arena != other.arena;
    }

    NodeArena* arena;
};

// Integer keys: 32-bit two's complement, big-endian, ascending signed order.
template <>
struct KeyCodec<int> {
    using Compare = std::less<int>;
    static void Write(std::vector<uint8_t>& out, int key)
    {
        uint32_t k = static_cast<uint32_t>(key);
        out.push_back(uint8_t(k >> 24));
        out.push_back(uint8_t(k >> 16));
        out.push_back(uint8_t(k >> 8));
        out.push_back(uint8_t(k));
    }
    // Reads a key when an entry can follow (more than 4 bytes remain); false ends the stream and
    // the remainder is ignored.
    static bool Read(const uint8_t* p, size_t remaining, int& key, size_t& used)
    {
        if (remaining <= 4)
            return false;
        key =
            static_cast<int>((uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | uint32_t(p[3]));
        used = 4;
        return true;
    }
};

// Text keys that compare without case: the key's bytes and one NUL, in upper-cased byte order (a
// key that is a prefix of another first). An entry keeps the letter case of its first insertion.
template <>
struct KeyCodec<ic_string> {
    using Compare = std::less<ic_string>;
    static void Write(std::vector<uint8_t>& out, const ic_string& key)
    {
        out.insert(out.end(), key.begin(), key.end());
        out.push_back(0);
    }
    // Reads a key when a NUL follows it; bytes without a NUL end the stream and are ignored.
    static bool Read(const uint8_t* p, size_t remaining, ic_string& key, size_t& used)
    {
        if (remaining == 0)
            return false;
        const void* nul = std::memchr(p, 0, remaining);
        if (!nul)
            return false;
        size_t length = static_cast<const uint8_t*>(nul) - p;
        key.assign(reinterpret_cast<const char*>(p), length);
        used = length + 1;
        return true;
    }
    static const char* Text(const ic_string& key) { return key.c_str(); }
};

template <typename Key>
class CKeyVal {
public:
    using Codec = KeyCodec<Key>;
    using Map = std::map<Key, CKeyPair*, typename Codec::Compare, NodeAllocator<std::pair<const Key, CKeyPair*>>>;
    using const_iterator = typename Map::const_iterator;

    CKeyVal() = default;
    CKeyVal(const CKeyVal& other)
    {
        std::vector<uint8_t> bytes;
        other.Serialize(bytes);
        Parse(bytes.data(), bytes.size());
    }
    CKeyVal& operator=(const CKeyVal& other)
    {
        if (this != &other) {
            std::vector<uint8_t> bytes;
            other.Serialize(bytes);
            Parse(bytes.data(), bytes.size());
        }
        return *this;
    }
    ~CKeyVal() = default;

    void SetUChar(const Key& key, unsigned char v)
    {
        Set(
            key, [&](CKeyPair& p) { p.SetUChar(v); }, [&] { return CKeyPair(v); });
    }
    void SetInt(const Key& key, int32_t v)
    {
        Set(
            key, [&](CKeyPair& p) { p.SetInt(v); }, [&] { return CKeyPair(v); });
    }
    void SetUInt(const Key& key, uint32_t v)
    {
        Set(
            key, [&](CKeyPair& p) { p.SetUInt(v); }, [&] { return CKeyPair(v); });
    }
    void SetLong(const Key& key, int32_t v)
    {
        Set(
            key, [&](CKeyPair& p) { p.SetLong(v); }, [&] { return CKeyPair::FromLong(v); });
    }
    void SetULong(const Key& key, uint32_t v)
    {
        Set(
            key, [&](CKeyPair& p) { p.SetULong(v); }, [&] { return CKeyPair::FromULong(v); });
    }
    void SetFloat(const Key& key, float v)
    {
        Set(
            key, [&](CKeyPair& p) { p.SetFloat(v); }, [&] { return CKeyPair(v); });
    }
    // Throws kError for a text of kMaxPayload characters or more; then nothing changes.
    void SetString(const Key& key, const std::string& text)
    {
        if (text.size() + 1 > kMaxPayload)
            throw kError;
        Set(
            key, [&](CKeyPair& p) { p.SetString(text); }, [&] { return CKeyPair(text); });
    }

    bool GetUChar(const Key& key, unsigned char& out) const
    {
        auto* v = Find(key);
        return v && v->GetUChar(out);
    }
    bool GetInt(const Key& key, int32_t& out) const
    {
        auto* v = Find(key);
        return v && v->GetInt(out);
    }
    bool GetUInt(const Key& key, uint32_t& out) const
    {
        auto* v = Find(key);
        return v && v->GetUInt(out);
    }
    bool GetLong(const Key& key, int32_t& out) const
    {
        auto* v = Find(key);
        return v && v->GetLong(out);
    }
    bool GetFloat(const Key& key, float& out) const
    {
        auto* v = Find(key);
        return v && v->GetFloat(out);
    }
    bool GetString(const Key& key, std::string& out) const
    {
        auto* v = Find(key);
        return v && v->GetString(out);
    }

    // The stored value for reading, or null.
    const CKeyPair* Find(const Key& key) const
    {
        auto it = entries_.find(key);
        return it == entries_.end() ? nullptr : it->second;
    }

    const_iterator begin() const { return entries_.begin(); }
    const_iterator end() const { return entries_.end(); }
    size_t size() const { return entries_.size(); }
    bool empty() const { return entries_.empty(); }
    size_t PoolSize() const { return pool_.size(); }
    size_t PoolInUse() const
    {
        size_t n = 0;
        for (const auto& s : pool_)
            n += s.inUse ? 1 : 0;
        return n;
    }

    void Clear()
    {
        entries_.clear();
        for (auto& s : pool_)
            s.inUse = false;
        cursor_ = 0;
    }

    void Serialize(std::vector<uint8_t>& out) const
    {
        for (const auto& e : entries_) {
            Codec::Write(out, e.first);
            e.second->Serialize(out);
        }
    }

    // An empty array keeps the content as it is; otherwise as Parse(pointer, length).
    void Parse(const std::vector<uint8_t>& bytes)
    {
        if (!bytes.empty())
            Parse(bytes.data(), bytes.size());
    }

    // Replaces the content by the entries of a stream. A value that fails to parse throws kError;
    // the entries before it stay.
    void Parse(const uint8_t* buffer, size_t length)
    {
        Clear();
        bool reuse = true;
        bool appended = false;
        size_t pos = 0;
        Key key{};
        size_t used = 0;
        while (Codec::Read(buffer + pos, length - pos, key, used)) {
            const uint8_t* value = buffer + pos + used;
            size_t remaining = length - pos - used;
            CKeyPair* v;
            if (reuse && cursor_ < pool_.size()) {
                Slot& s = pool_[cursor_];
                s.value.Parse(value, remaining);
                s.inUse = true;
                ++cursor_;
                v = &s.value;
            } else {
                reuse = false;
                v = &pool_.emplace_back(value, remaining).value;
                appended = true;
            }
            // Streams come in key order, so the end is the place to try first; a repeated key
            // keeps its first value.
            entries_.emplace_hint(entries_.end(), std::move(key), v);
            // What the value took, which a text of length 0 parsed into its written form
            // is one byte short of.
            pos += used + CKeyPair::EncodedLength(value, remaining);
        }
        if (appended)
            cursor_ = pool_.size();
    }

    // Drops the entry and frees its value; the cursor moves back to that slot so that the next
    // setter reuses it first.
    void Remove(const Key& key)
    {
        auto it = entries_.find(key);
        if (it == entries_.end())
            return;
        for (size_t i = 0; i < pool_.size(); ++i) {
            if (&pool_[i].value == it->second) {
                pool_[i].inUse = false;
                cursor_ = i;
                break;
            }
        }
        entries_.erase(it);
    }

    // Debug listing, one "<prefix><key> : <value>" line per entry, for the log. Byte blocks give no
    // value and no line end.
    std::string Dump(const char* prefix) const
    {
        if (!prefix)
            prefix = "";
        std::string out;
        char number[400];
        for (const auto& e : entries_) {
            out += prefix;
            out += Codec::Text(e.first);
            out += " : ";
            const CKeyPair& v = *e.second;
            switch (v.type) {
            case kTagInt8:
            case kTagUInt8:
            case kTagInt16:
            case kTagUInt16:
            case kTagLong:
            case kTagULong:
            case kTagInt:
            case kTagUInt: {
                uint32_t n = 0;
                for (uint8_t b : v.payload)
                    n = (n << 8) | b;
                std::snprintf(number, sizeof number, "%i\n", static_cast<int>(static_cast<int32_t>(n)));
                out += number;
                break;
            }
            case kTagFloat:
            case kTagDouble: {
                double d = 0;
                v.GetDouble(d);
                std::snprintf(number, sizeof number, "%f\n", d);
                out += number;
                break;
            }
            case kTagString: {
                std::string text;
                v.GetString(text);
                out += text;
                out += '\n';
                break;
            }
            default: break;
            }
        }
        return out;
    }

protected:
    struct Slot {
        template <typename... Args>
        explicit Slot(Args&&... args) : value(std::forward<Args>(args)...)
        {
        }
        bool inUse = true;
        CKeyPair value;
    };

    template <typename Assign, typename Make>
    void Set(const Key& key, Assign assign, Make make)
    {
        auto it = entries_.find(key);
        if (it != entries_.end()) {
            assign(*it->second);
            return;
        }
        while (cursor_ < pool_.size() && pool_[cursor_].inUse)
            ++cursor_;
        CKeyPair* v;
        if (cursor_ < pool_.size()) {
            Slot& s = pool_[cursor_];
            assign(s.value);
            s.inUse = true;
            v = &s.value;
        } else {
            v = &pool_.emplace_back(make()).value;
            cursor_ = pool_.size();
        }
        entries_.emplace(key, v);
    }

    NodeArena arena_;  // before the map, which gives its nodes back to it when destroyed
    Map entries_{typename Codec::Compare(), typename Map::allocator_type(&arena_)};
    std::deque<Slot> pool_;
    size_t cursor_ = 0;
};

}  // namespace Packet
