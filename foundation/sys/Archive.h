// The program's byte stream: memory, files, zip entries, gzip files and a CRC pseudo-stream share
// this interface, so records (script values, scenes, user files) persist through any of them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class Archive {
public:
    Archive() = default;
    Archive(const Archive&) = delete;
    Archive& operator=(const Archive&) = delete;

    virtual int Tell() { return 0; }
    virtual void Seek(int offset, int origin);
    virtual bool Close() = 0;
    virtual bool Open(const char* name, bool read, int append) = 0;
    // True only when all `count` bytes were read (a short read is a failure for every kind).
    virtual bool Read(void* buffer, int count) = 0;
    virtual bool Write(const void* buffer, int count) = 0;
    virtual int Size() = 0;
    virtual ~Archive() = default;

    bool IsReading() const { return read; }

protected:
    // The common start of Open for the kinds backed by a file: closes what is open, takes the
    // mode, and gives the C library's name of the file, or an empty text when there is none.
    std::string BeginOpen(const char* name, bool readMode);

    bool read = true;
};

// A 32-bit little-endian number; the read is false when the stream ends first.
bool WriteU32(Archive& stream, uint32_t value);
bool ReadU32(Archive& stream, uint32_t& value);

// A text as a 32-bit little-endian length and its bytes, no terminator.
void WriteString(Archive& stream, const std::string& text);
// False when the length or the text bytes cannot be read in full; the text is then unchanged.
// The text is cut at its first NUL byte. A stored length is never allocated ahead of the bytes
// actually read, so a corrupt length cannot exhaust memory.
bool ReadString(Archive& stream, std::string& text);

// Reads exactly `length` bytes into `out` in bounded pieces, so a corrupt length never allocates
// more than the stream really delivers; false when the stream ends first.
bool ReadBytes(Archive& stream, uint32_t length, std::vector<uint8_t>& out);
