/*
 * Puts a null-tolerant, typed front on the text-key record for scripts: getters fall back to the
 * caller's default, and setters ignore a null name. Serialize picks Save or Load by the archive's
 * mode, and Load reads the fields in the order Save writes them.
 */
#include "foundation/script/ScriptVal.h"

#include <cstdint>
#include <vector>

#include "foundation/sys/Archive.h"
#include "foundation/core/LittleEndian.h"
#include "foundation/sys/SysChecksum.h"

int ScriptVal::GetInt(const char* name, int defaultValue)
{
    int32_t value = 0;
    return name && CKeyVal::GetInt(ic_string(name), value) ? value : defaultValue;
}

float ScriptVal::GetFloat(const char* name, float defaultValue)
{
    float value = 0;
    return name && CKeyVal::GetFloat(ic_string(name), value) ? value : defaultValue;
}

const char* ScriptVal::GetString(const char* name, const char* defaultValue)
{
    // The default is copied into lastText_ too, so the returned pointer never depends on the
    // caller's string; a null default gives empty text.
    if (!name || !CKeyVal::GetString(ic_string(name), lastText_))
        lastText_ = defaultValue ? defaultValue : "";
    return lastText_.c_str();
}

void ScriptVal::SetInt(const char* name, int value)
{
    if (name)
        CKeyVal::SetInt(ic_string(name), value);
}

void ScriptVal::SetFloat(const char* name, float value)
{
    if (name)
        CKeyVal::SetFloat(ic_string(name), value);
}

void ScriptVal::SetString(const char* name, const char* text)
{
    if (!name)
        return;
    try {
        CKeyVal::SetString(ic_string(name), text ? text : "");
    } catch (...) {
        // A text too long for a record is not stored.
    }
}

void ScriptVal::Serialize(Archive& archive)
{
    try {
        if (archive.IsReading())
            Load(archive);
        else
            Save(archive);
    } catch (...) {
        Clear();
    }
}

// With 5 bytes of entries the frame holds 5, the CRC of those four length bytes, and 5 again, so
// 17 bytes are written.
void ScriptVal::Save(Archive& archive)
{
    std::vector<uint8_t> bytes;
    CKeyVal::Serialize(bytes);
    unsigned char frame[12];
    PutLe32(frame, static_cast<uint32_t>(bytes.size()));
    PutLe32(frame + 4, Crc32(frame, 4));
    PutLe32(frame + 8, static_cast<uint32_t>(bytes.size()));
    archive.Write(frame, 12);
    if (!bytes.empty())
        archive.Write(bytes.data(), static_cast<int>(bytes.size()));
}

void ScriptVal::Load(Archive& archive)
{
    unsigned char length[4];
    unsigned char crc[4];
    if (!archive.Read(length, 4) || !archive.Read(crc, 4) || GetLe32(crc) != Crc32(length, 4))
        return;
    unsigned char second[4];
    if (!archive.Read(second, 4))
        return;
    uint32_t size = GetLe32(second);
    std::vector<uint8_t> bytes;
    // The entries are read completely before Parse runs, so a short read returns while the record
    // is still untouched.
    if (size == 0 || !ReadBytes(archive, size, bytes))
        return;
    Parse(bytes.data(), bytes.size());
}
