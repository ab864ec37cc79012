// An owned copy of a file's bytes with a read cursor: what the fuzzy-logic kit reads a model from.
#pragma once

#include <string>
#include <vector>

class CMemFileStream {
public:
    // Copies `length` bytes; null bytes or a length of 0 or less make an empty stream.
    CMemFileStream(const void* bytes, int length);
    virtual ~CMemFileStream() = default;
    CMemFileStream(const CMemFileStream&) = delete;
    CMemFileStream& operator=(const CMemFileStream&) = delete;

    // The line from the cursor to the next "\n" (or the end), without the "\n"; a "\r" before it
    // stays. The buffer is zero-filled first. A line of `capacity` bytes or more does not fit:
    // false, and the cursor stays. At the end of the bytes the line is empty and the result true.
    bool ReadLine(char* buffer, int capacity);
    // Skips blanks, tabs, "\r" and "\n", then reads up to the next of them or the end; at the end
    // the word is empty.
    bool ReadWord(std::string& word);
    bool AtEnd() const { return cursor_ >= bytes_.size(); }
    // Puts the cursor `offset` bytes after the start (kept inside the bytes).
    void Seek(int offset);

    int Length() const { return static_cast<int>(bytes_.size()); }
    int Position() const { return static_cast<int>(cursor_); }

private:
    std::vector<char> bytes_;
    size_t cursor_ = 0;
};
