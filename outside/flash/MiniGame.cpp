/*
 * Runs and paints a small catching game on a GDI device context. Parse turns movie text into
 * settings; a click on the start button begins a round, and Step then drops, moves and catches
 * items against the clock, appending what happens to the caller's command list. The current screen
 * gates it all: Step does nothing outside a round, and the buttons are empty rectangles during
 * one. Painting leaves the game state alone and fills only the scenery and font caches, which the
 * destructor frees.
 */
#include "outside/flash/MiniGame.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>

namespace {

// Empty for malformed UTF-8 as well as for empty input, because the strict flag makes the
// measuring call fail. Parse relies on that to turn down a bad title.
std::u16string Utf16Of(const std::string& utf8)
{
    std::u16string out;
    if (utf8.empty())
        return out;
    const int n =
        MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
    if (n <= 0)
        return out;
    out.resize(static_cast<size_t>(n));
    // The strict flag is not needed again: the same bytes have just passed the measuring call.
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), reinterpret_cast<LPWSTR>(&out[0]), n);
    return out;
}

// Digits and the minus sign are ASCII, so widening each char gives the right UTF-16 unit.
std::u16string Number(int value)
{
    const std::string text = std::to_string(value);
    return std::u16string(text.begin(), text.end());
}

void Fill(HDC dc, const RECT& rect, COLORREF color)
{
    HBRUSH brush = CreateSolidBrush(color);
    FillRect(dc, &rect, brush);
    DeleteObject(brush);
}

// Hides the GDI function of the same name in this namespace, hence the leading :: on the call
// inside.
void Ellipse(HDC dc, int left, int top, int right, int bottom, COLORREF fill, COLORREF line)
{
    HBRUSH brush = CreateSolidBrush(fill);
    HPEN pen = CreatePen(PS_SOLID, 1, line);
    HGDIOBJ oldBrush = SelectObject(dc, brush);
    HGDIOBJ oldPen = SelectObject(dc, pen);
    ::Ellipse(dc, left, top, right, bottom);
    // The old objects go back first: GDI does not properly delete a brush or pen that is still
    // selected into a device context.
    SelectObject(dc, oldBrush);
    SelectObject(dc, oldPen);
    DeleteObject(brush);
    DeleteObject(pen);
}

// RoundRect takes the width and height of the corner ellipse, so a radius of 14 rounds each corner
// over 7 pixels.
void RoundBox(HDC dc, const RECT& r, int radius, COLORREF fill, COLORREF line)
{
    HBRUSH brush = CreateSolidBrush(fill);
    HPEN pen = CreatePen(PS_SOLID, 2, line);
    HGDIOBJ oldBrush = SelectObject(dc, brush);
    HGDIOBJ oldPen = SelectObject(dc, pen);
    RoundRect(dc, r.left, r.top, r.right, r.bottom, radius, radius);
    SelectObject(dc, oldBrush);
    SelectObject(dc, oldPen);
    DeleteObject(brush);
    DeleteObject(pen);
}

