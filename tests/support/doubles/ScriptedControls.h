#pragma once
// What tests see and steer of the scripted input devices. A control lives with
// its ScriptedInputSystem, so it outlasts the device objects that the code under
// test makes and lets go, and records can be queued before a device exists.
#include "platform/input/InputTypes.h"

#include <deque>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace os
{
class Window;
}

namespace input
{

// The calls a test can make fail.
enum class ScriptedStep
{
    CooperativeLevel,
    BufferSize,
    AxisRange,
    Acquire,
    Poll,
    State,
    Info,
};

class ScriptedDeviceControl
{
public:
    ScriptedDeviceControl(std::string name, std::vector<std::string>& log) : name_(std::move(name)), log_(log)
    {
    }
    virtual ~ScriptedDeviceControl() = default;
    ScriptedDeviceControl(const ScriptedDeviceControl&) = delete;
    ScriptedDeviceControl& operator=(const ScriptedDeviceControl&) = delete;

    // A record for the reads to come, whether acquired or not.
    void Push(uint32_t offset, uint32_t data);
    // The next reads answer these, one each, before any record is taken.
    void QueueReadResult(Result result) { readResults_.push_back(result); }
    void SetFails(ScriptedStep step, bool fails);
    bool Fails(ScriptedStep step) const;
    // The system makes no device of this control.
    void SetCreationFails(bool fails) { creationFails_ = fails; }
    bool CreationFails() const { return creationFails_; }

    const std::string& GetName() const { return name_; }
    os::Window* GetWindow() const { return window_; }
    uint32_t GetCooperativeFlags() const { return flags_; }
    uint32_t GetBufferSize() const { return bufferSize_; }
    bool IsAcquired() const { return acquired_; }
    int GetAcquireCount() const { return acquireCount_; }
    int GetReadCount() const { return readCount_; }
    // Device objects of this control that exist now.
    int GetLiveCount() const { return live_; }
    size_t GetPendingCount() const { return records_.size(); }

    // For the device objects.
    void Note(const std::string& what) { log_.push_back(name_ + ": " + what); }
    void Made();
    void Gone();
    bool SetCooperativeLevel(os::Window* window, uint32_t flags);
    bool SetBufferSize(uint32_t records);
    Result Acquire();
    void Unacquire();
    Result Read(std::span<Record> records, uint32_t& count);
    // Ok, NotAcquired, or a failure of that step.
    Result CheckAcquired(ScriptedStep step) const;

private:
    std::string name_;
    std::vector<std::string>& log_;
    std::deque<Record> records_;
    std::deque<Result> readResults_;
    std::vector<ScriptedStep> failing_;
    bool creationFails_ = false;
    os::Window* window_ = nullptr;
    uint32_t flags_ = 0;
    uint32_t bufferSize_ = 0;
    bool acquired_ = false;
    int acquireCount_ = 0;
    int readCount_ = 0;
    int live_ = 0;
    uint32_t sequence_ = 0;
};

class ScriptedKeyboardControl : public ScriptedDeviceControl
{
public:
    using ScriptedDeviceControl::ScriptedDeviceControl;

    // Keys without a name have none.
    void SetKeyName(uint32_t scanCode, std::string name) { names_[scanCode] = std::move(name); }
    bool GetKeyName(uint32_t scanCode, std::string& name) const;

private:
    std::map<uint32_t, std::string> names_;
};

// One force effect as the code under test drove it.
struct ScriptedEffectLog
{
    struct Change
    {
        EffectParameters parameters; // as given
        uint32_t changes = 0;
    };

    EffectParameters created;
    EffectParameters current; // as the effect holds them now
    std::vector<uint32_t> starts;
    std::vector<Change> changes;
    bool released = false;
};

class ScriptedJoystickControl : public ScriptedDeviceControl
{
public:
    ScriptedJoystickControl(std::string name, std::vector<std::string>& log, JoystickInfo info)
        : ScriptedDeviceControl(std::move(name), log), info(std::move(info))
    {
    }

    JoystickInfo info;
    JoystickState state;       // what GetState answers
    bool forceFeedback = true; // springs can be made
    int32_t rangeMin = 0;      // as the code under test set it
    int32_t rangeMax = 65535;
    int pollCount = 0;
    std::vector<std::shared_ptr<ScriptedEffectLog>> effects; // in the order made
};

} // namespace input
