#pragma once
// The debug console of a run without a window, on the terminal: every console
// line goes to standard output (coloured only when that is a terminal), and
// every line typed on standard input is echoed through the hub and queued for
// the engine as a script line. The end of the input ends the reading quietly,
// so runs without input (services, pipelines) go on as before.
//
// Printing never waits for the terminal: Output only queues the line under the
// pending lock and wakes the writer thread, which writes it out.
#include "engine/core/console/krConsoleSink.h"
#include "platform/os/Event.h"
#include "platform/os/SpinLock.h"
#include "platform/os/Terminal.h"
#include "platform/os/Thread.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

class krConsoleHub;
class krEngine;

class krDebugConsole : public krConsoleSink
{
public:
    // A terminal that does not read keeps at most this many lines waiting; the
    // writer notes how many it missed.
    static constexpr size_t kMaxPendingLines = 10000;

    // Attaches to the hub at once, at the hub's level; lines printed from now on
    // wait until Open.
    krDebugConsole(krEngine& engine, krConsoleHub* hub, os::TerminalEnds ends = {});
    // Closes the console.
    ~krDebugConsole() override;

    // Starts the writer and waits until it runs, then starts reading lines.
    void Open();
    // Stops reading, leaves the hub and writes every line still waiting.
    void Close();
    // Returns when the input has ended and every typed line was handled, or
    // at once when nothing reads.
    void WaitForInputEnd();

    void Output(const krString& text) override;
    // Writes the waiting lines from the calling thread, in order with the
    // writer's.
    void Flush() override;
    // A typed line: nothing when empty, else printed at level 0 and queued,
    // unchanged, for the engine's end of frame.
    void Execute(const krString& line);

private:
    int32_t RunWriter();
    void WritePending();
    void OnTypedLine(std::string_view line, bool cut);

    krEngine& engine_;
    krConsoleHub* hub_;
    const os::TerminalEnds ends_;
    const bool colours_;

    os::SpinLock pendingLock_;
    std::vector<std::string> pending_;
    size_t dropped_ = 0;

    os::Event ready_{false};
    os::Event wake_{true};
    std::atomic<bool> closing_{false};
    bool closed_ = false;
    // Held while lines are taken and written, by the writer or a flush.
    std::mutex writing_;
    bool outputBroken_ = false;
    os::Thread writer_;
    std::unique_ptr<os::TerminalLineReader> reader_;
};
