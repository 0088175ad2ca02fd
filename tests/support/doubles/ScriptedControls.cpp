/*
 * Stands in for an input device: Push queues records, Read hands them out only while acquired, and
 * any step named by a ScriptedStep can be set to fail so tests reach the caller's error paths.
 */
#include "tests/support/doubles/ScriptedControls.h"

#include <algorithm>

namespace input
{

void ScriptedDeviceControl::Push(uint32_t offset, uint32_t data)
{
    // The fourth field takes a sequence number counting from 1 across every push; the others stay
    // zero.
    records_.push_back({offset, data, 0, ++sequence_, 0});
}

void ScriptedDeviceControl::Made()
{
    ++live_;
    Note("made");
}

void ScriptedDeviceControl::Gone()
{
    --live_;
    // A gone device is no longer acquired, so a later Read answers NotAcquired unless a queued
    // result comes first.
    acquired_ = false;
    Note("released");
}

void ScriptedDeviceControl::SetFails(ScriptedStep step, bool fails)
{
    // Erasing first keeps at most one entry per step.
    std::erase(failing_, step);
    if (fails) failing_.push_back(step);
}

bool ScriptedDeviceControl::Fails(ScriptedStep step) const
{
    return std::find(failing_.begin(), failing_.end(), step) != failing_.end();
}

bool ScriptedDeviceControl::SetCooperativeLevel(os::Window* window, uint32_t flags)
{
    if (Fails(ScriptedStep::CooperativeLevel)) return false;
    window_ = window;
    flags_ = flags;
    return true;
}

bool ScriptedDeviceControl::SetBufferSize(uint32_t records)
{
    // Zero records or more than kMaxBufferSize are refused, keeping the earlier size.
    if (Fails(ScriptedStep::BufferSize) || records == 0 || records > kMaxBufferSize) return false;
    bufferSize_ = records;
    return true;
}

Result ScriptedDeviceControl::Acquire()
{
    ++acquireCount_;
    Note("acquire");
    if (Fails(ScriptedStep::Acquire)) return Result::NotAcquired;
    acquired_ = true;
    return Result::Ok;
}

void ScriptedDeviceControl::Unacquire()
{
    acquired_ = false;
    Note("unacquire");
}

Result ScriptedDeviceControl::Read(std::span<Record> records, uint32_t& count)
{
    ++readCount_;
    count = 0;
    // Each Read spends one queued result; a non-Ok one returns before the acquired check, with
    // count zero.
    if (!readResults_.empty())
    {
        const Result result = readResults_.front();
        readResults_.pop_front();
        if (result != Result::Ok) return result;
    }
    if (!acquired_) return Result::NotAcquired;
    while (count < records.size() && !records_.empty())
    {
        records[count++] = records_.front();
        records_.pop_front();
    }
    return Result::Ok;
}

Result ScriptedDeviceControl::CheckAcquired(ScriptedStep step) const
{
    if (Fails(step)) return Result::Failed;
    return acquired_ ? Result::Ok : Result::NotAcquired;
}

bool ScriptedKeyboardControl::GetKeyName(uint32_t scanCode, std::string& name) const
{
    const auto it = names_.find(scanCode);
    if (it == names_.end()) return false;
    name = it->second;
    return true;
}

} // namespace input