// cx, cy is the item's centre, but the shape is not quite symmetrical about it: at size 22 r is
// 11, an apple spans cy - 9 to cy + 13 and its stalk reaches cy - 15.
void DrawItem(HDC dc, MiniGame::Kind kind, int cx, int cy, int size)
{
    const int r = size / 2;
    switch (kind) {
    case MiniGame::Kind::kApple:
        Ellipse(dc, cx - r, cy - r + 2, cx + r, cy + r + 2, RGB(220, 40, 40), RGB(150, 20, 20));
        Ellipse(dc, cx - r / 2, cy - r / 2, cx - r / 2 + 5, cy - r / 2 + 5, RGB(255, 170, 170), RGB(255, 170, 170));
        break;
    case MiniGame::Kind::kPear:
        Ellipse(dc, cx - r + 2, cy - 2, cx + r - 2, cy + r + 3, RGB(200, 210, 60), RGB(130, 140, 30));
        Ellipse(dc, cx - r / 2, cy - r, cx + r / 2, cy + 3, RGB(200, 210, 60), RGB(130, 140, 30));
        break;
    case MiniGame::Kind::kOrange:
        Ellipse(dc, cx - r, cy - r + 2, cx + r, cy + r + 2, RGB(255, 150, 20), RGB(190, 100, 0));
        Ellipse(dc, cx - 2, cy - 2, cx + 2, cy + 2, RGB(230, 120, 0), RGB(230, 120, 0));
        break;
    case MiniGame::Kind::kStone:
        Ellipse(dc, cx - r, cy - r + 5, cx + r, cy + r, RGB(120, 120, 128), RGB(70, 70, 76));
        Ellipse(dc, cx - r / 2, cy - r / 3 + 3, cx, cy + 2, RGB(160, 160, 168), RGB(160, 160, 168));
        // Returns instead of breaking, so a stone gets no stalk or leaf.
        return;
    }
    // The stalk and a leaf on every fruit.
    HPEN stalk = CreatePen(PS_SOLID, 2, RGB(110, 70, 30));
    HGDIOBJ old = SelectObject(dc, stalk);
    MoveToEx(dc, cx, cy - r + 3, nullptr);
    LineTo(dc, cx + 2, cy - r - 4);
    SelectObject(dc, old);
    DeleteObject(stalk);
    Ellipse(dc, cx + 2, cy - r - 4, cx + 10, cy - r + 1, RGB(60, 170, 60), RGB(30, 120, 30));
}

}  // namespace

// Lines without an equals sign and unknown keys are skipped, and of a repeated key the last
// acceptable value counts. out is untouched when the result is false.
bool MiniGame::Parse(const std::string& bytes, Settings& out)
{
    static const char kMagic[] = "FELBIXGAME";
    // compare clips its range to the string, so input shorter than the byte-order mark is merely
    // unequal.
    size_t start = bytes.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
    if (bytes.compare(start, sizeof(kMagic) - 1, kMagic) != 0)
        return false;
    // Whatever follows the magic on the first line is ignored, as reading resumes at the first
    // newline.
    size_t at = bytes.find('\n', start);
    while (at != std::string::npos && at < bytes.size()) {
        // at is the newline before the line being read. With no further newline find gives npos,
        // which min clips to the size, so an unterminated last line is read too; after a final
        // newline the line is simply empty.
        const size_t end = std::min(bytes.find('\n', at + 1), bytes.size());
        std::string line = bytes.substr(at + 1, end - at - 1);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        // Splits at the first equals sign, so a title may contain more of them.
        const size_t equals = line.find('=');
        if (equals != std::string::npos) {
            const std::string key = line.substr(0, equals), value = line.substr(equals + 1);
            // A number outside int, or with anything but blanks around it, reads 0: out of range.
            int number = 0;
            // Blanks are trimmed for the number only; a title keeps its own. A value of 60 with
            // blanks around it reads 60, while 60s stops at the s and becomes 0, which fails both
            // range checks below.
            const char* first = value.data();
            const char* last = first + value.size();
            while (first < last && (*first == ' ' || *first == '\t'))
                ++first;
            while (last > first && (last[-1] == ' ' || last[-1] == '\t'))
                --last;
            const auto read = std::from_chars(first, last, number);
            if (read.ec != std::errc() || read.ptr != last)
                number = 0;
            // The limit of 64 counts UTF-8 bytes, which is 21 Chinese characters of three bytes
            // each.
            if (key == "title" && !value.empty() && value.size() <= 64 && !Utf16Of(value).empty())
                out.title = Utf16Of(value);
            else if (key == "seconds" && number >= 1 && number <= 600)
                out.seconds = number;
            else if (key == "levelup" && number >= 10 && number <= 100000)
                out.levelStep = number;
        }
        at = end < bytes.size() ? end : std::string::npos;
    }
    return true;
}

// A zero state would make Random return 0 forever, so a zero seed is replaced.
MiniGame::MiniGame(const Settings& settings, uint32_t seed) : settings_(settings), random_(seed ? seed : 0x9E3779B9u)
{
    // Set here as well as in Start, so that MillisecondsLeft tells the full round while the title
    // still shows.
    leftMs_ = settings_.seconds * 1000;
}

