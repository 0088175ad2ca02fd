#pragma once
// The menu function that shows a language text picked at random from the keys
// Start to End-1, remembered under the link's Name (case-insensitively), so
// every item of that name shows the same text until an activation,
// deactivation or click with ClearReference forgets it (every name's choice
// when Name is empty). Choices live as long as the prototype.
#include "engine/menu/krMenuFuncMessages.h"
#include "engine/menu/krMenuFunction.h"

#include <cstdint>
#include <unordered_map>

class krRandomText : public krMenuFunction
{
    KR_CLASS(krRandomText, krMenuFunction)
public:
    static void DeclareMessages(krMessageDeclarer<krRandomText>& messages)
    {
        messages.Handle<krMenuActivate, &krRandomText::OnReference>();
        messages.Handle<krMenuDeactivate, &krRandomText::OnReference>();
        messages.Handle<krMenuClicked, &krRandomText::OnReference>();
        messages.Handle<krMenuText, &krRandomText::OnText>();
    }

    virtual void OnReference(const krMenuCallData& record);
    virtual void OnText(krMenuTextData& record);

    // The number the name's items show; draws it when none is remembered.
    int32_t Choose(const krPropertyTable& properties);

private:
    std::unordered_map<uint32_t, int32_t> choices_;
};

// Start + r mod (End - Start), the remainder truncated toward zero, so End
// below Start picks above Start. An empty range gives Start; the sum is taken
// in 64 bits and kept within 32.
int32_t PickInRange(int32_t start, int32_t end, int32_t random);
