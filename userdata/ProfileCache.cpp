/*
 * Turns the profile's texts into numbers and keeps them until a text changes. ReadStarList builds
 * the sorted sign list, which the caller passes to Sync; Sync compares each text with its stored
 * copy and, for a new birth text, calls ComputeBirth to parse the date and look up the sign.
 * Because the stored birth text is the only trigger, passing another sign list with the same text
 * changes nothing.
 */
#include "userdata/ProfileCache.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>

#include "foundation/data/IniSection.h"
#include "foundation/core/TextSplit.h"

namespace {

// A piece of the birth text: decimal digits only, within [low, high].
bool ReadDatePiece(const std::string& piece, int32_t low, int32_t high, int32_t& value)
{
    // Refusing everything but digits keeps out signs and blanks, so "-5" and " 5" fail.
    if (piece.empty() || piece.find_first_not_of("0123456789") != std::string::npos)
        return false;
    int32_t read = 0;
    const auto [end, error] = std::from_chars(piece.data(), piece.data() + piece.size(), read);
    // from_chars reports a number too large for int32_t as an error, so a long run of digits is
    // refused; value is written only on success.
    if (error != std::errc() || end != piece.data() + piece.size() || read < low || read > high)
        return false;
    value = read;
    return true;
}

int32_t DaysInMonth(int32_t year, int32_t month)
{
    static const int32_t kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    // The month must already be 1 to 12, as it indexes the table.
    return month == 2 && leap ? 29 : kDays[month - 1];
}

}  // namespace

ProfileCache::StarList ProfileCache::ReadStarList(const std::string& uiText)
{
    std::vector<std::pair<std::string, std::string>> pairs;
    ReadIniSectionList(uiText, "star", pairs, 0, ';');
    StarList stars;
    for (const auto& pair : pairs) {
        // The key is the sign's first day as "MMDD".
        const std::string& key = pair.first;
        // "0321" gives month 3 and day 21, stored as 3 * 256 + 21 = 789.
        const int month = std::atoi(key.substr(0, 2).c_str());
        // substr throws when its start lies past the end, so a key of one character must not reach
        // it; short keys get day 0.
        const int day = key.size() > 2 ? std::atoi(key.substr(2, 2).c_str()) : 0;
        stars.emplace_back(month * 256 + day, pair.second);
    }
    // The lookup bisects: the file's order is not to be trusted.
    std::stable_sort(stars.begin(), stars.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    return stars;
}

void ProfileCache::Sync(const std::string& profileBirth, const std::string& profileArea, const std::string& profileJob,
                        const StarList& stars)
{
    if (profileBirth != birth) {
        birth = profileBirth;
        ComputeBirth(stars);
    }
    if (profileArea != area) {
        area = profileArea;
        countryCode = provinceCode = cityCode = 0;
    }
    if (profileJob != job) {
        job = profileJob;
        // atoi gives 0 for text that does not start with a number, the same value as for an empty
        // job.
        work = job.empty() ? 0 : std::atoi(job.c_str());
    }
}

void ProfileCache::ComputeBirth(const StarList& stars)
{
    // Cleared first, so that each early return below leaves no date or sign of the previous birth
    // text behind.
    birthYear = birthMonth = birthDay = star = 0;
    starName.clear();
    if (birth.empty())
        return;
    std::vector<std::string> parts;
    if (SplitByDelimiters(parts, birth, "-") != 3)
        return;
    // The server's text is outside input: what is no calendar date leaves the birthday unknown.
    int32_t year = 0, month = 0, day = 0;
    // The order matters: year and month are read and checked before DaysInMonth uses them.
    // "2023-02-29" fails because the day's upper limit is then 28.
    if (!ReadDatePiece(parts[0], 1, 9999, year) || !ReadDatePiece(parts[1], 1, 12, month) ||
        !ReadDatePiece(parts[2], 1, DaysInMonth(year, month), day))
        return;
    birthYear = year;
    birthMonth = month;
    birthDay = day;
    // Built the same way as the list's keys. With the month above the day, numbers sort as the
    // calendar does: 31 January is 287, 1 February is 513.
    const int32_t key = birthMonth * 256 + birthDay;
    auto found =
        std::lower_bound(stars.begin(), stars.end(), key, [](const auto& entry, int32_t k) { return entry.first < k; });
    if (found == stars.end())
        return;
    // The number is a place in the sorted list, so adding an entry to the section shifts the signs
    // after it.
    star = static_cast<int32_t>(found - stars.begin()) + 1;
    starName = found->second;
}
