#pragma once
// Racing HUD functions that turn a number into how an item is drawn: the
// rotator turns the item's drawing about its pivot ("PosX", "PosY"), the
// position moves the item to the place "x<n>", "y<n>" of its number. The
// number is the krMenuValue answer of the function named by "RotateFunc" or
// "PosFunc", asked with the same attributes, else "Rotate" or "Pos".
#include "engine/menu/krMenuFuncMessages.h"
#include "engine/menu/krMenuFunction.h"

#include <array>

class krMenuRotator : public krMenuFunction
{
    KR_CLASS(krMenuRotator, krMenuFunction)
public:
    static void DeclareMessages(krMessageDeclarer<krMenuRotator>& messages)
    {
        messages.Handle<krMenuBeginRender, &krMenuRotator::OnBeginRender>();
        messages.Handle<krMenuEndRender, &krMenuRotator::OnEndRender>();
    }
    virtual void OnBeginRender(krMenuRenderBracketData& record);
    virtual void OnEndRender(krMenuRenderBracketData& record);

    // The rows the attributes give at this engine time.
    static std::array<float, 12> Transform(const krPropertyTable& properties, float engineTime);
};

class krMenuPosition : public krMenuFunction
{
    KR_CLASS(krMenuPosition, krMenuFunction)
public:
    static void DeclareMessages(krMessageDeclarer<krMenuPosition>& messages)
    {
        messages.Handle<krMenuPos, &krMenuPosition::OnPos>();
    }
    virtual void OnPos(krMenuPosData& record);
};

// The number of the value request: the named function's answer, else the
// fixed attribute.
float RequestMenuNumber(const krPropertyTable& properties, const char16_t* functionName,
                        const char16_t* fixedName);
