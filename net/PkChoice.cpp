/*
 * Tests a choice in two steps, texts before numbers; the first step that fails sets reason, which
 * stays as it was on success.
 */
#include "net/PkChoice.h"

namespace {

bool InRange(int32_t value)
{
    return value >= 0 && value <= PkChoice::kMaxNumber;
}

}  // namespace

bool CheckPkChoice(const PkChoice& choice, std::string& reason)
{
    if (choice.text1.find_first_of(";,") != std::string::npos ||
        choice.text2.find_first_of(";,") != std::string::npos) {
        reason = "对方的选择含有“;”或“,”";
        return false;
    }
    // The key decides the kind: 990005 passes only with kind 0, 12 only with kind 1.
    bool skillKey = choice.key >= PkChoice::kSkillKeyFirst && choice.key <= PkChoice::kSkillKeyLast;
    bool numbers = choice.roleId > 0 && choice.kind == (skillKey ? 0 : 1) && InRange(choice.key) &&
                   InRange(choice.value) && InRange(choice.attribute) && InRange(choice.powerMax);
    for (int32_t attribute : choice.attributes)
        numbers = numbers && InRange(attribute);
    if (!numbers) {
        reason = "对方的选择含有无效的数值";
        return false;
    }
    return true;
}
