/*
 * Formats and fans out log lines from one process-wide state, created on first use. The level
 * helpers funnel into Write, which prints and writes the file under the state's mutex, then calls
 * the sinks after letting it go. LogCapture is one such sink: it registers itself for its lifetime
 * and guards its lines with its own mutex.
 */
#include "engine/core/Log.h"

#include <cstdio>
#include <fstream>
#include <map>

namespace engine {
namespace {
struct LogState {
    std::mutex mutex;
    bool toStderr = true;
    LogLevel stderrLeast = LogLevel::Info;
    std::ofstream file;
    std::map<int, Log::Sink> sinks;
    // Ids start at 1 and only count up, so a removed sink's id is not handed out again.
    int nextId = 1;
};
LogState& State() {
    static LogState state;
    return state;
}
} // namespace

const char* LogLevelName(LogLevel level) {
    switch (level) {
    case LogLevel::Info: return "info";
    case LogLevel::Warning: return "warning";
    case LogLevel::Error: return "error";
    }
    return "?";
}

void Log::Info(std::string_view text) { Write(LogLevel::Info, text); }
void Log::Warning(std::string_view text) { Write(LogLevel::Warning, text); }
void Log::Error(std::string_view text) { Write(LogLevel::Error, text); }

void Log::Write(LogLevel level, std::string_view text) {
    // Owning a copy gives the %s below a terminated string, which a string_view does not promise.
    LogLine line{level, std::string(text)};
    std::vector<Sink> sinks;
    {
        std::lock_guard lock(State().mutex);
        auto& s = State();
        // Relies on LogLevel being declared from least to most severe: with Warning (1) as the
        // least, Info (0) is dropped and Error (2) is printed.
        if (s.toStderr && int(level) >= int(s.stderrLeast))
            std::fprintf(stderr, "[%s] %s\n", LogLevelName(level), line.text.c_str());
        if (s.file.is_open()) {
            s.file << '[' << LogLevelName(level) << "] " << line.text << '\n';
            // Flushed per line, so lines already logged leave the stream's buffer even if the
            // process dies soon after.
            s.file.flush();
        }
        for (auto& [id, sink] : s.sinks) sinks.push_back(sink);
    }
    // Sinks run outside the lock so that a sink may log without deadlocking.
    for (auto& sink : sinks) sink(line);
}

void Log::SetStderr(bool on) {
    std::lock_guard lock(State().mutex);
    State().toStderr = on;
}

void Log::SetStderrLevel(LogLevel least) {
    std::lock_guard lock(State().mutex);
    State().stderrLeast = least;
}

bool Log::SetFile(const std::string& path, bool append) {
    std::lock_guard lock(State().mutex);
    auto& s = State();
    // An open stream refuses a second open, so the old file is closed first; an empty path then
    // stops here and counts as success.
    if (s.file.is_open()) s.file.close();
    s.file.clear();
    if (path.empty()) return true;
    s.file.open(path, append ? std::ios::app : std::ios::trunc);
    return s.file.is_open();
}

int Log::AddSink(Sink sink) {
    std::lock_guard lock(State().mutex);
    int id = State().nextId++;
    State().sinks[id] = std::move(sink);
    return id;
}

void Log::RemoveSink(int id) {
    std::lock_guard lock(State().mutex);
    State().sinks.erase(id);
}

LogCapture::LogCapture() {
    sinkId_ = Log::AddSink([this](const LogLine& line) {
        // Sinks run outside the log's lock, so several threads may arrive here at once.
        std::lock_guard lock(mutex_);
        lines_.push_back(line);
    });
}

LogCapture::~LogCapture() { Log::RemoveSink(sinkId_); }

// Returns a copy, so the caller can walk it while other threads go on logging.
std::vector<LogLine> LogCapture::Lines() const {
    std::lock_guard lock(mutex_);
    return lines_;
}

// Case-sensitive substring search; empty text matches as soon as one line is held.
bool LogCapture::Contains(std::string_view text) const {
    std::lock_guard lock(mutex_);
    for (auto& l : lines_)
        if (l.text.find(text) != std::string::npos) return true;
    return false;
}

bool LogCapture::Contains(LogLevel level, std::string_view text) const {
    std::lock_guard lock(mutex_);
    for (auto& l : lines_)
        if (l.level == level && l.text.find(text) != std::string::npos) return true;
    return false;
}

void LogCapture::Clear() {
    std::lock_guard lock(mutex_);
    lines_.clear();
}

} // namespace engine
