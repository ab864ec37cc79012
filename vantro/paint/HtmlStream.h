// Byte streams that carry encoded picture data: over memory the stream does not own, over a
// module's resource (Wine build, HtmlResStream.h) and over a file. Every bool result is true on
// success; a failed operation leaves the position where it was.
#pragma once

#include <cstdint>

// The module a resource stream reads from (an HMODULE under Wine); null for other streams.
using HtmlModuleHandle = void*;

class HtmlStream {
public:
    // Copies exactly len bytes and advances, or fails without copying when fewer remain.
    virtual bool Read(void* dst, int len) = 0;
    // Moves by len bytes, backwards when negative; fails when that leaves the data.
    virtual bool Skip(int len) = 0;
    virtual int Tell() = 0;
    virtual bool Rewind() = 0;
    virtual int Size() = 0;
    virtual HtmlModuleHandle Module() { return nullptr; }
    virtual ~HtmlStream() = default;
};

class HtmlMemStream : public HtmlStream {
public:
    HtmlMemStream() = default;
    HtmlMemStream(const void* begin, int size) { Attach(begin, size); }
    // A negative size or null memory gives an empty stream.
    void Attach(const void* begin, int size);

    bool Read(void* dst, int len) override;
    bool Skip(int len) override;
    int Tell() override { return cursor_; }
    // Fails when there is no data.
    bool Rewind() override;
    int Size() override { return size_; }

private:
    const unsigned char* begin_ = nullptr;
    int cursor_ = 0;
    int size_ = 0;
};

// A file opened for reading. Paths are the program's narrow paths (GBK under Wine).
class HtmlFileStream : public HtmlStream {
public:
    HtmlFileStream() = default;
    ~HtmlFileStream() override;
    HtmlFileStream(const HtmlFileStream&) = delete;
    HtmlFileStream& operator=(const HtmlFileStream&) = delete;

    // Fails for a null or empty path, a file that cannot be opened, and one too large for the
    // stream's int offsets.
    bool Open(const char* path);
    bool IsOpen() const { return file_ != nullptr; }

    bool Read(void* dst, int len) override;
    bool Skip(int len) override;
    int Tell() override { return static_cast<int>(position_); }
    bool Rewind() override;
    int Size() override { return static_cast<int>(size_); }

private:
    void Close();

    void* file_ = nullptr;  // the build's own file handle (HtmlFileAccess.h)
    int64_t position_ = 0;
    int64_t size_ = 0;
};
