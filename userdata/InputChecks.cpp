/*
 * Checks account form input by ASCII ranges, regular expressions and the calendar. CheckUserName
 * and CheckPassword return true or throw, never false, so their callers need a handler; the other
 * checks answer with a plain bool. IsValidIdCard only fetches today's date and leaves the work to
 * IsValidIdCardOn, which tests the form, then the birth date, then the age.
 */
#include "userdata/InputChecks.h"

#include "foundation/core/PasswordRule.h"
#include "foundation/sys/SysDateTime.h"
#include "outside/deelx/CRegexp.h"

namespace {

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool IsLeapYear(int year)
{
    // 2000 and 2024 are leap years, 1900 and 2023 are not.
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

// "yyyymmdd" of a real calendar day (29 February only in leap years).
bool ParseBirthDate(const std::string& text, int& year, int& month, int& day)
{
    if (text.size() != 8)
        return false;
    // Digits are checked before std::stoi, which would accept a sign or leading blanks and throws
    // on text without a number.
    for (char c : text) {
        if (!IsDigit(c))
            return false;
    }
    // The outputs are set before the range checks, so after a false result they may hold a
    // rejected date.
    year = std::stoi(text.substr(0, 4));
    month = std::stoi(text.substr(4, 2));
    day = std::stoi(text.substr(6, 2));
    static const int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // The month has to be in range before it indexes kDays below.
    if (year == 0 || month < 1 || month > 12 || day < 1)
        return false;
    // For "20240229" last is 29 and the day passes; for "20230229" it is 28 and the day is
    // refused.
    int last = kDays[month - 1] + (month == 2 && IsLeapYear(year) ? 1 : 0);
    return day <= last;
}

}  // namespace

bool CheckUserName(const std::string& name)
{
    if (name.empty())
        throw "请填帐号";
    if (name.size() < 4 || name.size() > 16)
        throw "用户名长度不符合规范";
    // Only the first character must be a small letter; capitals are accepted from the second on.
    if (name[0] < 'a' || name[0] > 'z')
        throw "用户名必须用英文字母开头";
    for (char c : name) {
        bool ok = IsDigit(c) || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
        if (!ok)
            throw "用户名使用了不合规范的字符";
    }
    return true;
}

bool IsPlainFolderName(const std::string& name)
{
    if (name.empty() || name.size() > 16)
        return false;
    const auto letter = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); };
    // A small letter first, as the form asks: "Abcd" and "abcd" would share one folder.
    if (name[0] < 'a' || name[0] > 'z')
        return false;
    for (char c : name) {
        if (!letter(c) && !IsDigit(c) && c != '_')
            return false;
    }
    // Windows opens these as devices whatever folder they stand in ("com1", "lpt9" too).
    std::string lower;
    for (char c : name)
        lower += (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    if (lower == "con" || lower == "prn" || lower == "aux" || lower == "nul")
        return false;
    // Only the digits 1 to 9 make a device name here, so "com1" is refused while "com0" and
    // "com10" pass.
    if (lower.size() == 4 && (lower.compare(0, 3, "com") == 0 || lower.compare(0, 3, "lpt") == 0) && lower[3] >= '1' &&
        lower[3] <= '9')
        return false;
    return true;
}

bool CheckPassword(const std::string& password)
{
    // PasswordFault gives the message to throw, or null when it finds nothing to object to.
    if (const char* fault = PasswordFault(password))
        throw fault;
    return true;
}

bool IsValidEmail(const std::string& address)
{
    CRegexp regexp("^([0-9a-zA-Z]([-.\\w]*[0-9a-zA-Z])*@(([0-9a-zA-Z])+([-\\w]*[0-9a-zA-Z])*\\.)+[a-zA-Z]{2,9})$");
    return regexp.MatchExact(address).IsMatched();
}

bool IsValidIdCard(const std::string& number)
{
    SysDateFields today;
    bool known = SysDateTime::Now().Decompose(today);
    // When the date cannot be broken into fields, null is passed and the number counts as invalid.
    return IsValidIdCardOn(number, known ? &today : nullptr);
}

bool IsValidIdCardOn(const std::string& number, const SysDateFields* today)
{
    if (number.empty())
        return false;
    CRegexp regexp("(^\\d{15}$)|(^\\d{17}([0-9]|X|x)$)");
    if (!regexp.MatchExact(number).IsMatched())
        return false;
    // The 15-digit form has a two-digit year, so "800115" at offset 6 becomes "19800115"; the
    // 18-digit form has all eight digits there.
    std::string birth = number.size() == 15 ? "19" + number.substr(6, 6) : number.substr(6, 8);
    int year = 0, month = 0, day = 0;
    if (!ParseBirthDate(birth, year, month, day))
        return false;
    if (!today)
        return false;
    // The exact age: a year counts once the birthday of that year has come.
    int age = today->year - year;
    // Born on 20 May 2006, a holder is 18 - 1 = 17 on 19 May 2024 and is refused, and 18 one day
    // later. A birth date still to come gives a negative age and fails too.
    if (today->month < month || (today->month == month && today->day < day))
        --age;
    return age >= 18;
}
