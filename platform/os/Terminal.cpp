/*
 * Writes whole buffers to descriptors and reads input lines on a background thread. Start spawns a
 * thread that polls the input together with a wake pipe; the bytes pass through LineSplitter,
 * which caps each line at kMaxLineBytes, flags truncation, strips a trailing '\r' and hands the
 * line over. Stop writes to the wake pipe and joins the thread; WaitForEnd blocks until the loop
 * has ended for any reason.
 */
#include "platform/os/Terminal.h"

#include "platform/os/Event.h"

#include <cerrno>
#include <csignal>
#include <string>

#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <unistd.h>

namespace os
{

namespace
{

void StopBrokenPipeSignalOnThisThread()
{
    // Blocking SIGPIPE makes a write to a closed pipe fail with EPIPE instead of ending the
    // process; the mask is per thread, so each writing thread sets it once.
    thread_local bool blocked = false;
    if (blocked) return;
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &set, nullptr);
    blocked = true;
}

// Collects bytes into lines and hands each finished one over.
class LineSplitter
{
public:
    explicit LineSplitter(const TerminalLineReader::LineHandler& onLine) : onLine_(onLine) {}

    void Feed(std::string_view bytes)
    {
        while (!bytes.empty())
        {
            const size_t end = bytes.find('\n');
            // With no '\n', npos takes the whole rest, which stays pending until the next Feed.
            Append(bytes.substr(0, end));
            if (end == std::string_view::npos) return;
            Finish();
            bytes.remove_prefix(end + 1);
        }
    }

    // The input ended: a last line without its line end still counts.
    void End()
    {
        if (!line_.empty() || cut_) Finish();
    }

private:
    void Append(std::string_view part)
    {
        const size_t room = TerminalLineReader::kMaxLineBytes - line_.size();
        // Bytes beyond the cap are dropped up to the line end and the line is marked cut; with a
        // cap of 4, "abcdef\n" gives "abcd" marked cut.
        if (part.size() > room)
        {
            part = part.substr(0, room);
            cut_ = true;
        }
        line_.append(part);
    }

    void Finish()
    {
        std::string_view line = line_;
        // Only one '\r' right before the line end is removed, so CRLF input gives the same lines
        // as LF input.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        onLine_(line, cut_);
        line_.clear();
        cut_ = false;
    }

    const TerminalLineReader::LineHandler& onLine_;
    std::string line_;
    bool cut_ = false;
};

} // namespace

bool IsTerminal(int descriptor)
{
    return ::isatty(descriptor) == 1;
}

bool WriteAll(int descriptor, std::string_view bytes)
{
    StopBrokenPipeSignalOnThisThread();
    while (!bytes.empty())
    {
        const ssize_t written = ::write(descriptor, bytes.data(), bytes.size());
        if (written < 0)
        {
            if (errno == EINTR) continue;
            // EAGAIN comes from a non-blocking descriptor; waiting for POLLOUT avoids spinning on
            // write.
            if (errno != EAGAIN) return false;
            pollfd ready{descriptor, POLLOUT, 0};
            ::poll(&ready, 1, -1);
            continue;
        }
        bytes.remove_prefix(size_t(written));
    }
    return true;
}

struct TerminalLineReader::State
{
    int input = -1;
    int wakeRead = -1;
    int wakeWrite = -1;
    LineHandler onLine;
    Event ended{false};

    ~State()
    {
        ::close(wakeRead);
        ::close(wakeWrite);
    }

    // False when the thread should end.
    bool ReadOnce(LineSplitter& lines)
    {
        pollfd waits[2] = {{input, POLLIN, 0}, {wakeRead, POLLIN, 0}};
        if (::poll(waits, 2, -1) < 0) return errno == EINTR;
        // The wake pipe takes precedence over pending input, so Stop ends the loop even while
        // input keeps arriving.
        if (waits[1].revents != 0) return false;
        if ((waits[0].revents & POLLNVAL) != 0) return false;
        if (waits[0].revents == 0) return true;
        char buffer[4096];
        const ssize_t count = ::read(input, buffer, sizeof buffer);
        if (count < 0) return errno == EINTR || errno == EAGAIN;
        if (count == 0)
        {
            // End of input hands over a last unterminated line before the thread ends.
            lines.End();
            return false;
        }
        lines.Feed(std::string_view(buffer, size_t(count)));
        return true;
    }

    int32_t Run()
    {
        LineSplitter lines(onLine);
        // poll would wait for ever on a descriptor that is not there at all.
        while (input >= 0 && ReadOnce(lines))
        {
        }
        // ended is set on every way out of the loop, including a negative input descriptor.
        ended.Set();
        return 0;
    }
};

TerminalLineReader::TerminalLineReader(std::shared_ptr<State> state) : state_(std::move(state)) {}

std::unique_ptr<TerminalLineReader> TerminalLineReader::Start(int descriptor, LineHandler onLine)
{
    auto state = std::make_shared<State>();
    int wake[2];
    if (::pipe2(wake, O_CLOEXEC | O_NONBLOCK) != 0) return nullptr;
    state->input = descriptor;
    state->wakeRead = wake[0];
    state->wakeWrite = wake[1];
    state->onLine = std::move(onLine);
    std::unique_ptr<TerminalLineReader> reader(new TerminalLineReader(state));
    // The thread holds its own reference to State, so the pipes and the handler stay alive as long
    // as it runs.
    reader->thread_ = Thread::Start([state] { return state->Run(); }, ThreadPriority::Normal);
    if (!reader->thread_.IsStarted()) return nullptr;
    return reader;
}

TerminalLineReader::~TerminalLineReader()
{
    Stop();
}

void TerminalLineReader::Stop()
{
    const char wake = 1;
    [[maybe_unused]] const ssize_t ignored = ::write(state_->wakeWrite, &wake, 1);
    thread_.Join();
}

void TerminalLineReader::WaitForEnd()
{
    state_->ended.Wait();
}

} // namespace os
