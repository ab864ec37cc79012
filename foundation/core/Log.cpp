/*
 * Formats a printf-style message, puts the tag's prefix in front and hands the result to the
 * installed sink or to standard output. The level check comes first and does not take the log's
 * mutex, which guards both the sink and the writing. Mutex, sink and level are function-local
 * statics, so they are set up on first use, even when another static constructor logs.
 */
#include "foundation/core/Log.h"

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <vector>

namespace {

std::mutex& LogLock()
{
    static std::mutex lock;
    return lock;
}

LogSink& Sink()
{
    static LogSink sink;
    return sink;
}

LogLevel LevelFromEnvironment()
{
    // Stays in force when the variable is unset or unknown, as ParseLogLevel leaves its output
    // untouched on failure.
    LogLevel level = LogLevel::kInfo;
    const char* value = std::getenv("FELBIX_LOG");
    if (value != nullptr)
        ParseLogLevel(value, level);
    return level;
}

std::atomic<int>& Least()
{
    static std::atomic<int> least(static_cast<int>(LevelFromEnvironment()));
    return least;
}

std::string Format(const char* format, va_list arguments)
{
    char small[512];
    va_list copy;
    // The first vsnprintf uses up the list it gets, so it works on a copy and the original remains
    // for a second pass.
    va_copy(copy, arguments);
    const int length = std::vsnprintf(small, sizeof small, format, copy);
    va_end(copy);
    if (length < 0)
        return std::string();
    // The length leaves out the terminating zero: 511 characters still fit, 512 take the second
    // pass.
    if (static_cast<size_t>(length) < sizeof small)
        return std::string(small, static_cast<size_t>(length));
    std::vector<char> large(static_cast<size_t>(length) + 1);
    std::vsnprintf(large.data(), large.size(), format, arguments);
    return std::string(large.data(), static_cast<size_t>(length));
}

}  // namespace

const char* LogTagText(LogTag tag)
{
    switch (tag) {
    case LogTag::kNone: return "";
    case LogTag::kCpp: return "[CPP]";
    case LogTag::kTlk: return "[TLK]";
    case LogTag::kTlkPk: return "[TLK][PK]";
    case LogTag::kBeh: return "[BEH]";
    case LogTag::kPk: return "[PK]";
    case LogTag::kFsm: return "[FSM]";
    case LogTag::kGfx: return "[GFX]";
    case LogTag::kCfg: return "[CFG]";
    case LogTag::kCsv: return "[CSV]";
    case LogTag::kProfile: return "[PROFILE]";
    case LogTag::kWordTable: return "[WORDTABLE]";
    case LogTag::kIm: return "[IM]";
    case LogTag::kNet: return "[NET]";
    case LogTag::kScript: return "[SCRIPT]";
    }
    return "";
}

bool LogEnabled(LogLevel level)
{
    // Relaxed order is enough, because no other data is published through the level.
    return static_cast<int>(level) >= Least().load(std::memory_order_relaxed);
}

void SetLogLevel(LogLevel least)
{
    Least().store(static_cast<int>(least), std::memory_order_relaxed);
}

LogLevel GetLogLevel()
{
    return static_cast<LogLevel>(Least().load(std::memory_order_relaxed));
}

bool ParseLogLevel(const std::string& text, LogLevel& level)
{
    static const struct {
        const char* name;
        LogLevel level;
    } names[] = {
        {"debug", LogLevel::kDebug},
        {"info", LogLevel::kInfo},
        {"warning", LogLevel::kWarning},
        {"error", LogLevel::kError},
    };
    for (const auto& entry : names) {
        if (text == entry.name) {
            level = entry.level;
            return true;
        }
    }
    return false;
}

LogSink SetLogSink(LogSink sink)
{
    std::lock_guard<std::mutex> hold(LogLock());
    LogSink previous = std::move(Sink());
    Sink() = std::move(sink);
    return previous;
}

void Log(LogLevel level, LogTag tag, uint16_t colour, const char* format, ...)
{
    if (!LogEnabled(level))
        return;
    va_list arguments;
    va_start(arguments, format);
    const std::string body = Format(format, arguments);
    va_end(arguments);

    LogRecord record{level, tag, colour, std::string()};
    // For two line ends followed by abc, breaks is 2 and the prefix goes between them and abc; a
    // text of line ends alone gets the prefix at its end.
    const size_t start = body.find_first_not_of('\n');
    const size_t breaks = start == std::string::npos ? body.size() : start;
    record.text.assign(body, 0, breaks);
    if (tag != LogTag::kNone) {
        record.text += LogTagText(tag);
        record.text += ' ';
    }
    record.text.append(body, breaks, std::string::npos);

    // Held through the output, so records from several threads do not mix.
    std::lock_guard<std::mutex> hold(LogLock());
    if (Sink()) {
        Sink()(record);
        return;
    }
    if (colour == ConsoleColor::kDefault) {
        std::fputs(record.text.c_str(), stdout);
        std::fflush(stdout);
        return;
    }
    // Its destructor flushes the text before restoring the colour, and runs before the lock is
    // released.
    ConsoleColor scope(colour);
    std::fputs(record.text.c_str(), stdout);
}
