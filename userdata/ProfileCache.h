// The owner's profile facts the pets' dashboard shows: birth date and star sign, job and area,
// recomputed only when the profile's texts change.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

class ProfileCache {
public:
    // The sign list of the "[star]" section of a ui.txt text: (month × 256 + day, name) pairs,
    // sorted by key for the lookup (the file need not list them in order).
    using StarList = std::vector<std::pair<int32_t, std::string>>;
    static StarList ReadStarList(const std::string& uiText);

    // Copies the texts that changed and recomputes what depends on them.
    void Sync(const std::string& profileBirth, const std::string& profileArea, const std::string& profileJob,
              const StarList& stars);

    std::string job;
    std::string birth;
    std::string area;
    int32_t countryCode = 0;
    int32_t provinceCode = 0;
    int32_t cityCode = 0;
    // The birth text's date; all three 0 when it is no calendar date.
    int32_t birthYear = 0;
    int32_t birthMonth = 0;
    int32_t birthDay = 0;
    // 1-based position of the birthday's sign in the sorted list; 0 when none.
    int32_t star = 0;
    std::string starName;
    int32_t work = 0;

private:
    void ComputeBirth(const StarList& stars);
};
