#include "engine/core/console/krConsoleHub.h"

#include "platform/os/TextCodec.h"

#include <algorithm>

// The hubs whose lines this thread is delivering, innermost first: what a sink
// does from Output on the delivering thread must not wait for that delivery.
// Outside the unnamed namespace: the hub's Delivery holds one.
struct krConsoleDeliveryFrame
{
    const krConsoleHub* hub;
    const krConsoleDeliveryFrame* outer;
};

namespace
{

using DeliveryFrame = krConsoleDeliveryFrame;

// Lines printed by sinks while a line is being delivered; more are dropped, so a
// sink that prints on every line cannot loop forever.
constexpr size_t kMaxNestedLines = 64;

// The hub whose list lock this thread holds: a sink's SetLevel, called under it,
// comes back for it to recompute the level.
thread_local const krConsoleHub* t_heldHub = nullptr;

thread_local const DeliveryFrame* t_delivering = nullptr;

bool IsDelivering(const krConsoleHub* hub)
{
    for (const DeliveryFrame* frame = t_delivering; frame; frame = frame->outer)
        if (frame->hub == hub) return true;
    return false;
}

} // namespace

class krConsoleHub::Guard
{
public:
    explicit Guard(krConsoleHub& hub) : hub_(hub), reentered_(t_heldHub == &hub)
    {
        if (reentered_) return;
        hub_.lock_.Lock();
        previous_ = t_heldHub;
        t_heldHub = &hub_;
    }
    ~Guard()
    {
        if (reentered_) return;
        t_heldHub = previous_;
        hub_.lock_.Unlock();
    }
    Guard(const Guard&) = delete;
    Guard& operator=(const Guard&) = delete;

private:
    krConsoleHub& hub_;
    bool reentered_;
    const krConsoleHub* previous_ = nullptr;
};

// The right to deliver, which also covers changes of the list. A thread that is
// delivering already holds it.
class krConsoleHub::ListChange
{
public:
    explicit ListChange(krConsoleHub& hub) : hub_(hub), owned_(!IsDelivering(&hub))
    {
        if (!owned_) return;
        os::CheckLockOrder(os::LockRank::ConsoleHub);
        hub_.delivery_.lock();
        os::NoteLockTaken(os::LockRank::ConsoleHub);
    }
    ~ListChange()
    {
        if (!owned_) return;
        os::NoteLockReleased(os::LockRank::ConsoleHub);
        hub_.delivery_.unlock();
    }
    ListChange(const ListChange&) = delete;
    ListChange& operator=(const ListChange&) = delete;

private:
    krConsoleHub& hub_;
    bool owned_;
};

// This thread delivers the hub's lines while it lives.
class krConsoleHub::Delivery
{
public:
    explicit Delivery(krConsoleHub& hub) : lock_(hub), frame_{&hub, t_delivering} { t_delivering = &frame_; }
    ~Delivery() { t_delivering = frame_.outer; }
    Delivery(const Delivery&) = delete;
    Delivery& operator=(const Delivery&) = delete;

private:
    ListChange lock_;
    DeliveryFrame frame_;
};

krConsoleHub::krConsoleHub() = default;

krConsoleHub::~krConsoleHub()
{
    ListChange change(*this);
    Guard guard(*this);
    for (krConsoleSink* sink : sinks_)
        sink->owner_.store(nullptr, std::memory_order_release);
    sinks_.clear();
}

void krConsoleHub::RecomputeLevel()
{
    Guard guard(*this);
    int32_t level = 0;
    for (const krConsoleSink* sink : sinks_)
        level = std::max(level, sink->GetLevel());
    level_.store(level, std::memory_order_relaxed);
}

void krConsoleHub::AddSink(krConsoleSink* sink)
{
    ListChange change(*this);
    Guard guard(*this);
    sinks_.push_back(sink);
    sink->owner_.store(this, std::memory_order_release);
    sink->SetLevel(GetLevel());
}

int krConsoleHub::RemoveSink(krConsoleSink* sink)
{
    ListChange change(*this);
    Guard guard(*this);
    const auto it = std::find(sinks_.begin(), sinks_.end(), sink);
    if (it == sinks_.end()) return 0;
    EraseAt(size_t(it - sinks_.begin()));
    sink->owner_.store(nullptr, std::memory_order_release);
    return 1;
}

void krConsoleHub::RemoveAllEntries(krConsoleSink* sink)
{
    ListChange change(*this);
    Guard guard(*this);
    for (size_t i = sinks_.size(); i-- > 0;)
        if (sinks_[i] == sink) EraseAt(i);
    sink->owner_.store(nullptr, std::memory_order_release);
}

