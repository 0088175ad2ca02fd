// The keyboard and typed text of the input device.
#include "engine/devices/input/krDirectInputDevice.h"
#include "engine/devices/input/krInputHost.h"
#include "engine/devices/input/krInputRecords.h"
#include "engine/devices/input/krTextInputListener.h"

#include <algorithm>
#include <string>

bool krDirectInputDevice::ReadKeyboard()
{
    keyboardEventCount_ = 0;
    if (!keyboard_) return true;
    const input::Result result = keyboard_->Read(keyboardEvents_, keyboardEventCount_);
    if (result != input::Result::Ok)
    {
        keyboardEventCount_ = 0;
        keyboard_->Acquire();
        // Never acquired: the states are still those of the last good read.
        if (result != input::Result::NotAcquired) keyStates_.fill(0);
        return false;
    }
    for (uint32_t i = 0; i < keyboardEventCount_; ++i)
    {
        const input::Record& record = keyboardEvents_[i];
        if (record.offset >= input::kKeyCount) continue;
        const bool down = (record.data & input::kRecordDown) != 0;
        keyStates_[record.offset] = down ? 1 : 0;
        if (down) RunKeyInput(host_, int32_t(record.offset));
    }
    return true;
}

float krDirectInputDevice::GetKeyboardValue(int32_t code) const
{
    return float(keyStates_[size_t(code)]);
}

bool krDirectInputDevice::HasKeyboardEvent(int32_t code, bool down) const
{
    return HoldsRecord(std::span(keyboardEvents_.data(), keyboardEventCount_), uint32_t(code), down);
}

void krDirectInputDevice::AddListener(krTextInputListener* listener)
{
    std::erase(listeners_, listener);
    listener->registered = true;
    listeners_.insert(listeners_.begin(), listener);
}

void krDirectInputDevice::RemoveListener(krTextInputListener* listener)
{
    const auto found = std::find(listeners_.begin(), listeners_.end(), listener);
    if (found != listeners_.end()) listeners_.erase(found);
    listener->registered = false;
}

void krDirectInputDevice::ProcessChar(char16_t character)
{
    if (host_) host_->CallScript("ProcessChar", krString(std::u16string_view(&character, 1)));
    // The script may have changed the listeners.
    if (listeners_.empty()) return;
    krTextInputListener& listener = *listeners_.front();
    // Edited in place: a long burst of typing costs no copy per character.
    std::u16string& text = listener.text.Detach();
    // A cursor set outside the text edits at the nearest end.
    const int32_t cursor = std::clamp(listener.cursor, 0, int32_t(text.size()));
    if (character == u'\b')
    {
        if (cursor == 0) return;
        text.erase(size_t(cursor) - 1, 1);
        listener.cursor = cursor - 1;
        return;
    }
    const std::vector<char16_t>& allowed = listener.allowedCharacters;
    if (!allowed.empty() && std::find(allowed.begin(), allowed.end(), character) == allowed.end()) return;
    text.insert(size_t(cursor), 1, character);
    listener.cursor = cursor + 1;
}
