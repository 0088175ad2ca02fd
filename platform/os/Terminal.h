#pragma once
// What a console on a terminal needs of the system: lines from an input
// descriptor read on a thread that can be stopped at any time, and whole writes
// to an output descriptor. Standard input and output by default; tests stand a
// pipe in for either.
#include "platform/os/Thread.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <string_view>

namespace os
{

struct TerminalEnds
{
    int input = 0;
    int output = 1;
};

// True when the descriptor is a terminal, where colour sequences make sense.
bool IsTerminal(int descriptor);

// Writes every byte, going on after short writes. False when the descriptor
// cannot take them (closed, or a pipe whose reader has gone); a gone reader never
// ends the process, since the calling thread stops taking the broken-pipe signal.
bool WriteAll(int descriptor, std::string_view bytes);

class TerminalLineReader
{
public:
    // Longer lines are cut to this many bytes and handed over marked as cut.
    static constexpr size_t kMaxLineBytes = size_t(1) << 20;

    // Runs on the reader's thread with one line, without its LF or CR LF. The
    // last line is handed over even without a line end.
    using LineHandler = std::function<void(std::string_view line, bool cut)>;

    // Starts the thread; null when the system cannot make it. The end of the
    // input ends the thread quietly.
    static std::unique_ptr<TerminalLineReader> Start(int descriptor, LineHandler onLine);

    ~TerminalLineReader();
    TerminalLineReader(const TerminalLineReader&) = delete;
    TerminalLineReader& operator=(const TerminalLineReader&) = delete;

    // Wakes the thread wherever it waits and returns when it has ended; a line
    // being handed over is finished first. Lines not yet read stay unread.
    void Stop();
    // Returns when the input has ended and every line was handed over, or after Stop.
    void WaitForEnd();

private:
    struct State;
    explicit TerminalLineReader(std::shared_ptr<State> state);

    std::shared_ptr<State> state_;
    Thread thread_;
};

} // namespace os
