// A word the pet learned, stored under the key of its list of word ids, and the news entries that
// the news reply carries.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct LearnedWord {
    static constexpr size_t kMaxWordBytes = 32;
    static constexpr size_t kMaxIds = 8;

    std::string word;  // program code page, at most kMaxWordBytes bytes
    int64_t key = 0;
};

// The set orders words by key as signed numbers and keeps one word per key.
struct LearnedWordByKey {
    bool operator()(const LearnedWord& a, const LearnedWord& b) const { return a.key < b.key; }
};

// The key of an ascending list of word ids: byte 7 - i (7 the most significant) is the low byte of
// id i; bytes without an id are 0. Only the first kMaxIds ids have a place in the key.
int64_t MakeWordKey(const std::vector<int32_t>& sortedIds);

// The first maxBytes bytes of a code-page text, one byte fewer when the cut would split a
// double-byte character (a lead byte 0x81-0xFE takes the byte after it).
std::string CutCodePageText(const std::string& text, size_t maxBytes);

struct NewsItem {
    int32_t newsId = 0;
    std::string newsName;  // the texts are the reply's UTF-8 fields, unchanged
    std::string newsTime;
    std::string newsText;
};

// The receiver of the news reply: status 0 when the list was read, 1 when the reply was unusable
// (then the time text and the list are empty). The return value is not used.
using NewsCallback = int (*)(void* receiver, int status, const std::string& time, const std::vector<NewsItem>& items);
