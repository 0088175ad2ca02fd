/*
 * Turns SIGTERM and SIGINT into bytes on a self-pipe: the handler writes the signal number to the
 * non-blocking write end, and Wait reads the bytes in arrival order, with Cancel's zero byte
 * reading back as None. An open read end marks an installed watch; the destructor restores the old
 * handlers before it closes the pipe.
 */
#include "platform/os/Signals.h"

#include <atomic>
#include <cerrno>
#include <csignal>

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

namespace os
{

namespace
{

// gPrevious is indexed in the same order as this list.
constexpr int kSignals[] = {SIGTERM, SIGINT};
constexpr char kCancelled = 0;

// Only the handler and the one watch touch these.
std::atomic<int> gNoteWrite{-1};
int gNoteRead = -1;
struct sigaction gPrevious[2];

// Async-signal-safe. The pipe does not block: when it is full, a stop is
// already waiting to be read.
void WriteNote(char note)
{
    const int descriptor = gNoteWrite.load(std::memory_order_relaxed);
    if (descriptor < 0) return;
    [[maybe_unused]] const ssize_t ignored = ::write(descriptor, &note, 1);
}

void NoteSignal(int signal)
{
    // write can change errno, which would clobber the value the interrupted code sees.
    const int savedErrno = errno;
    WriteNote(char(signal));
    errno = savedErrno;
}

void ClosePipe()
{
    ::close(gNoteWrite.exchange(-1));
    ::close(gNoteRead);
    gNoteRead = -1;
}

void RestoreHandlers(size_t count)
{
    for (size_t i = 0; i < count; ++i)
        ::sigaction(kSignals[i], &gPrevious[i], nullptr);
}

StopSignal FromNote(char note)
{
    if (note == char(SIGTERM)) return StopSignal::Terminate;
    if (note == char(SIGINT)) return StopSignal::Interrupt;
    return StopSignal::None;
}

} // namespace

std::unique_ptr<StopSignalWatch> StopSignalWatch::Install()
{
    if (gNoteRead >= 0) return nullptr;
    int notes[2];
    if (::pipe2(notes, O_CLOEXEC) != 0) return nullptr;
    ::fcntl(notes[1], F_SETFL, O_NONBLOCK);
    gNoteRead = notes[0];
    gNoteWrite.store(notes[1]);

    struct sigaction action = {};
    action.sa_handler = &NoteSignal;
    sigemptyset(&action.sa_mask);
    // SA_RESTART lets system calls the signal interrupts resume instead of failing with EINTR.
    action.sa_flags = SA_RESTART;
    for (size_t i = 0; i < std::size(kSignals); ++i)
    {
        if (::sigaction(kSignals[i], &action, &gPrevious[i]) == 0) continue;
        // Only the first i handlers were replaced, so only those are put back.
        RestoreHandlers(i);
        ClosePipe();
        return nullptr;
    }
    return std::unique_ptr<StopSignalWatch>(new StopSignalWatch());
}

StopSignalWatch::~StopSignalWatch()
{
    RestoreHandlers(std::size(kSignals));
    ClosePipe();
}

StopSignal StopSignalWatch::Wait()
{
    for (;;)
    {
        char note = kCancelled;
        const ssize_t count = ::read(gNoteRead, &note, 1);
        if (count == 1) return FromNote(note);
        if (count < 0 && errno == EINTR) continue;
        return StopSignal::None;
    }
}

bool StopSignalWatch::Poll(uint32_t milliseconds)
{
    pollfd note = {.fd = gNoteRead, .events = POLLIN, .revents = 0};
    if (::poll(&note, 1, int(milliseconds)) <= 0) return false;
    // Consumes the byte that made the read end ready; its value is dropped, so the caller cannot
    // tell a signal from a cancel.
    Wait();
    return true;
}

void StopSignalWatch::Cancel()
{
    // Kept in the pipe, so a waiter that comes later still wakes.
    WriteNote(kCancelled);
}

} // namespace os
