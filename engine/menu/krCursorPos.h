#pragma once
// The menu function that ties an item to a pointer cursor: as the position
// function it moves the item by the cursor's position, as the text function it
// shows one coordinate ("x" or "y" in Value) in decimal. MouseIndex names the
// cursor; the input device answers one cursor for every index.
#include "engine/menu/krMenuFuncMessages.h"
#include "engine/menu/krMenuFunction.h"

class krCursorPos : public krMenuFunction
{
    KR_CLASS(krCursorPos, krMenuFunction)
public:
    static void DeclareMessages(krMessageDeclarer<krCursorPos>& messages)
    {
        messages.Handle<krMenuPos, &krCursorPos::OnPos>();
        messages.Handle<krMenuText, &krCursorPos::OnText>();
    }

    virtual void OnPos(krMenuPosData& record);
    virtual void OnText(krMenuTextData& record);
};
