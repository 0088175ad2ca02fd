#pragma once
// The base of the option menu functions: an option item is bound to the
// configuration variable its internal name names. A list answers with the
// variable's text and stores the entry chosen, a slider reads and writes its
// number ("%f"), and a disabled entry is drawn at half its colour. The option
// classes derive from it and add which entries their device allows.
#include "engine/core/base/krClass.h"
#include "engine/menu/krMenuFuncMessages.h"

class krConfigFunc : public krMessageReceiver
{
    KR_CLASS(krConfigFunc, krMessageReceiver)
public:
    static void DeclareMessages(krMessageDeclarer<krConfigFunc>& messages)
    {
        messages.Handle<krMenuItemInitSelection, &krConfigFunc::OnMenuItemInitSelection>();
        messages.Handle<krMenuItemSelectionChanged, &krConfigFunc::OnMenuItemSelectionChanged>();
        messages.Handle<krMenuValue, &krConfigFunc::OnMenuValue>();
        messages.Handle<krMenuItemValueChanged, &krConfigFunc::OnMenuItemValueChanged>();
        messages.Handle<krMenuColor, &krConfigFunc::OnMenuColor>();
    }

    krConfigFunc() = default;
    krConfigFunc(const krConfigFunc&) = delete;
    krConfigFunc& operator=(const krConfigFunc&) = delete;

    // The variable's text.
    virtual void OnMenuItemInitSelection(krMenuItemInitSelectionData& record);
    // The chosen entry's internal name into the variable; "AffectPreset" makes
    // the video preset a custom one ("-1").
    virtual void OnMenuItemSelectionChanged(krMenuItemSelectionChangedData& record);
    // The variable's number; 0 when it does not exist.
    virtual void OnMenuValue(krMenuValueData& record);
    virtual void OnMenuItemValueChanged(const krMenuItemValueChangedData& record);
    // Asks this object whether the entry is enabled and halves red, green and
    // blue when it is not.
    virtual void OnMenuColor(krMenuColorData& record);
};

// The variable an option item is bound to: its internal name.
const krString& OptionVariableOf(const krGameMenuItem* item);
