// Account-server requests, the login chain (kReqLogin -> kRepLogin -> kReqLoginMapServer ->
// kRepLoginMapServer) and the logout chain (kReqLogoutMapServer -> kRepLogoutMapServer ->
// kReqLogout -> kRepLogout).
#include "net/CBusinessInterface.h"

#include "foundation/core/CBase64.h"
#include "foundation/core/CBlowFish.h"
#include "foundation/core/CMD5.h"
#include "foundation/core/Log.h"
#include "net/ReplyFields.h"
#include "net/ResultCodes.h"

#include <cstring>

#include "net/FixedField.h"

namespace {

// Copies at most N - 1 bytes and then writes the terminator, so the field is a valid C string
// whatever the length of the text. With a field of 8, a text of 10 bytes keeps its first 7 and the
// zero goes to field[7]; an empty text only sets field[0] to zero.
template <size_t N>
void StoreField(char (&field)[N], const std::string& text)
{
    size_t n = text.size() < N - 1 ? text.size() : N - 1;
    std::memcpy(field, text.data(), n);
    field[n] = '\0';
}

}  // namespace

// Returns true when the text is acceptable. A false result leaves the message in inputError_,
// which success never clears, so the requests empty inputError_ themselves before their first
// check.
bool CBusinessInterface::RefuseSeparators(const std::string& text, const char* separators)
{
    if (text.find_first_of(separators) == std::string::npos)
        return true;
    // The message is chosen by the separator set, not by the character found: ";," gives the text
    // naming both characters even if only one of them occurred.
    inputError_ = std::strchr(separators, ',') ? "输入的内容不能包含“;”或“,”" : "输入的内容不能包含“;”";
    Log(LogLevel::kWarning, LogTag::kNet, ConsoleColor::kDefault, "request refused: %s\n", inputError_.c_str());
    return false;
}

std::string CBusinessInterface::UserFields() const
{
    return uid + ";1;" + sessionKey;
}

// For type 1 the result is Base64(MD5(name + "+" + Base64(MD5(password)))), so the same password
// gives a different credential under another name. Other types send just the Base64 of the
// password. Either way the Base64 alphabet has no ';', which is why Login does not check the
// password for separators.
std::string CBusinessInterface::MakeCredential(const std::string& name, const std::string& password, int type)
{
    if (type != 1)
        return Base64(password);
    PublicLib::CMD5 md5;
    std::string digest;
    md5.Digest(digest, password);
    std::string inner = name + "+" + Base64(digest);
    md5.Digest(digest, inner);
    return Base64(digest);
}

bool CBusinessInterface::Login(const std::string& name, const std::string& password, const std::string& clientString,
                               int type)
{
    inputError_.clear();
    if (!RefuseSeparators(name, ";") || !RefuseSeparators(clientString, ";"))
        return false;
    // Kept because OnLogin needs the name again for the map-server request, long after this call
    // has returned.
    loginName = name;
    std::string body =
        name + ";" + MakeCredential(name, password, type) + ";" + std::to_string(type) + ";" + clientString;
    return SendAccount(kReqLogin, body);
}

bool CBusinessInterface::RegUser(const std::string& typedCode, const RegistrationData& data)
{
    inputError_.clear();
    std::string fullName;
    // Converted before the check below, so the text that is checked is the text that is sent.
    AnsiToUtf8(FieldText(data.fullName).c_str(), fullName);
    const std::string typed[] = {typedCode,
                                 FieldText(data.userName),
                                 FieldText(data.password),
                                 fullName,
                                 FieldText(data.idNumber),
                                 FieldText(data.email),
                                 FieldText(data.referrer)};
    for (const std::string& text : typed) {
        if (!RefuseSeparators(text, ";"))
            return false;
    }
    // typed[0] is the typed code, which is why the user's own fields start at typed[1].
    // verifyTicket comes from the last successful OnAskVerifyCode reply and ties the typed code to
    // it. The body ends with a ';' of its own.
    std::string body = typedCode + ";" + verifyTicket + ";1;" + typed[1] + ";" + typed[2] + ";" + typed[3] + ";" +
                       typed[4] + ";" + typed[5] + ";" + typed[6] + ";";
    return SendAccount(kReqRegUser, Base64(body));
}

// Profile texts may hold neither separator: ProfileField joins them with ',' and its callers put
// the result behind a ';'. An unset sex is a zero byte here and passes.
bool CBusinessInterface::CheckProfile(const UserProfile& in)
{
    const std::string texts[] = {FieldText(in.nick), FieldText(in.birth),  FieldText(in.job),
                                 FieldText(in.area), FieldText(in.mobile), FieldText(in.phone),
                                 FieldText(in.qq),   FieldText(in.msn),    std::string(1, in.sex)};
    for (const std::string& text : texts) {
        if (!RefuseSeparators(text, ";,"))
            return false;
    }
    return true;
}

