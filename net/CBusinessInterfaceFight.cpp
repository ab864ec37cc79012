// Fight requests: opening and closing a fight with a buddy's pet and playing its rounds.
#include "net/CBusinessInterface.h"

#include "foundation/core/Log.h"
#include "net/ReplyFields.h"
#include "net/RequestFields.h"
#include "net/ResultCodes.h"

#include <cstdio>

namespace {

// Eight leading fields, from the result to the last balance, and eleven attributes: 8 + 11 = 19.
constexpr size_t kRoundReplyFields = 19;

std::string ChoiceGroup(const PkChoice& choice)
{
    // The order in this array is the order on the wire, for our own choice and the opponent's
    // alike.
    const int32_t numbers[] = {choice.kind, choice.key, choice.value, choice.attribute};
    return JoinNumbers(numbers, false, ',');
}

}  // namespace

bool CBusinessInterface::StartPK(int32_t opponent)
{
    return SendWithToken(kReqStartPK, [&](const std::string& token) { return token + ";" + std::to_string(opponent); });
}

bool CBusinessInterface::EndPK(int32_t opponent)
{
    return SendWithToken(kReqEndPK, [&](const std::string& token) { return token + ";" + std::to_string(opponent); });
}

bool CBusinessInterface::PK(bool challenger, int32_t round, const PkChoice& own, const PkChoice& opponent)
{
    inputError_.clear();
    // The opponent's choice arrived from a buddy: it must not reshape our request.
    if (!CheckPkChoice(opponent, inputError_)) {
        Log(LogLevel::kWarning, LogTag::kNet, ConsoleColor::kDefault, "request refused: %s\n", inputError_.c_str());
        return false;
    }
    return SendWithToken(kReqPK, [&](const std::string& token) {
        // Semicolons separate the groups and commas the fields inside one. For a challenger in
        // round 2 the body begins with the token and ";1,2;".
        std::string body = token + ";" + (challenger ? "1" : "0") + "," + std::to_string(round) + ";";
        body += ChoiceGroup(own) + ";";
        // Both texts go in unescaped, so CheckPkChoice has to pass before this point.
        body += opponent.text1 + "," + opponent.text2 + "," + std::to_string(opponent.roleId) + "," +
                std::to_string(opponent.tail) + "," + ChoiceGroup(opponent) + ",";
        body += JoinNumbers(opponent.attributes, true, ',') + std::to_string(opponent.powerMax) + ";";
        return body;
    });
}

// Returns true even before a round was played; the values are those of the last round accepted.
bool CBusinessInterface::GetPKResult(int32_t& win, int32_t& outcome, int32_t& value) const
{
    win = pkWin;
    outcome = pkOutcome;
    value = pkValue;
    return true;
}

// Gains are cleared before the result is known, so a refused round shows none from the round
// before. The win, outcome and value are kept in that case.
void CBusinessInterface::OnPK(uint16_t, const std::string& body)
{
    gains.clear();
    gains.reserve(kGainsRoom);
    ReplyFieldList fields = SplitReply(body);
    int result = ReplyResult(fields);
    if (result != kResultOk) {
        Tell(kRepPK, result);
        return;
    }
    // result; win; value; outcome text; experience; three balances; attributes 0 to 10.
    if (fields.size() < kRoundReplyFields) {
        Tell(kRepPK, kResultFailed);
        return;
    }
    pkWin = ReadDecimal(fields[1]) != 0 ? 1 : 0;
    pkValue = ReadDecimal(fields[2]);
    // A draw gives 0 and a host win 1; every other text, an empty one included, gives 2.
    pkOutcome = fields[3] == "DRAW" ? 0 : (fields[3] == "HOST_WIN" ? 1 : 2);
    ApplyNewNumbers(fields, 4);
    Tell(kRepPK, kResultOk);
}