void krConsoleHub::EraseAt(size_t position)
{
    sinks_.erase(sinks_.begin() + ptrdiff_t(position));
    if (!delivering_) return;
    // The entries after it moved down by one; the delivery follows them (the
    // cursor may wrap below 0 here and step back to 0).
    if (position <= cursor_) --cursor_;
    if (position < end_) --end_;
}

void krConsoleHub::Flush()
{
    // The right to deliver keeps the list as it is; the list lock is no place
    // for a sink's writes.
    ListChange change(*this);
    for (krConsoleSink* sink : sinks_)
        sink->Flush();
}

void krConsoleHub::SetLevel(int32_t level)
{
    ListChange change(*this);
    Guard guard(*this);
    level_.store(level, std::memory_order_relaxed);
    for (krConsoleSink* sink : sinks_)
        sink->SetLevel(level);
}

namespace
{

constexpr size_t kKeptLineCapacity = 4096;

// Each thread formats its lines into one string, kept with its block for the
// next line unless a sink kept the text or a sink's own line is being formatted.
struct LineScratch
{
    krString line;
    bool busy = false;
    ~LineScratch();
};
thread_local LineScratch t_scratch;
// Set once the scratch is gone (lines printed at the thread's exit).
thread_local bool t_scratchGone = false;

LineScratch::~LineScratch()
{
    t_scratchGone = true;
}

} // namespace

void krConsoleHub::VPrintf(int32_t level, const char* format, krFormatArgs args)
{
    // Formatted before the lock is taken.
    if (t_scratchGone || t_scratch.busy)
    {
        Print(level, krFormatConsoleLine(format, args));
        return;
    }
    LineScratch& scratch = t_scratch;
    if (scratch.line.IsShared()) scratch.line = krString();
    std::u16string& text = scratch.line.Detach();
    text.clear();
    scratch.busy = true;
    krFormatConsoleLineInto(text, format, args);
    Print(level, scratch.line);
    scratch.busy = false;
    // A rare long line does not keep its memory.
    if (!scratch.line.IsShared() && text.capacity() > kKeptLineCapacity) scratch.line = krString();
}

void krConsoleHub::Print(int32_t level, const krString& text)
{
    if (IsDelivering(this))
    {
        if (pending_.size() < kMaxNestedLines) pending_.push_back({level, text});
        return;
    }
    Delivery delivery(*this);
    Deliver(level, text);
    for (size_t i = 0; i < pending_.size(); ++i)
    {
        // A copy: delivering it may add to the list.
        const PendingLine line = pending_[i];
        Deliver(line.level, line.text);
    }
    pending_.clear();
}

void krConsoleHub::Deliver(int32_t level, const krString& text)
{
    // Every change of the list waits for the delivery or is made by a sink on
    // this thread, which moves the cursor along; so the list is read in place.
    delivering_ = true;
    end_ = sinks_.size();
    for (cursor_ = 0; cursor_ < end_; ++cursor_)
    {
        krConsoleSink* sink = sinks_[cursor_];
        if (sink->GetLevel() >= level) sink->Output(text);
    }
    delivering_ = false;
}

void krConsoleHub::PrintfAt(krConsoleHub* hub, int32_t level, const char* format, krFormatArgs args)
{
    if (hub && (level == 0 || hub->GetLevel() >= level - 1)) hub->VPrintf(level, format, args);
}

krConsoleHub* krConsoleHub::Global()
{
    // Never destroyed: code that runs during static destruction may still print.
    static krConsoleHub* const hub = new krConsoleHub;
    return hub;
}

krConsoleHub* CreateConsoleHub()
{
    return krConsoleHub::Global();
}

namespace
{

// Built before main, as the first code that prints expects.
krConsoleHub* const s_programHub = CreateConsoleHub();

} // namespace

krString krFormatConsoleLine(const char* utf8Format, krFormatArgs args)
{
    // The line is formatted straight into the string's own block.
    krString line;
    krFormatConsoleLineInto(line.Detach(), utf8Format, args);
    return line;
}

void krFormatConsoleLineInto(std::u16string& text, const char* utf8Format, krFormatArgs args)
{
    const std::string_view format = utf8Format ? std::string_view(utf8Format) : std::string_view();
    const size_t start = text.size();
    // Sized once for the format and a few characters per argument.
    text.reserve(start + format.size() + 16 * args.size());
    switch (krFormatAppend(text, format, args, kMaxConsoleLineLength))
    {
    case krFormatResult::Ok:
        break;
    case krFormatResult::TooLong:
        text += u" [line cut]";
        break;
    case krFormatResult::BadFormat:
        text.resize(start);
        os::AppendUtf8AsUtf16(text, format);
        text += u" [format does not match its arguments]";
        break;
    }
}
