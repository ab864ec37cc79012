/*
 * Turns codes, flags, times and page fragments into the strings that the game's pages show. The
 * functions share no state and can be called in any order. Most results are new strings, while the
 * two lookups hand out pointers to string literals that nobody frees. The template reader relies
 * on the tag search of the skin parser.
 */
#include "ui/PageTexts.h"

#include <cstdio>

#include "ui/SkinPart.h"

namespace {

const char* KnownResultText(int code)
{
    // Null is the signal for "no text of its own", as with 2, 22 or 35, and makes the caller build
    // the numbered fallback. Code 0 has a text too, so a non-null result does not mean failure.
    switch (code) {
    case 0: return "操作成功！";
    case 1: return "操作失败，请重试！";
    case 3: return "很抱歉，目前游戏人数已满，请稍后再试！";
    case 4:
    case 9: return "很抱歉，您的Felbix不是最新版本，请升级！";
    case 5: return "好像出状况了，再试一下！";
    case 6: return "好像有问题，再来一次看看！";
    case 7: return "难道出问题了？再试下！";
    case 8: return "意外，意外，再试试看！";
    case 10: return "很抱歉，游戏与服务器连接超时，请重新尝试！";
    case 11: return "好像出错了，重新试一次！";
    case 12: return "很抱歉，此帐号已被注册！";
    case 13: return "很抱歉，您输入的密码不正确！";
    case 14: return "遇到故障了，再试一次看看！";
    case 15: return "很抱歉，帐号中包含非法字符，请修正！";
    case 16: return "抱歉，您的金币数量不够哦！";
    case 17: return "抱歉，物品数量已经超出可以购买的范围，请重新选择！";
    case 18: return "抱歉，宠物等级不够，暂时不能使用该道具！";
    case 19: return "抱歉，宠物属性不够，暂时不能使用该道具！";
    case 20: return "该用户已经登录了！";
    case 21: return "用户名不正确，请重新输入！";
    case 25: return "该用户不在线！";
    case 26: return "不属于这个角色";
    case 27: return "物品不够呀！";
    case 28: return "已经存在了！";
    case 29: return "这个物品不能被寄卖哦！";
    case 30: return "好像有点问题!辛苦了，再试一下！";
    case 31: return "宠物的等级不够，还不能接受任务哦！";
    case 32: return "物品不够，还没完成任务呢！";
    case 33: return "该任务已经开始了！";
    case 34: return "这个任务已经完成。";
    case 36: return "这个任务不存在哦！";
    case 37: return "咦？是不是任务所在放假啊？再试试！";
    case 39: return "抱歉，宠物的属性还没有达到任务的要求哦！";
    case 40: return "抱歉，您的钱不够！";
    case 50: return "您寄卖的东西已经卖出去了哦！";
    case 51: return "抱歉，这件东西是非卖品哦！";
    case 52:
    case 54:
    case 55: return "这个东西不能使用！";
    case 53: return "已经在使用中";
    case 56: return "此邮箱已被使用，请重新输入！";
    case 100: return "抱歉，请重新操作！";
    default: return nullptr;
    }
}

}  // namespace

void ResultCodeText(int code, std::string& out)
{
    if (const char* text = KnownResultText(code)) {
        out = text;
        return;
    }
    // A 32-bit int takes at most 11 characters with its sign, so 16 bytes hold it and the
    // terminator.
    char number[16];
    std::snprintf(number, sizeof number, "%d", code);
    out = std::string("错误代码：") + number;
}

const char* MessageBoxPage(unsigned flags)
{
    // Either bit is enough: 3 holds bit 1 and gives the yes/no page, while 2 gives the OK page.
    return (flags & 5u) != 0 ? "DlgYesNo.htm" : "DlgOK.htm";
}

std::string FormatTimeLeftAt(uint32_t now, uint32_t start, uint32_t duration)
{
    // Unsigned subtraction survives the clock's wrap: start 0xFFFFFF00 and now 0x100 give 512 ms.
    // With a duration of 60000 that leaves 59488 ms, shown as "00:59" because part seconds are
    // dropped.
    const uint32_t elapsed = now - start;
    int minutes = 0;
    int seconds = 0;
    // Tested before subtracting, since duration - elapsed would wrap to a huge value once the
    // timer has run out.
    if (duration > elapsed) {
        const int left = static_cast<int>((duration - elapsed) / 1000u);
        minutes = left / 60;
        seconds = left % 60;
    }
    char text[32];
    std::snprintf(text, sizeof text, "%02i:%02i", minutes, seconds);
    return text;
}

std::u16string TrimWhitespaceW(const std::u16string& text)
{
    const auto blank = [](char16_t c) { return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n'; };
    size_t begin = 0;
    size_t end = text.size();
    while (begin < end && blank(text[begin]))
        ++begin;
    // For text of blanks only, begin has already reached end, so this loop does not run and the
    // result is empty.
    while (end > begin && blank(text[end - 1]))
        --end;
    return text.substr(begin, end - begin);
}

void ReadRowTemplates(const std::string& page, std::string& shopRow, std::string& cartRow)
{
    TextRange inner;
    // The test uses the length of the whole range, tags included. An empty pair
    // "<shopitem></shopitem>" has length 21 and so sets the template to empty, while a missing
    // pair keeps the old one.
    if (FindTagRange(page, "<shopitem>", "</shopitem>", &inner, 0).second != 0)
        shopRow = page.substr(inner.first, inner.second);
    if (FindTagRange(page, "<buyitem>", "</buyitem>", &inner, 0).second != 0)
        cartRow = page.substr(inner.first, inner.second);
}

std::string ReplaceAllOf(const std::string& text, const std::string& placeholder, const std::string& replacement,
                         bool* found)
{
    if (found)
        *found = false;
    // An empty placeholder would be found at every position without moving pos forward, and the
    // loop would not end.
    if (placeholder.empty())
        return text;
    std::string out;
    size_t pos = 0;
    for (;;) {
        const size_t hit = text.find(placeholder, pos);
        if (hit == std::string::npos)
            break;
        if (found)
            *found = true;
        out.append(text, pos, hit - pos);
        out += replacement;
        // The search goes on behind the match in the source text, so inserted text is not searched
        // again: "aXbX" with X replaced by "XY" gives "aXYbXY".
        pos = hit + placeholder.size();
    }
    out.append(text, pos, std::string::npos);
    return out;
}
