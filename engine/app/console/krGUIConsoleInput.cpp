/*
 * Implements the console's input line. Up and Down move through the history. A submitted line is
 * trimmed, kept once in the history, turned into script text, echoed to the hub and queued on the
 * engine. The history always ends with an empty entry, and after each submission the index points
 * at that entry. Every menu input is also passed on to the function attached before this one on
 * the same item.
 */
#include "engine/app/console/krGUIConsoleInput.h"

#include "engine/devices/input/krInput.h"
#include "engine/menu/krMenuFunc.h"

#include <algorithm>
#include <string>

namespace
{

// A held Up or Down key repeats after 0.25 s, then every 0.05 s, as passed to WasPressedRepeat.
constexpr float kRepeatDelay = 0.25f;
constexpr float kRepeatInterval = 0.05f;

// One character inside a double-quoted script string.
void AppendQuotedChar(std::u16string& out, char16_t c)
{
    if (c == u'"' || c == u'\\')
    {
        out += u'\\';
        out += c;
    }
    else if (c < 0x20)
    {
        // Decimal escapes keep line breaks and NULs from ending the string.
        out += u'\\';
        // Only values below 0x20 get here, so there are at most two digits and the padding never
        // goes negative; a tab (9) becomes \009.
        const std::string digits = std::to_string(int(c));
        out.append(3 - digits.size(), u'0');
        out.append(digits.begin(), digits.end());
    }
    else
    {
        out += c;
    }
}

} // namespace

krConsoleInput::krConsoleInput(krEngine& engine, krConsoleHub* hub) : engine_(engine), hub_(hub)
{
    RegisterMenuFunc(this);
}

krConsoleInput::~krConsoleInput()
{
    // The field's own destructor no longer knows this engine.
    if (krInput* device = engine_.GetInput()) device->RemoveListener(&GetTextListener());
    UnregisterMenuFunc(this);
}

void krConsoleInput::OnMenuInput(krGameMenuInputData& input)
{
    // A run without an input device has no keys to recall with.
    if (krInput* device = engine_.GetInput())
    {
        if (device->WasPressedRepeat(KRK_UP, kRepeatDelay, kRepeatInterval))
            Recall(historyIndex_ - 1);
        else if (device->WasPressedRepeat(KRK_DOWN, kRepeatDelay, kRepeatInterval))
            Recall(historyIndex_ + 1);
    }
    krTextField::OnMenuInput(input);
    ForwardToPreviousFunction(input);
}

void krConsoleInput::Recall(int32_t index)
{
    // The history is never empty, so the range is never inverted; Up on the oldest entry stays on
    // it.
    historyIndex_ = std::clamp(index, 0, int32_t(history_.size()) - 1);
    SetText(history_[size_t(historyIndex_)]);
    // The caret goes to the end of the recalled line.
    SetCaret(GetText().Length());
}

void krConsoleInput::ForwardToPreviousFunction(krGameMenuInputData& input)
{
    krGameMenuItem* item = input.item;
    if (item == nullptr) return;
    const auto self = std::find(item->functions.begin(), item->functions.end(), this);
    // Nothing is forwarded when this function is not on the item or is its first function.
    if (self == item->functions.end() || self == item->functions.begin()) return;
    krSendMessage<krGameMenuInput>(**(self - 1), input);
}

void krConsoleInput::OnMenuText(krMenuTextData& text)
{
    if (IsEditing()) krTextField::OnMenuText(text);
}

void krConsoleInput::OnTextChanged(const krTextChangedData& changed)
{
    // The field is cleared first, so the next line starts empty even when this one is ignored.
    SetText(krString());
    SetCaret(0);
    const krString line = changed.text.Trim();
    if (line.IsEmpty()) return;

    AddToHistory(line);
    const krString script = ToScriptLine(line);
    if (hub_ != nullptr) hub_->Print(0, script);
    engine_.QueueCommand(script);
}

void krConsoleInput::AddToHistory(const krString& line)
{
    // For example, {"a", ""} with "a" submitted again becomes {"a", ""} with index 1: "a" is moved
    // to the newest place, not duplicated.
    if (!history_.empty()) history_.pop_back(); // the pending empty line
    const auto same = std::find_if(history_.begin(), history_.end(),
                                   [&](const krString& entry) { return entry.Equals(line); });
    if (same != history_.end()) history_.erase(same);
    history_.push_back(line);
    history_.push_back(krString());
    historyIndex_ = int32_t(history_.size()) - 1;
}

krString krConsoleInput::ToScriptLine(const krString& line)
{
    const std::u16string_view text = line.View();
    if (text.empty()) return krString();
    // A leading ">" passes the rest through without quoting.
    if (text.front() == u'>') return krString(text.substr(1));

    // Without a space, npos is clamped to the size and the whole text is the name. "echo hi there"
    // becomes echo("hi", "there"), and "echo " becomes echo().
    const size_t space = std::min(text.find(u' '), text.size());
    std::u16string script(text.substr(0, space));
    script += u'(';
    if (space + 1 < text.size())
    {
        script += u'"';
        for (const char16_t c : text.substr(space + 1))
        {
            if (c == u' ')
                script += u"\", \"";
            else
                AppendQuotedChar(script, c);
        }
        script += u'"';
    }
    script += u')';
    return krString(script);
}
