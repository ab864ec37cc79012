// The one kind of movie our Flash control plays: a small catching game. A movie file of this kind
// is a UTF-8 text whose first line is "FELBIXGAME", followed by "key=value" lines ("title",
// "seconds" of one round, "levelup" points per level). The player moves a basket along the bottom
// with the mouse and catches falling fruit (points) while avoiding stones; the game talks to its
// container through the movie commands "startgame", "levelup", "lastscore <score>" and
// "quitgame", as the mini-game window expects of a game movie.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

class MiniGame {
public:
    struct Settings {
        std::u16string title = u"接果果";
        int seconds = 45;
        int levelStep = 100;
    };
    // A movie command: the command and its argument text.
    using Command = std::pair<std::u16string, std::u16string>;
    using Commands = std::vector<Command>;

    enum class Screen { kTitle, kPlaying, kOver };
    enum class Kind { kApple, kPear, kOrange, kStone };
    struct Falling {
        float x, y, speed;
        Kind kind;
    };

    static constexpr int kFruitPoints = 10;
    static constexpr int kOrangePoints = 20;
    static constexpr int kStonePenalty = 15;
    static constexpr int kBasketWidth = 64;
    static constexpr int kItemSize = 22;
    static constexpr int kMaxFalling = 24;

    // False when the bytes are not a game movie. Values out of range keep their defaults.
    static bool Parse(const std::string& bytes, Settings& out);

    MiniGame(const Settings& settings, uint32_t seed);
    ~MiniGame();
    MiniGame(const MiniGame&) = delete;
    MiniGame& operator=(const MiniGame&) = delete;

    // The playing field's size in pixels; the game lays itself out in it.
    void SetField(int width, int height);
    // A press of the left button at the point: the screen's buttons.
    void Click(int x, int y, Commands& out);
    // The mouse moved: the basket follows its x.
    void MoveTo(int x);
    // Time goes on by that many milliseconds: things fall, are caught, the round may end.
    void Step(int milliseconds, Commands& out);
    void Paint(HDC dc, const RECT& field) const;

    Screen GetScreen() const { return screen_; }
    int Score() const { return score_; }
    int Level() const { return level_; }
    int MillisecondsLeft() const { return leftMs_; }
    const std::vector<Falling>& Items() const { return items_; }
    float BasketX() const { return basketX_; }
    // The buttons of the current screen (an empty rectangle for one it does not show).
    RECT StartButton() const;
    RECT QuitButton() const;
    // Drops an item at x from the top (used by the game itself; tests place items with it).
    void Drop(Kind kind, float x, float speed);

private:
    void Start(Commands& out);
    int BasketTop() const { return height_ - 46; }
    uint32_t Random();
    // The scenery (sky, sun, clouds, hills, grass) is drawn once per size and copied each frame;
    // fonts are made once per size and weight.
    void PaintScenery(HDC dc, int width, int height) const;
    HFONT Font(int size, bool bold) const;
    void Text(HDC dc, const std::u16string& text, RECT r, int size, COLORREF color, bool bold, UINT format) const;
    void Button(HDC dc, const RECT& r, const std::u16string& label, COLORREF fill) const;

    Settings settings_;
    Screen screen_ = Screen::kTitle;
    int width_ = 296, height_ = 376;
    int score_ = 0;
    int level_ = 1;
    int leftMs_ = 0;
    int spawnMs_ = 0;
    int caught_ = 0;
    int flashMs_ = 0;  // the basket glows red for a while after a stone
    float basketX_ = 148;
    uint32_t random_;
    std::vector<Falling> items_;
    mutable HBITMAP scenery_ = nullptr;
    mutable SIZE scenerySize_ = {0, 0};
    mutable std::vector<std::pair<int, HFONT>> fonts_;  // key: size * 2 + bold
};
