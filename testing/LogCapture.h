// Collects what the program logs while it lives (instead of the console), at the given least
// level; gives the previous sink and level back at the end.
#pragma once

#include "foundation/core/Log.h"

#include <mutex>
#include <string>
#include <vector>

class LogCapture {
public:
    explicit LogCapture(LogLevel least = LogLevel::kInfo) : level_(GetLogLevel())
    {
        SetLogLevel(least);
        previous_ = SetLogSink([this](const LogRecord& record) {
            std::lock_guard<std::mutex> hold(lock_);
            records_.push_back(record);
        });
    }
    ~LogCapture()
    {
        SetLogSink(std::move(previous_));
        SetLogLevel(level_);
    }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    // Everything logged so far, as the console would have shown it.
    std::string Text() const
    {
        std::lock_guard<std::mutex> hold(lock_);
        std::string text;
        for (const LogRecord& record : records_)
            text += record.text;
        return text;
    }

    // The text logged so far; the capture starts empty again.
    std::string Take()
    {
        std::string text = Text();
        std::lock_guard<std::mutex> hold(lock_);
        records_.clear();
        return text;
    }

    std::vector<LogRecord> Records() const
    {
        std::lock_guard<std::mutex> hold(lock_);
        return records_;
    }

private:
    LogLevel level_;
    LogSink previous_;
    mutable std::mutex lock_;
    std::vector<LogRecord> records_;
};
