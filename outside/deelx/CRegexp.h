// The regular-expression kit: patterns and texts are the program's narrow text (GBK), texts also UTF-8. Both are
// seen as UTF-8 and matched in UTF mode, so double-byte characters are whole characters; every
// match runs under a limit, so no pattern can run away on a hostile text.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

enum REGEX_FLAGS {
    NO_FLAG = 0,
    IGNORECASE = 1,
};

class MatchResult {
public:
    MatchResult() = default;
    MatchResult(int start, int end) : matched_(true), start_(start), end_(end) {}

    bool IsMatched() const { return matched_; }
    // The matcher gave up (match limit, memory): counts as no match.
    bool IsAborted() const { return aborted_; }
    // Byte offsets into the text; -1 when not matched.
    int GetStart() const { return start_; }
    int GetEnd() const { return end_; }

    static MatchResult Aborted()
    {
        MatchResult r;
        r.aborted_ = true;
        return r;
    }

private:
    bool matched_ = false;
    bool aborted_ = false;
    int start_ = -1;
    int end_ = -1;
};

class CRegexp {
public:
    // Steps one match may take, and the memory its backtracking may use.
    static constexpr unsigned kMatchLimit = 1000000;
    static constexpr unsigned kHeapLimitKb = 32 * 1024;

    CRegexp();
    explicit CRegexp(const std::string& pattern, int flags = NO_FLAG);
    ~CRegexp();
    CRegexp(const CRegexp&) = delete;
    CRegexp& operator=(const CRegexp&) = delete;

    // False (and nothing compiled) when the pattern is not valid.
    bool Compile(const std::string& pattern, int flags = NO_FLAG);
    bool IsCompiled() const;

    // Whether the whole text matches.
    MatchResult MatchExact(const std::string& text) const;
    // Every non-overlapping match, from the start of the text, replaced by `replacement` (taken
    // as it stands). Without a compiled pattern the text comes back unchanged. When the matcher
    // gives up part way, the rest of the text stays as it is and `complete` (when given) is false.
    std::string Replace(const std::string& text, const std::string& replacement, bool* complete = nullptr) const;
    // The same for a text in UTF-8 (the replacement too), so characters GBK cannot hold pass
    // through untouched. A text that is no valid UTF-8 comes back unchanged, not complete.
    std::string ReplaceUtf8(const std::string& utf8, const std::string& replacement, bool* complete = nullptr) const;

private:
    // Every non-overlapping match of a UTF-8 text as byte offsets; `complete` false when the
    // matcher gave up part way.
    std::vector<std::pair<size_t, size_t>> FindAll(const std::string& utf8, bool& complete) const;

    struct Impl;
    std::unique_ptr<Impl> impl_;
};
