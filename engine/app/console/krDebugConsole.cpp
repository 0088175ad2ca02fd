/*
 * A terminal debug console built from three parts. As a sink, its Output formats each line and
 * queues it. A writer thread drains that queue to the output end. A line reader echoes typed lines
 * and queues them for the engine. Open starts the writer and then the reader. Close stops the
 * reader, detaches from the hub and lets the writer make a final drain before joining it.
 */
#include "engine/app/console/krDebugConsole.h"

#include "engine/app/console/krDebugConsoleLine.h"
#include "engine/core/console/krConsoleHub.h"
#include "engine/runtime/krEngine.h"

krDebugConsole::krDebugConsole(krEngine& engine, krConsoleHub* hub, os::TerminalEnds ends)
    : engine_(engine), hub_(hub), ends_(ends), colours_(os::IsTerminal(ends.output))
{
    SetName(krString(u"krEngine MFC Console"));
    hub_->AddSink(this);
}

krDebugConsole::~krDebugConsole()
{
    Close();
}

void krDebugConsole::Open()
{
    // After Close, or while the writer already runs, Open does nothing.
    if (closed_ || writer_.IsStarted()) return;
    writer_ = os::Thread::Start([this] { return RunWriter(); }, os::ThreadPriority::Normal);
    // Open waits only when the thread started. If it did not, queued lines wait until Flush or
    // Close writes them.
    if (writer_.IsStarted()) ready_.Wait();
    reader_ = os::TerminalLineReader::Start(ends_.input, [this](std::string_view line, bool cut)
                                            { OnTypedLine(line, cut); });
}

void krDebugConsole::Close()
{
    if (closed_) return;
    closed_ = true;
    // Dropping the reader first means no typed line reaches the hub after this sink has left it.
    reader_.reset();
    hub_->RemoveSink(this);
    // Every line is in by now, so the writer's last round takes them all.
    closing_.store(true, std::memory_order_release);
    wake_.Set();
    writer_.Join();
    // If the writer thread never started, the remaining lines are written from this thread.
    if (!writer_.IsStarted()) WritePending();
}

void krDebugConsole::WaitForInputEnd()
{
    if (reader_) reader_->WaitForEnd();
}

void krDebugConsole::Output(const krString& text)
{
    std::string line = BuildDebugConsoleLine(text, colours_);
    {
        os::SpinLockGuard guard(pendingLock_);
        // Beyond the cap a line is counted instead of stored; the next write appends a note with
        // that count.
        if (pending_.size() < kMaxPendingLines)
            pending_.push_back(std::move(line));
        else
            ++dropped_;
    }
    wake_.Set();
}

void krDebugConsole::Flush()
{
    WritePending();
}

void krDebugConsole::Execute(const krString& line)
{
    if (line.IsEmpty()) return;
    hub_->Print(0, line);
    engine_.QueueCommand(line);
}

int32_t krDebugConsole::RunWriter()
{
    ready_.Set();
    for (;;)
    {
        wake_.Wait();
        const bool last = closing_.load(std::memory_order_acquire);
        WritePending();
        if (last) return 0;
    }
}

void krDebugConsole::WritePending()
{
    // The mutex stops a Flush and the writer from interleaving batches, so lines reach the
    // terminal in queue order.
    const std::lock_guard<std::mutex> writing(writing_);
    std::vector<std::string> lines;
    size_t dropped = 0;
    {
        os::SpinLockGuard guard(pendingLock_);
        // Swapping the queue out holds the spin lock only briefly; the slow terminal write happens
        // without it.
        lines.swap(pending_);
        std::swap(dropped, dropped_);
    }
    std::string bytes;
    for (const std::string& line : lines)
        bytes += line;
    if (dropped != 0) bytes += "(" + std::to_string(dropped) + " console lines not shown)\n";
    // A terminal that has gone takes nothing more; the program carries on.
    if (!bytes.empty() && !outputBroken_) outputBroken_ = !os::WriteAll(ends_.output, bytes);
}

void krDebugConsole::OnTypedLine(std::string_view line, bool cut)
{
    // An over-long line is reported and not run, not even in part.
    if (cut)
    {
        krConsoleHub::Printf(hub_, "Typed line longer than %d bytes not run",
                             int32_t(os::TerminalLineReader::kMaxLineBytes));
        return;
    }
    Execute(krString::FromUtf8Bytes(line.data(), line.size()));
}