MiniGame::~MiniGame()
{
    if (scenery_ != nullptr)
        DeleteObject(scenery_);
    for (const auto& font : fonts_)
        DeleteObject(font.second);
}

// Entries stay until the destructor, so a returned font must not be deleted by its user. Size 14
// has key 28 plain and 29 bold, so no two size and weight pairs collide.
HFONT MiniGame::Font(int size, bool bold) const
{
    const int key = size * 2 + (bold ? 1 : 0);
    for (const auto& font : fonts_)
        if (font.first == key)
            return font.second;
    // A negative height asks GDI for the character height rather than the cell height, which
    // includes internal leading.
    HFONT font = CreateFontW(-size, 0, 0, 0, bold ? FW_BOLD : FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0,
                             ANTIALIASED_QUALITY, 0, L"SimSun");
    fonts_.emplace_back(key, font);
    return font;
}

// Without DT_NOPREFIX an ampersand in a title would vanish and underline the next character. The
// text colour and background mode stay changed on dc; Paint undoes them with RestoreDC.
void MiniGame::Text(HDC dc, const std::u16string& text, RECT r, int size, COLORREF color, bool bold, UINT format) const
{
    HGDIOBJ old = SelectObject(dc, Font(size, bold));
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, color);
    DrawTextW(dc, reinterpret_cast<LPCWSTR>(text.c_str()), static_cast<int>(text.size()), &r, format | DT_NOPREFIX);
    SelectObject(dc, old);
}

