/*
 * Turns one platform joystick into the engine's key-code values. Update polls, ReadState splits
 * each axis and velocity into two 0-to-1 values, and ReadRecords walks this frame's buffered
 * records to set hat directions and button states and to run "KeyInput(<code>)". ReadState must
 * run before ReadRecords, because the half-way checks read the values it has just refreshed.
 * GetValue, WasPressed and WasReleased answer from values_, buttons_ and the records, which are
 * kept until the next update. The spring made at set-up is owned by effects_, so force-effect
 * handles that hold it weakly lose it at Release.
 */
#include "engine/devices/input/krJoystick.h"

#include "engine/core/console/krConsoleHub.h"
#include "engine/devices/input/krInputHost.h"
#include "engine/devices/input/krInputRecords.h"

#include <algorithm>
#include <span>

namespace
{

// Axes are reported in -1000..1000, so a full tilt splits to 1.0.
constexpr int32_t kAxisRange = 1000;
// Value indexes past the eight axes.
constexpr size_t kPovUp = 16;
constexpr size_t kPovDown = 17;
constexpr size_t kPovLeft = 18;
constexpr size_t kPovRight = 19;
constexpr size_t kFirstVelocity = 20;
constexpr int32_t kFirstButtonCode = 200100;
constexpr int32_t kButtonCodeCount = 32;
// A button's record offset is its code less this.
constexpr int32_t kButtonOffsetBase = kFirstButtonCode - int32_t(input::JoystickOffset::Button0);

// The spring every joystick gets: centred, as stiff as it goes, no dead band.
input::EffectParameters SpringParameters()
{
    input::EffectParameters spring;
    input::EffectCondition& condition = spring.conditions[0];
    condition.positiveCoefficient = input::kEffectNominalMax;
    condition.negativeCoefficient = input::kEffectNominalMax;
    condition.positiveSaturation = input::kEffectNominalMax;
    condition.negativeSaturation = input::kEffectNominalMax;
    return spring;
}

} // namespace

void krJoystick::SetUp(int32_t index, os::Window* window)
{
    krConsoleHub::PrintfLevel3("ENGINE: Setting up joystick %d", index);
    device_->SetCooperativeLevel(window, input::Cooperation::Exclusive | input::Cooperation::Foreground);
    device_->SetAxisRange(-kAxisRange, kAxisRange);
    // If the buffer cannot be set, set-up stops here: the device is never acquired and gets no
    // spring.
    if (!device_->SetBufferSize(kBufferSize)) return;
    device_->Acquire();
    krConsoleHub::PrintfLevel3("ENGINE: Joystick %d set up", index);
    // Only SetPov writes the hats, and it does so from records, so they start centred.
    std::fill(values_.begin() + kPovUp, values_.begin() + kPovRight + 1, 0.0f);
    std::shared_ptr<input::ForceEffect> spring = device_->CreateSpringEffect(SpringParameters());
    if (!spring) return;
    // Owned by effects_, so the spring lives exactly as long as the joystick keeps it.
    effects_.push_back(spring);
    spring->Start(input::kEffectInfinite);
}

void krJoystick::Release()
{
    device_->Unacquire();
    // The effects go before the device, and every weak handle to them expires here.
    effects_.clear();
    device_.reset();
}

void krJoystick::Update(krInputHost* host)
{
    device_->Poll();
    ReadState();
    ReadRecords(host);
}

void krJoystick::ReadState()
{
    input::JoystickState state;
    if (device_->GetState(state) != input::Result::Ok)
    {
        // A failed read zeroes every value, the hat directions too, so nothing looks held.
        values_.fill(0.0f);
        return;
    }
    // Each axis is two values, one per direction; the hats come from the records.
    const auto split = [this](size_t index, int32_t value)
    {
        // For example, a reading of -500 gives 0.5 for the first value of the pair and 0 for the
        // second; +1000 gives 0 and 1.
        values_[index] = std::max(float(value) / float(-kAxisRange), 0.0f);
        values_[index + 1] = std::max(float(value) / float(kAxisRange), 0.0f);
    };
    for (size_t axis = 0; axis < input::kJoystickAxisCount; ++axis)
        split(2 * axis, state.axes[axis]);
    for (size_t axis = 0; axis < state.velocities.size(); ++axis)
        split(kFirstVelocity + 2 * axis, state.velocities[axis]);
}

