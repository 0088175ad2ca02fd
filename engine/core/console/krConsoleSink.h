#pragma once
// A place where console text becomes visible (in-game console, log files, ...).
// The hub hands it every line whose level its own level admits.
#include "engine/core/base/krString.h"

#include <atomic>
#include <cstdint>

class krConsoleHub;

class krConsoleSink
{
public:
    krConsoleSink();
    // A sink that is still listed unlinks itself; derived sinks should call
    // RemoveSink in their own destructor, while their Output still works. Hubs
    // never own their sinks.
    virtual ~krConsoleSink();
    krConsoleSink(const krConsoleSink&) = delete;
    krConsoleSink& operator=(const krConsoleSink&) = delete;

    // Also recomputes the level of the hub that lists this sink.
    virtual void SetLevel(int32_t level);
    virtual int32_t GetLevel() const;
    // One finished line. Runs on the printing thread, one delivery at a time per
    // hub, while other printing threads wait: keep it short, and copy the text to
    // keep it (sharing a krString is enough).
    virtual void Output(const krString& text) = 0;
    // Writes out, before returning, every line it still holds for later: the
    // program may be about to end without its usual close.
    virtual void Flush() {}

    const krString& GetName() const { return name_; }
    krConsoleHub* GetOwnerHub() const { return owner_.load(std::memory_order_acquire); }

protected:
    void SetName(const krString& name) { name_ = name; }

private:
    friend class krConsoleHub;

    std::atomic<int32_t> level_{0};
    std::atomic<krConsoleHub*> owner_{nullptr};
    krString name_;
};
