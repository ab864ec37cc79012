/*
 * Compiles a pattern with PCRE2, then matches or replaces in GBK or UTF-8 text. GBK input is first
 * turned into UTF-8 by GbkUtf8Text and matched there, and the offsets found are mapped back so
 * that the output is cut from the original bytes. Both replace methods take their match list from
 * FindAll, and each PCRE2 match goes through Impl::Run, which applies the limits held in the match
 * context. A successful Compile has to come first; until then nothing matches and texts come back
 * unchanged.
 */
#include "outside/deelx/CRegexp.h"

#include "outside/deelx/GbkUtf8Text.h"

#include <utility>
#include <vector>

#include "common/native/begin.h"
// Has to be defined before pcre2.h is included: it makes the generic pcre2_ names stand for the
// 8-bit library, which UTF-8 bytes need.
#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>
#include "common/native/end.h"

namespace {

struct CodeDeleter {
    void operator()(pcre2_code* code) const { pcre2_code_free(code); }
};
struct MatchContextDeleter {
    void operator()(pcre2_match_context* context) const { pcre2_match_context_free(context); }
};
struct MatchDataDeleter {
    void operator()(pcre2_match_data* data) const { pcre2_match_data_free(data); }
};

using MatchDataPtr = std::unique_ptr<pcre2_match_data, MatchDataDeleter>;

}  // namespace

struct CRegexp::Impl {
    std::unique_ptr<pcre2_code, CodeDeleter> code;
    std::unique_ptr<pcre2_match_context, MatchContextDeleter> context;

    Impl() : context(pcre2_match_context_create(nullptr))
    {
        // Creation can fail and leave null. PCRE2 would accept a null context and run with its
        // default limits, so IsCompiled treats a missing context as not compiled.
        if (context) {
            pcre2_set_match_limit(context.get(), kMatchLimit);
            pcre2_set_heap_limit(context.get(), kHeapLimitKb);
        }
    }

    // One pcre2_match from `start` (a UTF-8 offset); its result code.
    int Run(const std::string& utf8, size_t start, uint32_t options, pcre2_match_data* data) const
    {
        return pcre2_match(code.get(), reinterpret_cast<PCRE2_SPTR>(utf8.data()), utf8.size(), start, options, data,
                           context.get());
    }
};

CRegexp::CRegexp() : impl_(new Impl) {}

CRegexp::CRegexp(const std::string& pattern, int flags) : impl_(new Impl)
{
    Compile(pattern, flags);
}

// Defaulted here, where Impl is complete, because unique_ptr needs the full type to delete it.
CRegexp::~CRegexp() = default;

bool CRegexp::Compile(const std::string& pattern, int flags)
{
    // Dropping the old code first means a failed compile leaves no pattern at all, not the
    // previous one.
    impl_->code.reset();
    deelx::GbkUtf8Text utf8(pattern);
    uint32_t options = PCRE2_UTF;
    if (flags & IGNORECASE)
        options |= PCRE2_CASELESS;
    int error = 0;
    PCRE2_SIZE errorOffset = 0;
    impl_->code.reset(pcre2_compile(reinterpret_cast<PCRE2_SPTR>(utf8.Utf8().data()), utf8.Utf8().size(), options,
                                    &error, &errorOffset, nullptr));
    return IsCompiled();
}

bool CRegexp::IsCompiled() const
{
    return impl_->code != nullptr && impl_->context != nullptr;
}

MatchResult CRegexp::MatchExact(const std::string& text) const
{
    if (!IsCompiled())
        return MatchResult();
    deelx::GbkUtf8Text utf8(text);
    MatchDataPtr data(pcre2_match_data_create_from_pattern(impl_->code.get(), nullptr));
    if (!data)
        return MatchResult::Aborted();
    // ENDANCHORED makes the matcher backtrack until a match reaches the end: `a|ab` on "ab" tries
    // `a`, falls short, then takes `ab`.
    int rc = impl_->Run(utf8.Utf8(), 0, PCRE2_ANCHORED | PCRE2_ENDANCHORED, data.get());
    if (rc == PCRE2_ERROR_NOMATCH)
        return MatchResult();
    if (rc < 0)
        return MatchResult::Aborted();
    return MatchResult(0, static_cast<int>(text.size()));
}

namespace {

// The UTF-8 offset just past the character that starts at `offset`.
size_t NextUtf8Char(const std::string& utf8, size_t offset)
{
    size_t next = offset + 1;
    while (next < utf8.size() && (static_cast<unsigned char>(utf8[next]) & 0xC0) == 0x80)
        ++next;
    return next;
}

}  // namespace

std::vector<std::pair<size_t, size_t>> CRegexp::FindAll(const std::string& utf8, bool& complete) const
{
    std::vector<std::pair<size_t, size_t>> matches;
    complete = IsCompiled();
    if (!complete)
        return matches;
    MatchDataPtr data(pcre2_match_data_create_from_pattern(impl_->code.get(), nullptr));
    if (!data) {
        complete = false;
        return matches;
    }
    size_t position = 0;
    // The end of the text is a valid start too, so `$` or an empty text still gets its try. `a*`
    // on "baaac" gives (0,0), (1,4), (4,4), (5,5).
    while (position <= utf8.size()) {
        int rc = impl_->Run(utf8, position, 0, data.get());
        if (rc == PCRE2_ERROR_NOMATCH)
            break;
        // Pairs found before the error are kept, so callers still replace those.
        if (rc < 0) {
            complete = false;
            break;
        }
        const PCRE2_SIZE* ovector = pcre2_get_ovector_pointer(data.get());
        size_t start = ovector[0];
        size_t end = ovector[1];
        // \K can put the start after the end; such a match replaces nothing sensible.
        if (end < start)
            end = start;
        matches.emplace_back(start, end);
        if (end > start) {
            position = end;
        } else {
            // An empty match: the character after it is kept, and the search goes on beyond it.
            if (start >= utf8.size())
                break;
            position = NextUtf8Char(utf8, start);
        }
    }
    return matches;
}

std::string CRegexp::Replace(const std::string& text, const std::string& replacement, bool* complete) const
{
    if (!IsCompiled()) {
        if (complete)
            *complete = false;
        return text;
    }
    deelx::GbkUtf8Text utf8(text);
    bool whole = false;
    const auto matches = FindAll(utf8.Utf8(), whole);
    if (complete)
        *complete = whole;
    std::string out;
    size_t copied = 0;  // GBK bytes of the text already placed in out
    for (const auto& match : matches) {
        // Match offsets count UTF-8 bytes while `text` is GBK, so both ends are mapped before
        // cutting.
        const size_t gbkStart = utf8.GbkOffset(match.first);
        out.append(text, copied, gbkStart - copied);
        out += replacement;
        copied = utf8.GbkOffset(match.second);
    }
    out.append(text, copied, std::string::npos);
    return out;
}

// Offsets and text share one encoding here, so no mapping is needed. PCRE2 checks the UTF-8
// itself; a malformed text fails on the first run, which leaves no pairs and an unchanged copy.
std::string CRegexp::ReplaceUtf8(const std::string& utf8, const std::string& replacement, bool* complete) const
{
    bool whole = false;
    const auto matches = FindAll(utf8, whole);
    if (complete)
        *complete = whole;
    std::string out;
    size_t copied = 0;
    for (const auto& match : matches) {
        out.append(utf8, copied, match.first - copied);
        out += replacement;
        copied = match.second;
    }
    out.append(utf8, copied, std::string::npos);
    return out;
}
