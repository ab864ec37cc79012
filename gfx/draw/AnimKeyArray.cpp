/*
 * Turns a playback time into a blend of stored keys, and moves key arrays to and from an archive.
 * Evaluate passes the time through WrapKeyTime, looks up the two keys around the result and
 * interpolates. Each SerializeKeys overload both writes and reads, as the archive decides, so its
 * two halves must keep the same field order.
 */
#include "gfx/draw/AnimKeyArray.h"

#include <string>

#include "foundation/sys/Archive.h"
#include "gfx/draw/DrawSerial.h"

bool WrapKeyTime(float t, float start, float end, bool loop, float& out)
{
    // Written as a negation so that an end that is not a number is refused too.
    if (!(end > 0.0f))
        return false;
    if (loop) {
        // The quotient as a float, the rest in double precision.
        const float quotient = t / end;
        // The period is end, not end - start: with keys from 1 to 3 s, 3.5 becomes 0.5 and is then
        // held at 1. Floor also lifts negative times: -0.5 over 2 s gives 1.5.
        t = static_cast<float>(static_cast<double>(t) - static_cast<double>(std::floor(quotient)) * end);
    }
    if (start > t)
        t = start;
    else if (t >= end)
        t = end - 0.001f;
    out = t;
    return true;
}

bool VectorKeyArray::Evaluate(float t, bool loop, _vector3& out) const
{
    if (keys_.size() < 2)
        return false;
    float keyTime;
    if (!WrapKeyTime(t, keys_.front().time, keys_.back().time, loop, keyTime))
        return false;
    const size_t i = FirstKeyAfter(keyTime);
    if (i == 0 || i == keys_.size())
        return false;
    const VectorKey& k0 = keys_[i - 1];
    const VectorKey& k1 = keys_[i];
    // Keys at 1 and 3 s with keyTime 1.5 give f = 0.25. The lookup already ensures k0.time <=
    // keyTime < k1.time, unless k0.time is not a number; then k1's value is taken.
    const float f = k0.time < k1.time ? (keyTime - k0.time) / (k1.time - k0.time) : 1.0f;
    out.x = k0.value.x + f * (k1.value.x - k0.value.x);
    out.y = k0.value.y + f * (k1.value.y - k0.value.y);
    out.z = k0.value.z + f * (k1.value.z - k0.value.z);
    return true;
}

bool SerializeKeys(Archive& archive, StringKeyArray& keys)
{
    if (!archive.IsReading()) {
        bool ok = WriteU32(archive, static_cast<uint32_t>(keys.GetCount()));
        for (const StringKey& key : keys.GetKeys()) {
            ok = ok && DrawSerial::WriteFloat(archive, key.time);
            if (ok)
                WriteString(archive, std::string(key.value.data(), key.value.size()));
        }
        return ok;
    }
    keys.Clear();
    uint32_t count = 0;
    if (!ReadU32(archive, count))
        return false;
    // Every key takes bytes of the stream, so a corrupt count ends with the stream.
    for (uint32_t i = 0; i < count; ++i) {
        StringKey key{};
        std::string name;
        if (!DrawSerial::ReadFloat(archive, key.time) || !ReadString(archive, name)) {
            keys.Clear();
            return false;
        }
        // Copied by pointer and length because ic_string is another string type; zero bytes inside
        // the name survive.
        key.value.assign(name.data(), name.size());
        keys.Append(key);
    }
    return true;
}

bool SerializeKeys(Archive& archive, VectorKeyArray& keys)
{
    if (!archive.IsReading()) {
        bool ok = WriteU32(archive, static_cast<uint32_t>(keys.GetCount()));
        for (const VectorKey& key : keys.GetKeys()) {
            const float values[4] = {key.time, key.value.x, key.value.y, key.value.z};
            ok = ok && DrawSerial::WriteFloats(archive, values, 4);
        }
        return ok;
    }
    keys.Clear();
    uint32_t count = 0;
    if (!ReadU32(archive, count))
        return false;
    for (uint32_t i = 0; i < count; ++i) {
        float values[4];
        // Time and vector are read as one group, so a key cut short is never appended.
        if (!DrawSerial::ReadFloats(archive, values, 4)) {
            keys.Clear();
            return false;
        }
        keys.Append(VectorKey{values[0], {values[1], values[2], values[3]}});
    }
    return true;
}