void krJoystick::ReadRecords(krInputHost* host)
{
    eventCount_ = 0;
    if (device_->Read(events_, eventCount_) != input::Result::Ok)
    {
        // After a failed read, no records count this frame, the device is acquired again for the
        // next one, and every button reads as up.
        eventCount_ = 0;
        device_->Acquire();
        buttons_.fill(0);
        return;
    }
    using namespace input::JoystickOffset;
    for (uint32_t i = 0; i < eventCount_; ++i)
    {
        const input::Record& record = events_[i];
        const bool wholeField = record.offset % 4 == 0;
        // One record on any field of a group reports every code of that group whose value is past
        // half way, not only the axis that moved.
        if (wholeField && record.offset <= Axis0 + 8) // X, Y or Z
            RunPastHalfWay(kFirstCode, kFirstCode + 5, host);
        else if (wholeField && record.offset >= Pov0 && record.offset < Button0)
            SetPov(record.data, host);
        else if (record.offset < Button0) // the rotations and sliders
            RunPastHalfWay(kFirstCode + 6, kFirstCode + 15, host);
        else if (record.offset < End)
        {
            const bool down = (record.data & input::kRecordDown) != 0;
            // A down sets 1 and an up sets 0, but only a down is announced; for example, offset
            // Button0 + 3 going down runs KeyInput(200103).
            buttons_[record.offset - Button0] = down ? 1 : 0;
            if (down) RunKeyInput(host, kFirstButtonCode + int32_t(record.offset - Button0));
        }
    }
}

void krJoystick::RunPastHalfWay(int32_t first, int32_t last, krInputHost* host) const
{
    for (int32_t code = first; code <= last; ++code)
        if (values_[size_t(code - kFirstCode)] > 0.5f) RunKeyInput(host, code);
}

void krJoystick::SetPov(uint32_t data, krInputHost* host)
{
    struct Direction
    {
        uint32_t data;
        bool up, down, left, right;
        size_t announced; // the value whose code the scripts hear of; 0 for none
    };
    // The eight hat readings come in steps of 4500, plus centred. A diagonal sets two directions
    // but announces none; 9000 sets right alone and runs KeyInput(200019).
    static constexpr Direction kDirections[] = {
        {input::kPovCentred, false, false, false, false, 0},
        {0, true, false, false, false, kPovUp},
        {4500, true, false, false, true, 0},
        {9000, false, false, false, true, kPovRight},
        {13500, false, true, false, true, 0},
        {18000, false, true, false, false, kPovDown},
        {22500, false, true, true, false, 0},
        {27000, false, false, true, false, kPovLeft},
        {31500, true, false, true, false, 0},
    };
    // Any other angle leaves the directions as they were.
    for (const Direction& direction : kDirections)
    {
        if (direction.data != data) continue;
        values_[kPovUp] = direction.up ? 1.0f : 0.0f;
        values_[kPovDown] = direction.down ? 1.0f : 0.0f;
        values_[kPovLeft] = direction.left ? 1.0f : 0.0f;
        values_[kPovRight] = direction.right ? 1.0f : 0.0f;
        if (direction.announced) RunKeyInput(host, kFirstCode + int32_t(direction.announced));
        return;
    }
}

float krJoystick::GetValue(int32_t code) const
{
    const int32_t index = code - kFirstCode;
    // Codes 200000 to 200025 read the split values; 200026 to 200099 fall through to 0.
    if (index < kValueCount) return values_[size_t(index)];
    const int32_t button = code - kFirstButtonCode;
    // For example, 200105 reads button 5.
    if (button >= 0 && button < kButtonCodeCount) return float(buttons_[size_t(button)]);
    return 0.0f;
}

bool krJoystick::WasPressed(int32_t code) const
{
    // Buttons are answered from this frame's records, so a press counts only in the frame its down
    // record arrived; 200103 looks for offset Button0 + 3.
    if (code >= kFirstButtonCode)
        return HoldsRecord(std::span(events_.data(), eventCount_), uint32_t(code - kButtonOffsetBase), true);
    const int32_t index = code - kFirstCode;
    // Hats are exactly 0 or 1 and count while held; other values count in every frame they stay
    // past half way, not only when they change.
    if (index >= int32_t(kPovUp) && index <= int32_t(kPovRight)) return GetValue(code) == 1.0f;
    return GetValue(code) > 0.5f;
}

bool krJoystick::WasReleased(int32_t code) const
{
    // Only buttons have release records; axes and hats never report a release.
    if (code < kFirstButtonCode) return false;
    return HoldsRecord(std::span(events_.data(), eventCount_), uint32_t(code - kButtonOffsetBase), false);
}

bool krJoystick::GetInfo(input::JoystickInfo& info) const
{
    // False once Release has let the device go.
    return device_ && device_->GetInfo(info);
}