void CBusinessInterface::ProfileField(const UserProfile& in, bool areaIsText, std::string& out)
{
    std::string nick, job, area;
    AnsiToUtf8(FieldText(in.nick).c_str(), nick);
    AnsiToUtf8(FieldText(in.job).c_str(), job);
    // Only the area depends on the caller: ChangeProfile has it converted to UTF-8 like nick and
    // job, while RegUserInfo sends its bytes as they are.
    if (areaIsText)
        AnsiToUtf8(FieldText(in.area).c_str(), area);
    else
        area = FieldText(in.area);
    // An unset sex becomes an empty field, as in "nick,,birth", so no zero byte gets into the body
    // and the later fields keep their positions.
    std::string sex = in.sex ? std::string(1, in.sex) : std::string();
    out = nick + "," + sex + "," + FieldText(in.birth) + "," + job + "," + area + "," + FieldText(in.mobile) + "," +
          FieldText(in.phone) + "," + FieldText(in.qq) + "," + FieldText(in.msn);
}

bool CBusinessInterface::RegUserInfo(const UserProfile& in)
{
    inputError_.clear();
    if (!CheckProfile(in))
        return false;
    std::string field;
    ProfileField(in, false, field);
    return SendAccount(kReqRegUserInfo, Base64(UserFields() + ";" + field));
}

bool CBusinessInterface::ChangeProfile(const UserProfile& in)
{
    inputError_.clear();
    if (!CheckProfile(in))
        return false;
    std::string field;
    ProfileField(in, true, field);
    return SendAccount(kReqChangeProfile, Base64(UserFields() + ";" + field));
}

bool CBusinessInterface::AskVerifyCode()
{
    return SendAccount(kReqAskVerifyCode, std::string());
}

bool CBusinessInterface::CheckAccount(const std::string& name)
{
    inputError_.clear();
    if (!RefuseSeparators(name, ";"))
        return false;
    return SendAccount(kReqCheckAccount, name);
}

bool CBusinessInterface::GetProfile()
{
    return SendAccount(kReqGetProfile, UserFields());
}

bool CBusinessInterface::ChangePwd(const std::string& oldPassword, const std::string& newPassword)
{
    inputError_.clear();
    if (!RefuseSeparators(oldPassword, ";") || !RefuseSeparators(newPassword, ";"))
        return false;
    // Both counters are copied before MakeToken runs, so that a failed send can put back exactly
    // the state from before the token was made.
    const uint32_t savedSequence = sequence;
    const uint32_t savedAcked = ackedSequence;
    const std::string token = MakeToken();
    sendHasToken_ = true;
    // Read after MakeToken, so it is the number as that call left it, not the saved one.
    sendToken_ = sequence;
    if (SendAccount(kReqChangePwd, uid + ";1;" + token + ";" + oldPassword + ";" + newPassword))
        return true;
    // The server never saw the number: the next token takes it.
    sequence = savedSequence;
    ackedSequence = savedAcked;
    return false;
}

bool CBusinessInterface::GetPassword(const std::string& name, const std::string& typedCode)
{
    inputError_.clear();
    if (!RefuseSeparators(name, ";") || !RefuseSeparators(typedCode, ";"))
        return false;
    return SendAccount(kReqGetPassword, name + ";" + verifyTicket + ";" + typedCode);
}

// Sends only the first half of the logout. OnLogoutMapServer sends the account-server half once
// the map server has agreed, so a true result here does not yet mean the user is logged out.
bool CBusinessInterface::Logout()
{
    if (!mapConn)
        return false;
    return SendWithToken(kReqLogoutMapServer, [](const std::string& token) { return token; });
}

void CBusinessInterface::OnLogin(uint16_t, const std::string& body)
{
    ReplyFieldList fields = SplitReply(body);
    int result = ReplyResult(fields);
    // The port is read only from a reply of exactly seven fields. Any other count leaves it 0,
    // which the range check below rejects as well.
    int32_t port = fields.size() == 7 ? ReadDecimal(fields[3]) : 0;
    if (fields.size() != 7 || fields[2].empty() || port <= 0 || port > 65535) {
        // No usable map-server address: nothing starts.
        Tell(kRepLogin, CheckedResult(result, false));
        return;
    }
    uid = fields[1];
    std::string host = fields[2];
    std::string route = fields[4];
    // A route of "game" becomes "/game"; "/game" and an empty route stay as they are.
    if (!route.empty() && route[0] != '/')
        route.insert(route.begin(), '/');
    // Must be stored before the request below: UserFields sends it, and OnLoginMapServer uses it
    // as the Blowfish key.
    sessionKey = fields[5];
    adult = ReadDecimal(fields[6]) != 0;

    // A fresh connection each time: a socket is never connected twice.
    ReplaceConnection(mapConn, "net_mapserver");
    mapPending_.clear();
    mapConn->Connect(host, port, route);  // a failure reaches the listener through the poll
    // The listener is not told anything yet. On this path kRepLogin is reported by
    // OnLoginMapServer, so the two servers look like one login step.
    SendMap(kReqLoginMapServer, UserFields() + ";" + loginName);
}

