// Keyed values over time for the animators: a key is a time in seconds and a value; an array
// keeps its keys sorted by time when they are added one by one, and in their stored order when
// they are read back. Also the time arithmetic every keyed animator shares.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

#include "common/packet/ic_char_traits.h"
#include "gfx/draw/Transform.h"

class Archive;

template <class T>
struct AnimKey {
    float time;
    T value;
};

// Earlier keys first; a time that is not a number sorts after every other, so the order stays
// well defined whatever the times are.
inline bool KeyTimeBefore(float a, float b)
{
    return !std::isnan(a) && (std::isnan(b) || a < b);
}

template <class Key>
class AnimKeyArray {
public:
    virtual ~AnimKeyArray() = default;

    // Appends the key, then sorts the array by time.
    void Add(const Key& key)
    {
        keys_.push_back(key);
        std::stable_sort(keys_.begin(), keys_.end(),
                         [](const Key& a, const Key& b) { return KeyTimeBefore(a.time, b.time); });
    }
    // Appends the key where it is (reading a stored array).
    void Append(const Key& key) { keys_.push_back(key); }
    void Clear() { keys_.clear(); }

    size_t GetCount() const { return keys_.size(); }
    bool IsEmpty() const { return keys_.empty(); }
    const Key& operator[](size_t index) const { return keys_[index]; }
    const std::vector<Key>& GetKeys() const { return keys_; }

    // The index of the first key later than t; the key count when there is none.
    size_t FirstKeyAfter(float t) const
    {
        size_t i = 0;
        while (i < keys_.size() && !(keys_[i].time > t))
            ++i;
        return i;
    }

protected:
    std::vector<Key> keys_;
};

using StringKey = AnimKey<ic_string>;
using StringKeyArray = AnimKeyArray<StringKey>;
using VectorKey = AnimKey<_vector3>;

class VectorKeyArray : public AnimKeyArray<VectorKey> {
public:
    // The value at t between the two keys around it (at least two keys are needed): true and the
    // value, or false.
    bool Evaluate(float t, bool loop, _vector3& out) const;
};

// The key time for t in a range [start, end]: false when end is 0 or less; with loop, t wraps into
// the range's length; then t is clamped to start from below and to just before end from above.
bool WrapKeyTime(float t, float start, float end, bool loop, float& out);

// Writes a key array, or reads it when the archive reads: u32 key count, then per key the float
// time and the value (a string as u32 length and bytes; a vector as three floats). Reading empties
// the array first and keeps the stored order; false when the stored form ends early, and the array
// is then empty.
bool SerializeKeys(Archive& archive, StringKeyArray& keys);
bool SerializeKeys(Archive& archive, VectorKeyArray& keys);
