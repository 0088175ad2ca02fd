/*
 * A one-line text entry. Activation puts its stack entry on the menu's stack and adds its listener
 * to the input device, whose typing lands in listener_'s text at the cursor. Each input frame cuts
 * the text to MaxChars, applies the editing keys and submits on Enter. OnMenuText cuts the text to
 * MaxSize, answers it and adds a blinking caret mark driven by the clock that OnMenuUpdate
 * advances. OnClicked reads the limits and flags before choosing what to do. listener_ and
 * editing_ are the state that all of these share.
 */
#include "engine/menu/krTextField.h"

#include "engine/devices/input/krInput.h"
#include "engine/fonts/krFont.h"
#include "engine/menu/krDialog.h"
#include "engine/runtime/krEngine.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace
{

bool FieldKeyPressed(krInput& input, int32_t key)
{
    // A key counts once per press.
    return input.WasPressed(key);
}

bool FieldKeyRepeated(krInput& input, int32_t key)
{
    // A held key repeats after kRepeatDelay (0.25 s) and then every kRepeatInterval (0.05 s).
    return input.WasPressedRepeat(key, krTextField::kRepeatDelay, krTextField::kRepeatInterval);
}

// The property's whole number; the fallback when it is missing.
int32_t FieldAttribute(const krPropertyTable& properties, const char16_t* name, int32_t fallback)
{
    const krProperty& property = properties.Get(name);
    // A present but unreadable value also falls back.
    return property.IsPresent() ? property.GetInt(fallback) : fallback;
}

std::u16string DropLast(const krString& text)
{
    std::u16string shorter(text.View());
    // Empty text stays empty.
    if (!shorter.empty()) shorter.pop_back();
    return shorter;
}

} // namespace

krInput* krTextField::GetInputDevice() const
{
    // Derived functions can override this to read and type into another device.
    return krEngine::Global().GetInput();
}

krTextField::~krTextField()
{
    // A listener that was never added is not removed.
    if (!listener_.registered) return;
    if (krInput* input = GetInputDevice()) input->RemoveListener(&listener_);
}

void krTextField::SetLimits(int32_t newMinChars, int32_t newMaxChars)
{
    // A negative maximum becomes 0, and the minimum never exceeds the maximum: (10, 5) gives 5 and
    // 5.
    maxChars = std::max(newMaxChars, 0);
    minChars = std::min(newMinChars, maxChars);
}

void krTextField::CutToMaxChars()
{
    const int32_t limit = std::max(maxChars, 0);
    // Keeps the first limit char16_t units of the text.
    if (listener_.text.Length() > limit)
        listener_.text = krString(std::u16string_view(listener_.text.View()).substr(0, size_t(limit)));
    // Typed characters go in at the caret: it never stands past the end.
    listener_.cursor = std::clamp(listener_.cursor, 0, listener_.text.Length());
}

void krTextField::Submit()
{
    EnterMessageNameOnce<krTextChanged>();
    krTextChangedData changed;
    changed.text = listener_.text;
    krSendMessage<krTextChanged>(*this, changed);
}

void krTextField::OnMenuInput(krGameMenuInputData& input)
{
    CutToMaxChars();
    if (listener_.text.Length() < minChars) return;
    krInput* device = GetInputDevice();
    if (device == nullptr) return;
    int32_t& caret = listener_.cursor;
    // The length is taken before Delete or Escape change the text; Right and End use it.
    const int32_t length = listener_.text.Length();
    // Left and Right in the same frame cancel out.
    if (FieldKeyRepeated(*device, KRK_LEFT) && caret > 0) --caret;
    if (FieldKeyRepeated(*device, KRK_RIGHT) && caret < length) ++caret;
    if (FieldKeyPressed(*device, KRK_HOME)) caret = 0;
    if (FieldKeyPressed(*device, KRK_END)) caret = length;
    if (FieldKeyRepeated(*device, KRK_DELETE) && caret < length)
    {
        std::u16string text(listener_.text.View());
        text.erase(size_t(caret), 1);
        listener_.text = krString(text);
    }
    if (FieldKeyPressed(*device, KRK_ESCAPE))
    {
        listener_.text = krString();
        caret = 0;
    }
    // With AutoChanged every input frame submits, not only Enter or Return.
    if (!autoChanged && !FieldKeyPressed(*device, KRK_ENTER) && !FieldKeyPressed(*device, KRK_RETURN)) return;
    // Without AutoFocus the field leaves the stack before submitting, so krTextChanged handlers
    // see it no longer editing.
    if (!autoFocus)
    {
        krMenuCallData leave;
        leave.stack = input.stack;
        OnMenuDeactivate(leave);
    }
    Submit();
}

