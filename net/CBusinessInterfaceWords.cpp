// Learned words with their keys, the news list and file upload.
#include "net/CBusinessInterface.h"

#include "foundation/core/CBase64.h"
#include "foundation/core/Log.h"
#include "net/ReplyFields.h"
#include "net/ResultCodes.h"

#include <algorithm>
#include <cstdio>

namespace {

// Each id is followed by a comma, the last one too: 3 and 7 give "3,7,".
std::string IdList(const std::vector<int32_t>& ids)
{
    std::string out;
    for (int32_t id : ids)
        out += std::to_string(id) + ",";
    return out;
}

// A sorted id list that can name a word: not empty, ids positive, no more than the key holds.
bool UsableIds(const std::vector<int32_t>& sortedIds)
{
    // The emptiness test must come first, as front() needs an element. In ascending order front()
    // is the smallest id, so testing it alone covers the whole list.
    return !sortedIds.empty() && sortedIds.front() > 0 && sortedIds.size() <= LearnedWord::kMaxIds;
}

}  // namespace

// The index holds pointers to the set's own entries, so it has to be rebuilt when the set changes.
// The stable sort leaves entries with equal words in the set's key order.
void CBusinessInterface::RebuildWordIndex()
{
    learnedWordIndex.clear();
    for (const LearnedWord& entry : learnedWords)
        learnedWordIndex.push_back(&entry);
    std::stable_sort(learnedWordIndex.begin(), learnedWordIndex.end(),
                     [](const LearnedWord* a, const LearnedWord* b) { return a->word < b->word; });
}

void CBusinessInterface::ReplaceLearnedWords(std::vector<LearnedWord>& words)
{
    // Cleared before the set, because its pointers would dangle once the entries are destroyed.
    learnedWordIndex.clear();
    learnedWords.clear();
    for (LearnedWord& word : words)
        learnedWords.insert(std::move(word));  // a key already there keeps its first word
    RebuildWordIndex();
}

// Sorts the caller's ids in place, so the same ids in another order give the same key. The word
// enters the local set before the request goes out and stays there even if sending fails; a key
// already held keeps its earlier word.
bool CBusinessInterface::SaveWord(const std::string& word, std::vector<int32_t>& ids)
{
    std::sort(ids.begin(), ids.end());
    if (!UsableIds(ids)) {
        if (ids.size() > LearnedWord::kMaxIds)
            Log(LogLevel::kInfo, LogTag::kNet, ConsoleColor::kDefault, "word not saved: %zu ids, the key holds %zu\n",
                ids.size(), LearnedWord::kMaxIds);
        return false;
    }
    LearnedWord entry;
    entry.word = CutCodePageText(word, LearnedWord::kMaxWordBytes);
    // Ids 2 and 5 give 0x0205000000000000: the smallest id takes the top byte.
    entry.key = MakeWordKey(ids);
    learnedWords.insert(entry);
    RebuildWordIndex();

    // The text sent is the cut one, and Base64 keeps a ';' in it from being read as a field
    // separator.
    std::string utf8;
    AnsiToUtf8(entry.word.c_str(), utf8);
    return SendWithToken(kReqSaveWord,
                         [&](const std::string& token) { return token + ";" + Base64(utf8) + ";" + IdList(ids); });
}

bool CBusinessInterface::GetWord(const std::vector<int32_t>& ids)
{
    return SendWithToken(kReqGetWord, [&](const std::string& token) { return token + ";" + IdList(ids); });
}

// Sorts the caller's list as SaveWord does, or the key would differ. The probe needs only a key,
// since the set compares nothing else.
std::string CBusinessInterface::FindLearnedWord(std::vector<int32_t>& ids) const
{
    std::sort(ids.begin(), ids.end());
    if (!UsableIds(ids))
        return std::string();
    LearnedWord probe;
    probe.key = MakeWordKey(ids);
    auto found = learnedWords.find(probe);
    return found == learnedWords.end() ? std::string() : found->word;
}

int64_t CBusinessInterface::FindWordIds(const std::string& word) const
{
    auto found = std::lower_bound(learnedWordIndex.begin(), learnedWordIndex.end(), word,
                                  [](const LearnedWord* entry, const std::string& text) { return entry->word < text; });
    // lower_bound gives the first entry not less than the word, so equality is still checked. When
    // several keys share the word, the smallest signed key is returned; 0 means no match.
    return found != learnedWordIndex.end() && (*found)->word == word ? (*found)->key : 0;
}

bool CBusinessInterface::GetNews(void* receiver, NewsCallback callback)
{
    newsReceiver = receiver;
    newsCallback = callback;
    return SendMap(kReqGetNews, "1");
}

// Null data is accepted only with length 0. The length test counts whole groups of three bytes, so
// it is a lower bound: 10 bytes count as 12 characters, though Base64 makes 16.
bool CBusinessInterface::UploadFile(const void* data, size_t length)
{
    inputError_.clear();
    if (!data && length != 0)
        return false;
    // Refused before encoding: the Base64 text alone would not fit one frame.
    if (length / 3 * 4 > kMaxRequestBody) {
        inputError_ = "请求的内容过长";
        Log(LogLevel::kWarning, LogTag::kNet, ConsoleColor::kDefault,
            "upload of %zu bytes refused: too long for one request\n", length);
        return false;
    }
    std::string bytes(static_cast<const char*>(data), length);
    return SendWithToken(kReqUploadFile, [&](const std::string& token) { return token + ";" + Base64(bytes); });
}

void CBusinessInterface::OnSaveWord(uint16_t, const std::string&)
{
    // The word was stored when it was sent; the result is only logged.
}

void CBusinessInterface::OnGetWord(uint16_t, const std::string&) {}

void CBusinessInterface::OnNews(uint16_t, const std::string& body)
{
    if (!newsCallback)
        return;
    ReplyFieldList fields = SplitReply(body);
    std::vector<NewsItem> items;
    // The last news text may be empty: a body ending with ';' still holds that field.
    size_t total = fields.WithEmptyLast();
    if (total <= 2) {
        newsCallback(newsReceiver, 1, std::string(), items);
        return;
    }
    int32_t count = ReadDecimal(fields.At(2));
    // The first field, the time and the count make 3, and each entry adds 4, so two entries need
    // exactly 11 fields. The 64-bit product keeps a huge count from wrapping into a match.
    if (count < 0 || total != 4 * static_cast<uint64_t>(count) + 3) {
        newsCallback(newsReceiver, 1, std::string(), items);
        return;
    }
    FieldReader reader(fields, 3);
    for (int32_t i = 0; i < count; ++i) {
        NewsItem item;
        reader.Int(item.newsId);
        reader.Text(item.newsName);
        reader.Text(item.newsTime);
        reader.Text(item.newsText);
        items.push_back(std::move(item));
    }
    newsCallback(newsReceiver, 0, fields.At(1), items);
}

void CBusinessInterface::OnUploadFile(uint16_t, const std::string& body)
{
    ReplyFieldList fields = SplitReply(body);
    int result = kResultEmpty;
    // The first field with text is taken as the result; when there is none, kResultEmpty stands.
    for (const std::string& field : fields) {
        if (!field.empty()) {
            result = ReadDecimal(field);
            break;
        }
    }
    Tell(kRepUploadFile, result);
}
