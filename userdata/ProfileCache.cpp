#include "userdata/ProfileCache.h"

#include <algorithm>
#include <cstdlib>

#include "foundation/data/IniSection.h"
#include "foundation/core/TextSplit.h"

ProfileCache::StarList ProfileCache::ReadStarList(const std::string& uiText)
{
    std::vector<std::pair<std::string, std::string>> pairs;
    ReadIniSectionList(uiText, "star", pairs, 0, ';');
    StarList stars;
    for (const auto& pair : pairs) {
        // The key is the sign's first day as "MMDD".
        const std::string& key = pair.first;
        const int month = std::atoi(key.substr(0, 2).c_str());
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
        work = job.empty() ? 0 : std::atoi(job.c_str());
    }
}

void ProfileCache::ComputeBirth(const StarList& stars)
{
    birthYear = birthMonth = birthDay = star = 0;
    starName.clear();
    if (birth.empty())
        return;
    std::vector<std::string> parts;
    if (SplitByDelimiters(parts, birth, "-") != 3)
        return;
    birthYear = std::atoi(parts[0].c_str());
    birthMonth = std::atoi(parts[1].c_str());
    birthDay = std::atoi(parts[2].c_str());
    const int32_t key = birthMonth * 256 + birthDay;
    auto found =
        std::lower_bound(stars.begin(), stars.end(), key, [](const auto& entry, int32_t k) { return entry.first < k; });
    if (found == stars.end())
        return;
    star = static_cast<int32_t>(found - stars.begin()) + 1;
    starName = found->second;
}