void krTextField::OnMenuUpdate(krGameMenuUpdateData& record)
{
    // At 10 per second, sin(caretClock) runs a full cycle in about 0.63 s, and the caret shows for
    // half of that.
    const float grown = caretClock + 10.0f * record.dt;
    // A clock that ran away would blink no more; it starts again instead.
    caretClock = std::isfinite(grown) && grown < 1e6f ? grown : 0.0f;
    entry_.PassBelow(record);
}

void krTextField::OnMenuRender(krGameMenuRenderData& record)
{
    entry_.PassBelow(record);
}

void krTextField::OnMenuText(krMenuTextData& text)
{
    // Characters are dropped from the end one at a time until the measured width fits MaxSize.
    if (text.font != nullptr)
        // Stops at the empty text, whatever MaxSize is.
        while (!listener_.text.IsEmpty() && text.font->MeasureWidth(listener_.text, maxSize) > maxSize)
            listener_.text = krString(DropLast(listener_.text));
    // Cutting also clamps the cursor, so the caret insert below stays within the text.
    CutToMaxChars();
    text.text = listener_.text;
    // The caret mark is added only while editing and only on a frame refresh.
    if (!editing_ || !text.refresh) return;
    std::u16string shown(listener_.text.View());
    shown.insert(size_t(listener_.cursor), 1, std::sin(caretClock) > 0.0f ? u'_' : u' ');
    text.text = krString(shown);
}

void krTextField::OnClicked(krMenuCallData& record)
{
    const krPropertyTable& properties = record.properties;
    // A missing attribute keeps the current value, so settings from earlier clicks last.
    // AutoDeactivate is the exception and goes back to 1 on every click.
    SetLimits(FieldAttribute(properties, u"MinChars", minChars),
              FieldAttribute(properties, u"MaxChars", maxChars));
    // The float is clamped before becoming the int fallback, so the conversion stays in range.
    maxSize = float(FieldAttribute(properties, u"MaxSize", int32_t(std::clamp(maxSize, -2e9f, 2e9f))));
    autoFocus = FieldAttribute(properties, u"AutoFocus", autoFocus) != 0;
    autoChanged = FieldAttribute(properties, u"AutoChanged", autoChanged) != 0;
    autoDeactivate = FieldAttribute(properties, u"AutoDeactivate", 1) != 0;
    krMenuCallData own;
    own.stack = record.stack;
    // Deselect wins over Toggle, Toggle over Submit and Submit over Clear; with none of them set,
    // the field activates.
    if (FieldAttribute(properties, u"Deselect", 0) != 0)
        OnMenuDeactivate(own);
    else if (FieldAttribute(properties, u"Toggle", 0) != 0)
    {
        if (editing_)
            OnMenuDeactivate(own);
        else
            OnMenuActivate(own);
    }
    else if (FieldAttribute(properties, u"Submit", 0) != 0)
        Submit();
    else if (FieldAttribute(properties, u"Clear", 0) != 0)
    {
        listener_.text = krString();
        listener_.cursor = 0;
    }
    else
        OnMenuActivate(own);
}

void krTextField::OnMenuActivate(const krMenuCallData& record)
{
    krMenuElementStack* stack = record.stack;
    // Already on this stack: nothing changes.
    if (entry_.FindOn(stack) >= 0) return;
    if (stack != nullptr && autoDeactivate)
    {
        // Each entry once: one that leaves lets the next move into its place.
        std::vector<krGameMenuItem*> told;
        // Dialogs are skipped, and any entry already told is not told again.
        for (size_t i = 0; i < stack->size();)
        {
            krGameMenuItem* entry = (*stack)[i];
            if (entry->GetClassId() == krDialog::ClassId ||
                std::find(told.begin(), told.end(), entry) != told.end())
            {
                ++i;
                continue;
            }
            told.push_back(entry);
            krMenuCallData leave;
            leave.stack = stack;
            krSendMessage<krMenuDeactivate>(*entry, leave);
            // The index moves on only if the entry is still at i; when it has left, the next entry
            // has shifted into i.
            if (i < stack->size() && (*stack)[i] == entry) ++i;
        }
    }
    entry_.PushOn(stack);
    if (krInput* input = GetInputDevice()) input->AddListener(&listener_);
    // The caret starts at the end of the text.
    listener_.cursor = listener_.text.Length();
    editing_ = true;
}

void krTextField::OnMenuDeactivate(const krMenuCallData& record)
{
    // The entry leaves the stack and the listener is removed, even when the field was not editing.
    entry_.LeaveStack(record.stack);
    editing_ = false;
    if (krInput* input = GetInputDevice()) input->RemoveListener(&listener_);
}

void krTextField::OnActivate()
{
    // The empty record carries no stack.
    krMenuCallData record;
    OnMenuActivate(record);
}

void krTextField::OnDeactivate()
{
    krMenuCallData record;
    OnMenuDeactivate(record);
}
