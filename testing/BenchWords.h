// The words the benchmark programs print, spelled once for the programs that print them and for
// those that read them.
//
// What a measured program says on its output to the driver that started it (idle_exit_road and
// start_floor to idle_exit_bench): the idle time's start and end, and the moment of its close on
// the system's monotonic clock (BenchWallMs), in milliseconds after the words.
//
// The figures' names (the text before " = " of a figure line, testing/BenchFigure.h): scripts/bench
// reads this list, one kFigure constant a line, for the figure lines a run must print.
#pragma once

inline constexpr char kSayIdleFrom[] = "idle from";
inline constexpr char kSayIdleTo[] = "idle to";
inline constexpr char kSayClosingAt[] = "closing at ";

// clang-format off
inline constexpr char kFigureMd5[] = "MD5 throughput, 64 KB";
inline constexpr char kFigureGifWalkSize[] = "animated GIF walk (17 frames 192x192) size";
inline constexpr char kFigureGifWalkCpu[] = "animated GIF walk (17 frames 192x192) export CPU";
inline constexpr char kFigureGifSpriteSize[] = "animated GIF sprite (17 frames 192x192) size";
inline constexpr char kFigureGifSpriteCpu[] = "animated GIF sprite (17 frames 192x192) export CPU";
inline constexpr char kFigureFreshRecord[] = "parsing a fresh record";
inline constexpr char kFigureScriptLoop[] = "script machine, sum loop of 2,000,000 steps";
inline constexpr char kFigureBuddyList[] = "buddy list with 100 buddies, page load to first paint";
inline constexpr char kFigureShop[] = "shop with 60 goods, page load to first paint";
inline constexpr char kFigureGfxTick[] = "gfx tick, four rows playing 3D (thread CPU)";
inline constexpr char kFigureVantroDib[] = "Vantro: two-line bubble, layout + draw into a memory DIB";
inline constexpr char kFigureVantroShownCpu[] = "Vantro: two-line bubble shown as the program shows it (3 measures, text, paint), thread CPU";
inline constexpr char kFigureVantroShownWall[] = "Vantro: the same, wall time";
inline constexpr char kFigureStart[] = "start to login window";
inline constexpr char kFigureEnterToPet[] = u8"进入游戏 to the pet drawn";
inline constexpr char kFigurePetTickMedian[] = "tick CPU time with the pet on the desktop, median";
inline constexpr char kFigurePetTickP99[] = "tick CPU time with the pet on the desktop, 99th percentile";
inline constexpr char kFigurePetMemory[] = "resident memory with the pet on the desktop";
inline constexpr char kFigureVisitTickMedian[] = "tick CPU time during a buddy's visit, median";
inline constexpr char kFigureVisitTickP99[] = "tick CPU time during a buddy's visit, 99th percentile";
inline constexpr char kFigureVisitMemory[] = "resident memory during a buddy's visit";
inline constexpr char kFigureSecondVisit[] = "a buddy's second visit: its start to the visiting pet drawn";
inline constexpr char kFigureIdleCpu[] = "idle CPU with the pet on the desktop, the program and its wineserver";
inline constexpr char kFigureExit[] = u8"退出 → 确定 to the process's end, median";
// clang-format on
