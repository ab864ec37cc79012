// The library's hashed keyword tables: names to integers, compared without ASCII case. They carry
// the tag, attribute and entity vocabulary of the tokenizer, the style property and window style
// names, the colour names and the other small keyword sets of the library.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "vantro/text/HtmlText.h"

// A static keyword record; the name outlives every table that holds it.
struct HtmlKeyword {
    const char* keyword;
    uint32_t length;
    uint32_t value;
};

// Builds a record from a string literal.
#define HTML_KEYWORD(text, value)                            \
    HtmlKeyword                                              \
    {                                                        \
        text, sizeof(text) - 1, static_cast<uint32_t>(value) \
    }

class HtmlKeywordTable {
public:
    struct Node {
        uint32_t value;
        // A view of a static name: not copied.
        const char* keyword;
        uint32_t length;
        std::unique_ptr<Node> next;
    };

    explicit HtmlKeywordTable(uint32_t bucketCount);
    ~HtmlKeywordTable();
    HtmlKeywordTable(const HtmlKeywordTable&) = delete;
    HtmlKeywordTable& operator=(const HtmlKeywordTable&) = delete;

    // Overwrites the value of a node with the same name (in any case); otherwise adds a node at
    // the head of the name's bucket.
    void Insert(const char* keyword, uint32_t length, uint32_t value);
    void Insert(const HtmlKeyword& record) { Insert(record.keyword, record.length, record.value); }
    // The first node of the bucket's chain whose name has the same length and equal bytes
    // ignoring case; none when the bucket has no such node.
    const Node* Find(uint32_t bucket, const char* name, uint32_t length) const;
    // Hashes the name and finds it: true with its value, or false.
    bool Lookup(std::string_view name, uint32_t* value) const;
    // Deletes every node; the buckets stay.
    void Clear();

    uint32_t Count() const { return count_; }
    uint32_t BucketCount() const { return static_cast<uint32_t>(buckets_.size()); }
    bool IsEmpty() const { return count_ == 0; }

private:
    std::vector<std::unique_ptr<Node>> buckets_;
    uint32_t count_ = 0;
};
