#pragma once
// What SDL's keyboard, mouse and joysticks share: the cooperative level, the
// ring of records, and acquisition, lost when the window of a foreground
// device leaves the front. Each device turns its own SDL events into records.
#include "platform/input/RecordRing.h"
#include "platform/input/SdlInputSystem.h"

#include <SDL.h>

namespace input
{

template <class Interface> class SdlDevice : public Interface, public os::SdlEventObserver
{
public:
    explicit SdlDevice(SdlInputSystem& system) : system_(system) { system_.AddDevice(this); }
    ~SdlDevice() override { system_.RemoveDevice(this); }
    SdlDevice(const SdlDevice&) = delete;
    SdlDevice& operator=(const SdlDevice&) = delete;

    bool SetCooperativeLevel(os::Window* window, uint32_t flags) override
    {
        using namespace Cooperation;
        const auto exactlyOne = [flags](uint32_t a, uint32_t b)
        { return ((flags & a) != 0) != ((flags & b) != 0); };
        if (acquired_ || (flags & ~(Exclusive | NonExclusive | Foreground | Background | NoWindowsKey)) ||
            !exactlyOne(Exclusive, NonExclusive) || !exactlyOne(Foreground, Background))
            return false;
        window_ = window;
        const auto* sdlWindow = dynamic_cast<const os::SdlWindow*>(window);
        windowId_ = sdlWindow ? sdlWindow->GetSdlId() : 0;
        flags_ = flags;
        return true;
    }

    bool SetBufferSize(uint32_t records) override
    {
        if (acquired_ || records == 0 || records > kMaxBufferSize) return false;
        ring_.SetCapacity(records);
        return true;
    }

    Result Acquire() override
    {
        if (acquired_) return Result::Ok;
        if (!CanRead()) return Result::NotAcquired;
        acquired_ = true;
        lost_ = false;
        ring_.Clear();
        OnAcquired();
        return Result::Ok;
    }

    void Unacquire() override
    {
        if (acquired_) Release();
        lost_ = false;
    }

    Result Read(std::span<Record> records, uint32_t& count) override
    {
        count = 0;
        const Result status = CheckStatus();
        lost_ = false;
        if (status != Result::Ok) return status;
        if (ring_.GetCapacity() == 0) return Result::Failed;
        count = ring_.Take(records);
        return Result::Ok;
    }

    void OnSdlEvent(const SDL_Event& event) final
    {
        if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_FOCUS_LOST &&
            event.window.windowID == windowId_ && windowId_ != 0 && IsForegroundOnly() && acquired_)
            Lose();
        Translate(event);
    }

protected:
    // A device's own events; records only count while it is acquired.
    virtual void Translate(const SDL_Event& event) = 0;
    virtual void OnAcquired() {}
    // Acquisition ended: states go.
    virtual void OnReleased() = 0;
    // The device is still attached.
    virtual bool IsPresent() const { return true; }

    bool IsAcquired() const { return acquired_; }
    bool IsExclusive() const { return (flags_ & Cooperation::Exclusive) != 0; }

    void Offer(uint32_t offset, uint32_t data, uint32_t timeStamp)
    {
        if (acquired_) ring_.Push({offset, data, timeStamp, system_.NextSequence(), 0});
    }

    // Ok, or why the device cannot be read; a device that can no longer be
    // read loses its acquisition here.
    Result CheckStatus()
    {
        if (acquired_ && !CanRead()) Lose();
        if (lost_) return Result::InputLost;
        return acquired_ ? Result::Ok : Result::NotAcquired;
    }

    SdlInputSystem& GetSystem() const { return system_; }

private:
    bool IsForegroundOnly() const { return (flags_ & Cooperation::Foreground) != 0; }
    bool CanRead() const
    {
        return IsPresent() && (!IsForegroundOnly() || (window_ && window_->IsForeground()));
    }

    void Release()
    {
        acquired_ = false;
        ring_.Clear();
        OnReleased();
    }

    void Lose()
    {
        Release();
        lost_ = true;
    }

    SdlInputSystem& system_;
    os::Window* window_ = nullptr;
    uint32_t windowId_ = 0;
    uint32_t flags_ = Cooperation::NonExclusive | Cooperation::Background;
    RecordRing ring_;
    bool acquired_ = false;
    bool lost_ = false;
};

} // namespace input
