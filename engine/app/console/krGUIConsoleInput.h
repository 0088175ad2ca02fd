#pragma once
// The input line of the in-game console: a text field with a history of the
// lines submitted. A submitted line is echoed to the console and queued on the
// engine as a script line, which the engine runs at the end of the frame.
#include "engine/core/console/krConsoleHub.h"
#include "engine/menu/krTextField.h"
#include "engine/runtime/krEngine.h"

#include <cstdint>
#include <vector>

class krConsoleInput : public krTextField
{
    KR_CLASS(krConsoleInput, krTextField)
public:
    static void DeclareMessages(krMessageDeclarer<krConsoleInput>& messages)
    {
        messages.Handle<krTextChanged, &krConsoleInput::OnTextChanged>();
        messages.Handle<krGameMenuInput, &krConsoleInput::OnMenuInput>();
        messages.Handle<krMenuText, &krConsoleInput::OnMenuText>();
    }

    // Becomes the menu function registered under its class.
    explicit krConsoleInput(krEngine& engine = krEngine::Global(),
                            krConsoleHub* hub = krConsoleHub::Global());
    ~krConsoleInput() override;

    // Up and Down recall the history, then the field edits the line, then the
    // input goes on to the function attached before this one on the same item.
    void OnMenuInput(krGameMenuInputData& input) override;
    // The field's text only while it is being edited; otherwise the item keeps its text.
    void OnMenuText(krMenuTextData& text) override;
    // The engine's device.
    krInput* GetInputDevice() const override { return engine_.GetInput(); }
    // A line was submitted: it goes into the history and becomes a queued script line.
    virtual void OnTextChanged(const krTextChangedData& changed);

    // A typed line as script text: ">" runs the rest as it stands; otherwise the
    // first word names the function and every further space-separated word is a
    // string argument, quoted with its quotes, backslashes and control characters
    // escaped, so it reaches the function exactly as typed.
    static krString ToScriptLine(const krString& line);

    // Oldest first; the last entry is always the empty line being typed.
    const std::vector<krString>& GetHistory() const { return history_; }
    int32_t GetHistoryIndex() const { return historyIndex_; }

private:
    void AddToHistory(const krString& line);
    void Recall(int32_t index);
    void ForwardToPreviousFunction(krGameMenuInputData& input);

    krEngine& engine_;
    krConsoleHub* hub_;
    std::vector<krString> history_{krString()};
    int32_t historyIndex_ = 0;
};
