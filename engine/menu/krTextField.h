#pragma once
// The menu function of a one-line text entry. While it is being edited it is the
// input device's text listener, so typed characters go into its text. Derived
// functions replace its handlers by overriding the operations below. Until the
// engine's menu functions are built, krTextFieldStandIn.cpp stands in for it.
#include "engine/core/base/krClass.h"
#include "engine/devices/input/krTextInputListener.h"
#include "engine/menu/krMenuFuncMessages.h"

class krTextField : public krMessageReceiver
{
    KR_CLASS(krTextField, krMessageReceiver)
public:
    static void DeclareMessages(krMessageDeclarer<krTextField>& messages)
    {
        messages.Handle<krGameMenuInput, &krTextField::OnMenuInput>();
        messages.Handle<krMenuText, &krTextField::OnMenuText>();
    }

    krTextField() = default;
    // Leaves the input device's text listeners.
    ~krTextField() override;

    // The field's own editing of its line.
    virtual void OnMenuInput(krGameMenuInputData* input);
    // Answers the field's text.
    virtual void OnMenuText(krMenuTextData* text);
    // Typed characters come here from now on.
    virtual void OnActivate();
    virtual void OnDeactivate();

    const krString& GetText() const { return listener_.text; }
    void SetText(const krString& text) { listener_.text = text; }
    int32_t GetCaret() const { return listener_.cursor; }
    void SetCaret(int32_t caret) { listener_.cursor = caret; }
    bool IsEditing() const { return editing_; }
    krTextInputListener& GetTextListener() { return listener_; }

private:
    krTextInputListener listener_;
    bool editing_ = false;
};
