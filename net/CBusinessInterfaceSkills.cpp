// Skill, life-skill and course catalogues, the selected pet's skill list and the shortcut
// settings. None of these replies is kept; their results go to the listener.
#include "net/CBusinessInterface.h"

#include "net/ReplyFields.h"
#include "net/RequestFields.h"
#include "net/ResultCodes.h"

bool CBusinessInterface::GetSkills()
{
    return SendMap(kReqGetSkills, "1");
}

bool CBusinessInterface::GetLifeSkills()
{
    return SendMap(kReqGetLifeSkills, "1");
}

bool CBusinessInterface::GetCourse()
{
    return SendMap(kReqGetCourse, "1");
}

bool CBusinessInterface::GetRoleSkills()
{
    return SendWithToken(kReqGetRoleSkills, [](const std::string& token) { return token; });
}

bool CBusinessInterface::GetShortCut()
{
    return SendWithToken(kReqGetShortCut, [](const std::string& token) { return token; });
}

bool CBusinessInterface::ChgShortCut(const ShortcutSettings& settings)
{
    return SendWithToken(kReqChgShortCut,
                         [&](const std::string& token) { return token + ";" + JoinNumbers(settings, false); });
}

void CBusinessInterface::OnCatalogue(uint16_t replyId, const std::string& body)
{
    // Skills and courses have 3 fields an entry, life skills 1; the life-skill catalogue is
    // reported under the skill catalogue's id.
    ReplyFieldList fields = SplitReply(body);
    int result = ReplyResult(fields);
    bool complete = true;
    if (result == kResultOk) {
        FieldReader reader(fields, 1);
        size_t count = 0;
        complete = reader.Count(replyId == kRepGetLifeSkills ? 1 : 3, count);
    }
    uint16_t heardAs = replyId == kRepGetLifeSkills ? static_cast<uint16_t>(kRepGetSkills) : replyId;
    Tell(heardAs, CheckedResult(result, complete));
}

void CBusinessInterface::OnGetRoleSkills(uint16_t, const std::string& body)
{
    ReplyFieldList fields = SplitReply(body);
    int code = ReplyResult(fields);
    if (fields.size() == 2) {
        code = ReadDecimal(fields[0]) == 0 && ReadDecimal(fields[1]) == 0 ? kResultOk : kResultFailed;
    } else if (fields.size() >= 3) {
        // Only a body of exactly the counted records counts; anything else is "Failed".
        int32_t count = ReadDecimal(fields[1]);
        bool exact =
            count >= 0 && (fields.size() - 2) % 5 == 0 && (fields.size() - 2) / 5 == static_cast<size_t>(count);
        code = exact ? ReadDecimal(fields[0]) : kResultFailed;
    }
    Tell(kRepGetRoleSkills, code);
}

void CBusinessInterface::OnShortCut(uint16_t replyId, const std::string& body)
{
    // A successful reply carries the five actions after the result; only all five replace the
    // kept ones.
    ReplyFieldList fields = SplitReply(body);
    const int result = ReplyResult(fields);
    if (result == kResultOk && fields.size() == 6) {
        for (size_t i = 0; i < shortcutActions.size(); ++i)
            shortcutActions[i] = ReadDecimal(fields[1 + i]);
    }
    Tell(replyId, result);
}