void MiniGame::Button(HDC dc, const RECT& r, const std::u16string& label, COLORREF fill) const
{
    // The shadow is drawn first, so that the button covers all of it but a strip at the right and
    // bottom.
    RECT shadow = r;
    OffsetRect(&shadow, 2, 3);
    RoundBox(dc, shadow, 14, RGB(120, 90, 40), RGB(120, 90, 40));
    RoundBox(dc, r, 14, fill, RGB(255, 255, 255));
    Text(dc, label, r, 16, RGB(255, 255, 255), true, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
}

void MiniGame::PaintScenery(HDC dc, int w, int h) const
{
    // Sky in bands from deep to pale blue, sun, clouds, hills and the grass.
    const int bands = 32;
    for (int band = 0; band < bands; ++band) {
        // Multiplying before dividing makes each band start where the last ended and the final one
        // end at h: for h 376 the bands run 0 to 11, 11 to 23, and so on up to 376.
        RECT r{0, h * band / bands, w, h * (band + 1) / bands};
        Fill(dc, r, RGB(110 + band * 112 / bands, 170 + band * 72 / bands, 235 + band * 16 / bands));
    }
    Ellipse(dc, w - 70, 18, w - 26, 62, RGB(255, 225, 90), RGB(250, 200, 60));
    Ellipse(dc, 14, 30, 84, 52, RGB(255, 255, 255), RGB(255, 255, 255));
    Ellipse(dc, 40, 22, 100, 50, RGB(255, 255, 255), RGB(255, 255, 255));
    // The hills reach past the bitmap's edges, where GDI clips them; the grass comes last to cover
    // their feet.
    Ellipse(dc, -60, h - 120, w / 2 + 40, h + 60, RGB(120, 190, 90), RGB(120, 190, 90));
    Ellipse(dc, w / 3, h - 100, w + 80, h + 80, RGB(100, 175, 75), RGB(100, 175, 75));
    RECT grass{0, h - 22, w, h};
    Fill(dc, grass, RGB(80, 150, 60));
}

// A xorshift generator: a nonzero state stays nonzero, and the same seed with the same calls
// repeats the same game.
uint32_t MiniGame::Random()
{
    random_ ^= random_ << 13;
    random_ ^= random_ >> 17;
    random_ ^= random_ << 5;
    return random_;
}

// The minimum width keeps the range of drop positions in Step above zero: at 120 it is 120 - 44 =
// 76. Without it a narrow window could lead to a division by zero there.
void MiniGame::SetField(int width, int height)
{
    width_ = std::max(width, 120);
    height_ = std::max(height, 160);
    basketX_ = std::min<float>(basketX_, static_cast<float>(width_));
}

// Laid out from the size given to SetField, whereas Paint takes the panel from its own field
// argument, so both must be given the same size. At 296 by 376 this button spans x 84 to 212 from
// y 233, and the quit button starts at y 281.
RECT MiniGame::StartButton() const
{
    if (screen_ == Screen::kPlaying)
        return RECT{0, 0, 0, 0};
    const int top = height_ * 62 / 100;
    return RECT{width_ / 2 - 64, top, width_ / 2 + 64, top + 36};
}

RECT MiniGame::QuitButton() const
{
    if (screen_ == Screen::kPlaying)
        return RECT{0, 0, 0, 0};
    const int top = height_ * 62 / 100 + 48;
    return RECT{width_ / 2 - 64, top, width_ / 2 + 64, top + 36};
}

// spawnMs_ at 0 makes the first Step drop an item at once. The basket stays where the mouse left
// it, and the random sequence runs on from the last round.
void MiniGame::Start(Commands& out)
{
    screen_ = Screen::kPlaying;
    score_ = 0;
    level_ = 1;
    caught_ = 0;
    leftMs_ = settings_.seconds * 1000;
    spawnMs_ = 0;
    flashMs_ = 0;
    items_.clear();
    out.emplace_back(u"startgame", u"");
}

// Quitting only reports the command; the screen stays as it is, and closing is left to the
// container.
void MiniGame::Click(int x, int y, Commands& out)
{
    const POINT point{x, y};
    const RECT start = StartButton(), quit = QuitButton();
    if (PtInRect(&start, point))
        Start(out);
    else if (PtInRect(&quit, point))
        out.emplace_back(u"quitgame", u"");
}

void MiniGame::MoveTo(int x)
{
    // Keeps the whole basket in the field: at width 296 its centre stays between 32 and 264.
    const float half = kBasketWidth / 2.0f;
    basketX_ = std::min(std::max(static_cast<float>(x), half), static_cast<float>(width_) - half);
}

void MiniGame::Drop(Kind kind, float x, float speed)
{
    // A full field drops the new item without a word.
    if (items_.size() >= static_cast<size_t>(kMaxFalling))
        return;
    // Starts a full item size above the field, so that it slides in rather than popping up.
    items_.push_back(Falling{x, -static_cast<float>(kItemSize), speed, kind});
}

void MiniGame::Step(int milliseconds, Commands& out)
{
    if (screen_ != Screen::kPlaying || milliseconds <= 0)
        return;
    // A longer gap counts as 200 ms, so after a stall the items do not leap and the round does not
    // run out at once.
    milliseconds = std::min(milliseconds, 200);
    flashMs_ = std::max(0, flashMs_ - milliseconds);
    spawnMs_ -= milliseconds;
    if (spawnMs_ <= 0) {
        // Drops come faster by 110 ms a level: 900 at level 1, 790 at level 2, 350 at level 6, and
        // 260 from level 7 on.
        spawnMs_ = std::max(260, 900 - 110 * (level_ - 1));
        const uint32_t pick = Random() % 100;
        // About 40 in 100 are apples, 25 pears, 15 oranges and 20 stones.
        const Kind kind = pick < 40 ? Kind::kApple : pick < 65 ? Kind::kPear : pick < 80 ? Kind::kOrange : Kind::kStone;
        // Keeps an item's width clear at both sides: at width 296 x runs from 22 to 273.
        const float x = kItemSize + static_cast<float>(Random() % static_cast<uint32_t>(width_ - 2 * kItemSize));
        // Speed is in pixels per millisecond: 0.09 to 0.129 at level 1, or 90 to 129 pixels a
        // second.
        Drop(kind, x, 0.09f + 0.025f * static_cast<float>(level_ - 1) + static_cast<float>(Random() % 40) / 1000.0f);
    }
    const float top = static_cast<float>(BasketTop());
    for (auto it = items_.begin(); it != items_.end();) {
        const float before = it->y;
        it->y += it->speed * static_cast<float>(milliseconds);
        // Tests whether the item's lower edge passed the rim during this step, not whether it is
        // there now, so a fast item cannot slip through between two steps. With the rim at 330, a
        // move of y from 310 to 325 takes the edge from 321 to 336 and counts.
        const bool crossed = before + kItemSize / 2.0f < top && it->y + kItemSize / 2.0f >= top;
        // Four pixels of grace at each side: a basket at 148 catches from 112 to 184.
        const bool inside = it->x >= basketX_ - kBasketWidth / 2.0f - 4 && it->x <= basketX_ + kBasketWidth / 2.0f + 4;
        if (crossed && inside) {
            if (it->kind == Kind::kStone) {
                score_ = std::max(0, score_ - kStonePenalty);
                flashMs_ = 400;
            } else {
                score_ += it->kind == Kind::kOrange ? kOrangePoints : kFruitPoints;
                ++caught_;
            }
            // erase already gives the next item, so the advance at the loop's end must be skipped.
            it = items_.erase(it);
            continue;
        }
        // A missed item costs nothing and goes once its centre is below the field.
        if (it->y > static_cast<float>(height_))
            it = items_.erase(it);
        else
            ++it;
    }
    // A loop, since one step can earn several levels, each with its own command: with a step of
    // 10, an orange takes the score from 0 to 20 and the level from 1 to 3. A stone lowers the
    // score but not the level.
    while (score_ >= level_ * settings_.levelStep) {
        ++level_;
        out.emplace_back(u"levelup", u"");
    }
    // The clock runs after the catches, so fruit caught in the last step still counts in the score
    // reported.
    leftMs_ -= milliseconds;
    if (leftMs_ <= 0) {
        leftMs_ = 0;
        screen_ = Screen::kOver;
        items_.clear();
        out.emplace_back(u"lastscore", Number(score_));
    }
}

void MiniGame::Paint(HDC dc, const RECT& field) const
{
    const int w = field.right - field.left, h = field.bottom - field.top;
    if (w <= 0 || h <= 0)
        return;
    if (scenery_ == nullptr || scenerySize_.cx != w || scenerySize_.cy != h) {
        if (scenery_ != nullptr)
            DeleteObject(scenery_);
        // Made from dc, not from the memory context, whose initial bitmap is monochrome and would
        // give a monochrome copy.
        scenery_ = CreateCompatibleBitmap(dc, w, h);
        scenerySize_ = {w, h};
        HDC memory = CreateCompatibleDC(dc);
        HGDIOBJ old = SelectObject(memory, scenery_);
        PaintScenery(memory, w, h);
        SelectObject(memory, old);
        DeleteDC(memory);
    }
    HDC memory = CreateCompatibleDC(dc);
    HGDIOBJ oldBitmap = SelectObject(memory, scenery_);
    BitBlt(dc, field.left, field.top, w, h, memory, 0, 0, SRCCOPY);
    SelectObject(memory, oldBitmap);
    DeleteDC(memory);
    // From here on 0, 0 is the field's corner; the copy above ran before the shift and so adds
    // field.left and field.top itself. RestoreDC at the end undoes the origin and the text
    // settings.
    const int saved = SaveDC(dc);
    SetViewportOrgEx(dc, field.left, field.top, nullptr);

    const RECT header{0, 0, w, 28};
    if (screen_ == Screen::kPlaying) {
        // Items, basket and header are painted in that order, so a new item appears from under the
        // header.
        for (const Falling& item : items_)
            DrawItem(dc, item.kind, static_cast<int>(item.x), static_cast<int>(item.y), kItemSize);
        // The basket: a woven brown bowl with a rim.
        const int bx = static_cast<int>(basketX_), top = BasketTop();
        const COLORREF body = flashMs_ > 0 ? RGB(210, 60, 50) : RGB(170, 110, 50);
        RECT rim{bx - kBasketWidth / 2 - 3, top - 3, bx + kBasketWidth / 2 + 3, top + 5};
        RoundBox(dc, RECT{bx - kBasketWidth / 2, top, bx + kBasketWidth / 2, top + 26}, 16, body, RGB(110, 70, 30));
        RoundBox(dc, rim, 6, RGB(200, 140, 70), RGB(110, 70, 30));
        HPEN weave = CreatePen(PS_SOLID, 1, RGB(120, 75, 35));
        HGDIOBJ old = SelectObject(dc, weave);
        // A weave line every 9 pixels inside the bowl: for bx 148 they stand at 124, 133 and so on
        // to 178.
        for (int x = bx - kBasketWidth / 2 + 8; x < bx + kBasketWidth / 2; x += 9) {
            MoveToEx(dc, x, top + 6, nullptr);
            LineTo(dc, x, top + 24);
        }
        SelectObject(dc, old);
        DeleteObject(weave);
        // Score, level and time left.
        Fill(dc, header, RGB(60, 110, 170));
        // Rounds up, so 1 ms left still shows 1 and 0 does not show while the round runs.
        const int seconds = (leftMs_ + 999) / 1000;
        Text(dc, u"得分 " + Number(score_), RECT{8, 0, w / 2, 28}, 14, RGB(255, 255, 255), true,
             DT_LEFT | DT_VCENTER | DT_SINGLELINE);
        Text(dc, u"第" + Number(level_) + u"关", RECT{0, 0, w, 28}, 14, RGB(255, 240, 150), true,
             DT_CENTER | DT_VCENTER | DT_SINGLELINE);
        Text(dc, u"时间 " + Number(seconds), RECT{w / 2, 0, w - 8, 28}, 14,
             seconds <= 5 ? RGB(255, 150, 150) : RGB(255, 255, 255), true, DT_RIGHT | DT_VCENTER | DT_SINGLELINE);
    } else {
        // A panel with the title, the rules or the result, and the two buttons.
        RECT panel{18, h / 6, w - 18, h * 62 / 100 + 100};
        RoundBox(dc, panel, 20, RGB(255, 250, 232), RGB(230, 170, 60));
        Text(dc, settings_.title, RECT{panel.left, panel.top + 12, panel.right, panel.top + 46}, 24, RGB(200, 90, 20),
             true, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
        RECT body{panel.left + 16, panel.top + 52, panel.right - 16, h * 62 / 100 - 8};
        if (screen_ == Screen::kTitle) {
            Text(dc,
                 u"移动鼠标，用篮子接住掉下来的水果！\n苹果、梨子 +" + Number(kFruitPoints) + u"，橘子 +" +
                     Number(kOrangePoints) + u"\n小心石头 -" + Number(kStonePenalty) + u"\n每局 " +
                     Number(settings_.seconds) + u" 秒",
                 body, 13, RGB(80, 60, 40), false, DT_CENTER | DT_WORDBREAK);
            DrawItem(dc, Kind::kApple, panel.left + 40, body.bottom - 14, 22);
            DrawItem(dc, Kind::kOrange, panel.right - 40, body.bottom - 14, 22);
            Button(dc, StartButton(), u"开始游戏", RGB(240, 130, 40));
            Button(dc, QuitButton(), u"退  出", RGB(120, 150, 190));
        } else {
            Text(dc, u"时间到！", RECT{body.left, body.top, body.right, body.top + 24}, 16, RGB(80, 60, 40), true,
                 DT_CENTER | DT_SINGLELINE);
            Text(dc, u"得分：" + Number(score_), RECT{body.left, body.top + 26, body.right, body.top + 60}, 26,
                 RGB(220, 60, 40), true, DT_CENTER | DT_SINGLELINE);
            Text(dc, u"接到水果 " + Number(caught_) + u" 个，到达第" + Number(level_) + u"关",
                 RECT{body.left, body.top + 64, body.right, body.top + 84}, 13, RGB(80, 60, 40), false,
                 DT_CENTER | DT_SINGLELINE);
            Button(dc, StartButton(), u"再玩一次", RGB(240, 130, 40));
            Button(dc, QuitButton(), u"退出游戏", RGB(120, 150, 190));
        }
    }
    RestoreDC(dc, saved);
}
