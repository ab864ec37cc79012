/*
 * Chained hash table from names to integers, where KeywordHash modulo the bucket count picks the
 * chain for both Insert and Lookup. Nodes own their successors but only point at the names. All
 * additions and removals go through Insert and Clear, which keep the count that IsEmpty relies on.
 */
#include "vantro/parse/HtmlKeywordTable.h"

#include "vantro/text/HtmlText.h"

// A count of 0 becomes 1, because the bucket is found by a modulo.
HtmlKeywordTable::HtmlKeywordTable(uint32_t bucketCount) : buckets_(bucketCount ? bucketCount : 1) {}

HtmlKeywordTable::~HtmlKeywordTable()
{
    Clear();
}

const HtmlKeywordTable::Node* HtmlKeywordTable::Find(uint32_t bucket, const char* name, uint32_t length) const
{
    if (bucket >= buckets_.size())
        return nullptr;
    for (const Node* node = buckets_[bucket].get(); node; node = node->next.get()) {
        if (node->length == length && HtmlCompareNoCaseBytes(node->keyword, name, length) == 0)
            return node;
    }
    return nullptr;
}

void HtmlKeywordTable::Insert(const char* keyword, uint32_t length, uint32_t value)
{
    const uint32_t bucket = KeywordHash(keyword, length) % BucketCount();
    if (const Node* found = Find(bucket, keyword, length)) {
        // Find is const for the sake of Lookup; the node itself is not, so the cast is valid.
        const_cast<Node*>(found)->value = value;
        return;
    }
    auto node = std::make_unique<Node>();
    node->value = value;
    node->keyword = keyword;
    node->length = length;
    node->next = std::move(buckets_[bucket]);
    buckets_[bucket] = std::move(node);
    ++count_;
}

bool HtmlKeywordTable::Lookup(std::string_view name, uint32_t* value) const
{
    const uint32_t length = static_cast<uint32_t>(name.size());
    const Node* node = Find(KeywordHash(name.data(), length) % BucketCount(), name.data(), length);
    if (!node)
        return false;
    if (value)
        *value = node->value;
    return true;
}

void HtmlKeywordTable::Clear()
{
    for (auto& head : buckets_) {
        // Unlinked one by one, so a long chain is not freed by deep recursion.
        while (head)
            head = std::move(head->next);
    }
    count_ = 0;
}
