#pragma once
#include "engine/core/base/krFormat.h"
#include "engine/core/base/krString.h"
#include "engine/core/console/krConsoleSink.h"
#include "platform/os/SpinLock.h"

#include <atomic>
#include <cstdint>
#include <mutex>
#include <vector>

// The one console hub through which all text output of the program flows. It
// formats a line once and hands it to every attached sink whose level admits it.
// The hub never owns its sinks: whoever attaches a sink keeps it, and a sink
// destroyed while attached unlinks itself.
//
// One thread at a time delivers lines; other printing threads wait for it
// (sleeping, not spinning), so each line reaches every sink once, in the order
// the lines were printed. The spin lock guards only the sink list.
//
// Message levels: 0 ordinary output, 1 failures of loaders and devices, 2 missing
// items, 3 progress traces. A sink receives a line when its level is at least the
// line's level. Texts may hold colour codes ("^0".."^7", "^^" for a caret); the
// hub passes them unchanged and each sink renders or removes them.
class krConsoleBase
{
public:
    virtual ~krConsoleBase() = default;
    virtual void RecomputeLevel() = 0;
    virtual void AddSink(krConsoleSink* sink) = 0;
    // 1 when the sink was listed and its first entry is removed, else 0.
    virtual int RemoveSink(krConsoleSink* sink) = 0;
    virtual void SetLevel(int32_t level) = 0;
    // A UTF-8 printf-style format with wide-text conventions (see krFormat.h).
    virtual void VPrintf(int32_t level, const char* format, krFormatArgs args) = 0;
    virtual void Print(int32_t level, const krString& text) = 0;
};

class krConsoleHub : public krConsoleBase
{
public:
    krConsoleHub();
    // Unlinks the sinks still listed; they stay their owners'.
    ~krConsoleHub() override;
    krConsoleHub(const krConsoleHub&) = delete;
    krConsoleHub& operator=(const krConsoleHub&) = delete;

    // The largest sink level, never below 0.
    void RecomputeLevel() override;
    // Appends the sink (duplicates allowed) and gives it the hub's level. The
    // sink stays the caller's and must be removed (or destroyed) before it goes.
    void AddSink(krConsoleSink* sink) override;
    // Does not recompute the hub's level. Waits for a line that another thread
    // is delivering, so the sink hears nothing once this returns.
    int RemoveSink(krConsoleSink* sink) override;
    // Sets the hub and every listed sink to the level.
    void SetLevel(int32_t level) override;
    void VPrintf(int32_t level, const char* format, krFormatArgs args) override;
    // Hands the text to every listed sink whose level is at least the line's.
    // A line printed from inside a sink's Output arrives after the current one;
    // a sink added meanwhile starts with the next line, one removed hears no more.
    void Print(int32_t level, const krString& text) override;
    // Every listed sink writes out what it holds, before the program ends
    // abruptly (a library that stops it after reporting).
    void Flush();

    int32_t GetLevel() const { return level_.load(std::memory_order_relaxed); }

    // Level 0, always. The leveled forms skip formatting when the hub's level is
    // below the line's level minus one; the sinks' levels decide the rest.
    template <class... Args> static void Printf(krConsoleHub* hub, const char* format, const Args&... args)
    {
        PrintfAt(hub, 0, format, krMakeFormatArgs(args...));
    }
    template <class... Args>
    static void PrintfLevel1(krConsoleHub* hub, const char* format, const Args&... args)
    {
        PrintfAt(hub, 1, format, krMakeFormatArgs(args...));
    }
    template <class... Args>
    static void PrintfLevel2(krConsoleHub* hub, const char* format, const Args&... args)
    {
        PrintfAt(hub, 2, format, krMakeFormatArgs(args...));
    }
    template <class... Args>
    static void PrintfLevel3(krConsoleHub* hub, const char* format, const Args&... args)
    {
        PrintfAt(hub, 3, format, krMakeFormatArgs(args...));
    }

    // The same on the program's hub.
    template <class... Args> static void Printf(const char* format, const Args&... args)
    {
        PrintfAt(Global(), 0, format, krMakeFormatArgs(args...));
    }
    template <class... Args> static void PrintfLevel1(const char* format, const Args&... args)
    {
        PrintfAt(Global(), 1, format, krMakeFormatArgs(args...));
    }
    template <class... Args> static void PrintfLevel2(const char* format, const Args&... args)
    {
        PrintfAt(Global(), 2, format, krMakeFormatArgs(args...));
    }
    template <class... Args> static void PrintfLevel3(const char* format, const Args&... args)
    {
        PrintfAt(Global(), 3, format, krMakeFormatArgs(args...));
    }

    // The program's one hub: built during static initialisation, never destroyed.
    static krConsoleHub* Global();

private:
    friend class krConsoleSink;
    class Guard;
    class Delivery;
    class ListChange;
    struct PendingLine
    {
        int32_t level;
        krString text;
    };

    static void PrintfAt(krConsoleHub* hub, int32_t level, const char* format, krFormatArgs args);
    void Deliver(int32_t level, const krString& text);
    void EraseAt(size_t position);
    // Unlinks a sink that is being destroyed, every entry of it.
    void RemoveAllEntries(krConsoleSink* sink);

    std::atomic<int32_t> level_{0};
    // Held by the thread that delivers lines, and for every change of the list.
    std::mutex delivery_;
    // Guards the list for readers that do not deliver (the level's recomputation).
    os::SpinLock lock_{os::LockRank::ConsoleSinkList};
    std::vector<krConsoleSink*> sinks_;
    // Lines printed by sinks during a delivery; only the delivering thread uses it.
    std::vector<PendingLine> pending_;
    // The entry being served and the end of the entries the current line goes
    // to, moved down as entries before them are removed.
    size_t cursor_ = 0;
    size_t end_ = 0;
    bool delivering_ = false;
};

// The program's hub (krConsoleHub::Global()).
krConsoleHub* CreateConsoleHub();

// Formatting of console and log lines. Unlike krString::Format these keep long
// text: only beyond kMaxConsoleLineLength is a line cut, with a visible marker.
// A format whose arguments do not match prints as it stands, marked, so the
// line is never lost.
constexpr size_t kMaxConsoleLineLength = size_t(1) << 20;

// The format is UTF-8 text, widened before it is formatted.
krString krFormatConsoleLine(const char* utf8Format, krFormatArgs args);
// The same, appended to text.
void krFormatConsoleLineInto(std::u16string& text, const char* utf8Format, krFormatArgs args);