void CBusinessInterface::OnLoginMapServer(uint16_t, const std::string& body)
{
    // Cleared before any check, so a login that fails below leaves no profile of an earlier user
    // behind.
    std::memset(&profile, 0, sizeof profile);
    ReplyFieldList fields = SplitReply(body);
    if (fields.size() < 2) {
        Tell(kRepLogin, kResultEmpty);
        return;
    }
    int result = ReplyResult(fields);
    std::string enciphered, plain;
    // Field 1 is Base64 over Blowfish over a comma list. Undo the layers in that order; the plain
    // text must then split into exactly three parts, of which the middle one is the starting
    // sequence number.
    PublicLib::CBase64().Decode(enciphered, fields[1]);
    PublicLib::CBlowFish cipher;
    cipher.SetKey(sessionKey);
    cipher.Decrypt(plain, enciphered);
    ReplyFieldList parts = SplitReplyKeepEmpty(plain, ',');
    if (parts.size() != 3) {
        Tell(kRepLogin, kResultFailed);
        return;
    }
    if (fields.size() < 10) {
        // Too short for the balances and levels it announces.
        Tell(kRepLogin, CheckedResult(result, false));
        return;
    }
    // All three counters start from the server's number, so the first token of the session follows
    // on from it with nothing outstanding.
    sequence = static_cast<uint32_t>(ReadDecimal(parts[1]));
    ackedSequence = sequence;
    acceptedSequence_ = sequence;
    profile.gold = ReadDecimal(fields[2]);
    profile.badges = ReadDecimal(fields[3]);
    profile.copper = ReadDecimal(fields[4]);
    timeUnitMinutes = ReadDecimal(fields[5]);
    minTravelLevel = ReadDecimal(fields[8]);
    minPkLevel = ReadDecimal(fields[9]);
    Tell(kRepLogin, result);
}

void CBusinessInterface::OnLogoutMapServer(uint16_t, const std::string& body)
{
    ReplyFieldList fields = SplitReply(body);
    int result = ReplyResult(fields);
    // On success the chain goes on and the listener hears nothing yet; any other result ends it
    // here and is reported as the outcome of the whole logout.
    if (!fields.empty() && result == kResultOk) {
        SendAccount(kReqLogout, UserFields());
        return;
    }
    Tell(kRepLogout, result);
}

void CBusinessInterface::OnRegUser(uint16_t, const std::string& body)
{
    ReplyFieldList fields = SplitReplyKeepEmpty(body, ';');
    int result = ReplyResult(body);
    bool complete = fields.size() >= 3;
    // The new uid and key are taken over at once, because RegUserInfo sends them through
    // UserFields without a login in between.
    if (result == kResultOk && complete) {
        uid = fields[1];
        sessionKey = fields[2];
    }
    Tell(kRepRegUser, CheckedResult(result, complete));
}

void CBusinessInterface::OnAskVerifyCode(uint16_t, const std::string& body)
{
    ReplyFieldList fields = SplitReply(body);
    int result = ReplyResult(fields);
    bool complete = fields.WithEmptyLast() == 3;
    // Code and ticket change together or not at all, so RegUser and GetPassword never send a
    // ticket from a half-read reply.
    if (result == kResultOk && complete) {
        verifyCode = fields[1];
        verifyTicket = fields.At(2);
    }
    Tell(kRepAskVerifyCode, CheckedResult(result, complete));
}

void CBusinessInterface::OnGetProfile(uint16_t, const std::string& body)
{
    // Empty fields are kept because a profile may have blanks, and dropping one would shift the
    // fields behind it.
    ReplyFieldList fields = SplitReplyKeepEmpty(body, ';');
    int result = ReplyResult(body);
    if (result != kResultOk) {
        Tell(kRepGetProfile, result);
        return;
    }
    ReplyFieldList inner;
    if (fields.size() > 1) {
        std::string decoded;
        PublicLib::CBase64().Decode(decoded, fields[1]);
        inner = SplitReplyKeepEmpty(decoded, ';');
    }
    // Checked before the first store, so a short reply leaves the present profile untouched.
    if (inner.size() < 10) {
        Tell(kRepGetProfile, kResultFailed);
        return;
    }
    std::string text;
    Utf8ToAnsi(inner[0].c_str(), text);
    StoreField(profile.nick, text);
    profile.sex = inner[1].empty() ? '\0' : inner[1][0];
    StoreField(profile.birth, inner[2]);
    Utf8ToAnsi(inner[3].c_str(), text);
    StoreField(profile.job, text);
    // This order is not the one ProfileField writes: the reply has one more field after the job,
    // so the area is at index 5 here but at index 4 there.
    StoreField(profile.extra, inner[4]);
    StoreField(profile.area, inner[5]);
    StoreField(profile.mobile, inner[6]);
    StoreField(profile.phone, inner[7]);
    StoreField(profile.qq, inner[8]);
    StoreField(profile.msn, inner[9]);
    Tell(kRepGetProfile, kResultOk);
}
