// The program's diagnostic log: one call writes one tagged piece of text in its console colour.
// Lines go to standard output (GBK, as all narrow text of the program) unless a sink takes them;
// tests read what was logged through a sink, never through standard output.
#pragma once

#include "foundation/core/ConsoleColor.h"

#include <cstdint>
#include <functional>
#include <string>

enum class LogLevel : uint8_t { kDebug, kInfo, kWarning, kError };

// The subsystem a line comes from; written as its bracketed prefix ("[CPP] "), nothing for kNone
// (the rest of a line whose start was logged in another colour).
enum class LogTag : uint8_t {
    kNone,
    kCpp,
    kTlk,
    kTlkPk,
    kBeh,
    kPk,
    kFsm,
    kGfx,
    kCfg,
    kCsv,
    kProfile,
    kWordTable,
    kIm,
    kNet,
    kScript,
};

struct LogRecord {
    LogLevel level;
    LogTag tag;
    uint16_t colour;   // ConsoleColor attributes
    std::string text;  // as printed: line ends the text starts with, the tag's prefix, the rest
};

using LogSink = std::function<void(const LogRecord&)>;

// "[CPP]" and so on; empty for kNone.
const char* LogTagText(LogTag tag);

// Writes the tag's prefix and the formatted text (which carries its own line end, so that parts of
// one line may differ in colour) when the level is logged. Line ends at the start of the text come
// before the prefix.
void Log(LogLevel level, LogTag tag, uint16_t colour, const char* format, ...) __attribute__((format(printf, 4, 5)));

// Whether lines of this level are written (to skip building a long dump nobody sees).
bool LogEnabled(LogLevel level);

// The least level written. It starts from the environment variable FELBIX_LOG ("debug", "info",
// "warning" or "error"; info when unset or unknown).
void SetLogLevel(LogLevel least);
LogLevel GetLogLevel();
bool ParseLogLevel(const std::string& text, LogLevel& level);

// Sends every written record to `sink` instead of the console; an empty sink gives the lines back
// to the console. Returns the sink it replaces. The sink runs under the log's lock: it must not log.
LogSink SetLogSink(LogSink sink);
