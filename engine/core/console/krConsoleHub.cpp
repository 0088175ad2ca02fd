#include "engine/core/console/krConsoleHub.h"

#include "platform/os/TextCodec.h"

#include <algorithm>
#include <cstring>

namespace
{

// Lines printed by sinks while a line is being delivered; more are dropped, so a
// sink that prints on every line cannot loop forever.
constexpr size_t kMaxNestedLines = 64;

// The hub whose lock this thread holds: a sink that calls back into the hub from
// Output must not spin on a lock its own thread holds.
thread_local const krConsoleHub* t_heldHub = nullptr;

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

krConsoleHub::krConsoleHub() = default;

krConsoleHub::~krConsoleHub()
{
    std::vector<krConsoleSink*> sinks;
    {
        Guard guard(*this);
        sinks.swap(sinks_);
    }
    // A sink listed twice is still deleted once.
    std::sort(sinks.begin(), sinks.end());
    sinks.erase(std::unique(sinks.begin(), sinks.end()), sinks.end());
    for (krConsoleSink* sink : sinks)
    {
        sink->owner_.store(nullptr, std::memory_order_release);
        delete sink;
    }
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
    Guard guard(*this);
    sinks_.push_back(sink);
    sink->owner_.store(this, std::memory_order_release);
    sink->SetLevel(GetLevel());
}

int krConsoleHub::RemoveSink(krConsoleSink* sink)
{
    Guard guard(*this);
    const auto it = std::find(sinks_.begin(), sinks_.end(), sink);
    if (it == sinks_.end()) return 0;
    sinks_.erase(it);
    sink->owner_.store(nullptr, std::memory_order_release);
    return 1;
}

void krConsoleHub::RemoveAllEntries(krConsoleSink* sink)
{
    Guard guard(*this);
    std::erase(sinks_, sink);
    sink->owner_.store(nullptr, std::memory_order_release);
}

void krConsoleHub::SetLevel(int32_t level)
{
    Guard guard(*this);
    level_.store(level, std::memory_order_relaxed);
    // By index: a sink's SetLevel may change the list.
    for (size_t i = 0; i < sinks_.size(); ++i)
        sinks_[i]->SetLevel(level);
}

void krConsoleHub::VPrintf(int32_t level, const char* format, krFormatArgs args)
{
    // Formatted before the lock is taken.
    Print(level, krFormatConsoleLine(format, args));
}

void krConsoleHub::Print(int32_t level, const krString& text)
{
    Guard guard(*this);
    if (delivering_)
    {
        if (pending_.size() < kMaxNestedLines) pending_.push_back({level, text});
        return;
    }
    delivering_ = true;
    Deliver(level, text);
    for (size_t i = 0; i < pending_.size(); ++i)
    {
        const PendingLine line = pending_[i];
        Deliver(line.level, line.text);
    }
    pending_.clear();
    delivering_ = false;
}

void krConsoleHub::Deliver(int32_t level, const krString& text)
{
    // A sink's Output may add or remove sinks; a removed one gets nothing more.
    const std::vector<krConsoleSink*> sinks = sinks_;
    for (krConsoleSink* sink : sinks)
        if (IsListed(sink) && sink->GetLevel() >= level) sink->Output(text);
}

bool krConsoleHub::IsListed(const krConsoleSink* sink) const
{
    return std::find(sinks_.begin(), sinks_.end(), sink) != sinks_.end();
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
    const std::u16string format = os::Utf8ToUtf16(utf8Format ? utf8Format : "");
    std::u16string text;
    switch (krFormatAppend(text, format, args, kMaxConsoleLineLength))
    {
    case krFormatResult::Ok:
        break;
    case krFormatResult::TooLong:
        text += u" [line cut]";
        break;
    case krFormatResult::BadFormat:
        text = format + u" [format does not match its arguments]";
        break;
    }
    return krString(std::u16string_view(text));
}
