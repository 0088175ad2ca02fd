#pragma once
// The menu function of a one-line text entry. While it is being edited it sits
// on top of its menu's stack (through its stack entry, a menu item that passes
// the stack's messages to it), gets the menu's input and passes update and
// drawing on to the entry below it; as the input device's newest text listener
// it has typed characters put into its text. Enter (or every input frame with
// AutoChanged) submits the text as krTextChanged to the field itself, which
// only derived functions handle. Derived functions replace its handlers by
// overriding the operations below. Main thread only.
#include "engine/core/base/krClass.h"
#include "engine/devices/input/krTextInputListener.h"
#include "engine/menu/krGameMenuItem.h"
#include "engine/menu/krMenuFuncMessages.h"
#include "engine/menu/krMenuStackStandIn.h"

class krInput;

class krTextField : public krMessageReceiver
{
    KR_CLASS(krTextField, krMessageReceiver)
public:
    static void DeclareMessages(krMessageDeclarer<krTextField>& messages)
    {
        messages.Handle<krGameMenuInput, &krTextField::OnMenuInput>();
        messages.Handle<krGameMenuUpdate, &krTextField::OnMenuUpdate>();
        messages.Handle<krGameMenuRender, &krTextField::OnMenuRender>();
        messages.Handle<krMenuText, &krTextField::OnMenuText>();
        messages.Handle<krMenuClicked, &krTextField::OnClicked>();
        messages.Handle<krMenuActivate, &krTextField::OnMenuActivate>();
        messages.Handle<krMenuDeactivate, &krTextField::OnMenuDeactivate>();
    }

    static constexpr float kRepeatDelay = 0.25f;
    static constexpr float kRepeatInterval = 0.05f;

    krTextField() : entry_(*this) {}
    // Leaves the input device's text listeners and the stack of a live menu.
    ~krTextField() override;
    krTextField(const krTextField&) = delete;
    krTextField& operator=(const krTextField&) = delete;

    // Cuts to MaxChars, then (unless the text is shorter than MinChars) the
    // editing keys, Escape and the submit.
    virtual void OnMenuInput(krGameMenuInputData& input);
    // The caret clock, then the update to the stack entry below the field.
    virtual void OnMenuUpdate(krGameMenuUpdateData& record);
    // The drawing to the stack entry below the field.
    virtual void OnMenuRender(krGameMenuRenderData& record);
    // Cuts to MaxSize in the record's font and to MaxChars, then answers the
    // text, with the blinking caret mark while editing and drawing.
    virtual void OnMenuText(krMenuTextData& text);
    // Reads the attributes, then deselects, toggles, submits, clears or activates.
    virtual void OnClicked(krMenuCallData& record);
    // Onto the record's stack (other non-dialog entries leave it first with
    // AutoDeactivate) and the device's newest text listener.
    virtual void OnMenuActivate(const krMenuCallData& record);
    // Off the record's stack; no longer listening.
    virtual void OnMenuDeactivate(const krMenuCallData& record);
    // The same without a stack.
    void OnActivate();
    void OnDeactivate();
    // krTextChanged with the text to the field itself.
    void Submit();

    const krString& GetText() const { return listener_.text; }
    void SetText(const krString& text) { listener_.text = text; }
    int32_t GetCaret() const { return listener_.cursor; }
    void SetCaret(int32_t caret) { listener_.cursor = caret; }
    bool IsEditing() const { return editing_; }
    krTextInputListener& GetTextListener() { return listener_; }
    // What stands for the field on a stack.
    krGameMenuItem& GetStackEntry() { return entry_; }
    // The device whose keys it reads and which types into it: the program's.
    virtual krInput* GetInputDevice() const;

    float caretClock = 0.0f;
    // Kept so that MinChars <= MaxChars and MaxChars >= 0 (SetLimits).
    int32_t minChars = 0;
    int32_t maxChars = 64;
    float maxSize = 1000.0f;
    bool autoFocus = true;
    bool autoChanged = false;
    bool autoDeactivate = true;

    // MaxChars at least 0 and MinChars at most MaxChars, so the text can always
    // be cut and keys can always leave the field.
    void SetLimits(int32_t newMinChars, int32_t newMaxChars);

private:
    void CutToMaxChars();

    krTextInputListener listener_;
    bool editing_ = false;
    krMenuStackStandIn entry_;
};
