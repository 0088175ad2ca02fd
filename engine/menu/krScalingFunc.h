#pragma once
// The menu function that pulses an item: while the item draws, the sprite
// renderer's transform scales (and moves) everything it draws, growing it from
// nothing to full size or shrinking it, over the link's "Time". The state of a
// name lives in the prototype itself: the item's position question makes it,
// its update advances it and removes it once the time has run out, and the
// next drawing makes it afresh, so the run starts again. Main thread only.
#include "engine/core/base/krString.h"
#include "engine/menu/krMenuFuncMessages.h"
#include "engine/menu/krMenuFunction.h"

#include <map>

struct krScalingState
{
    // Seconds left in the run; kUntouched until the first update.
    float timeLeft = 1000000.0f;
    float offsetX = 0.0f;
    float offsetY = 0.0f;
    float scaleX = 1.0f;
    float scaleY = 1.0f;
    bool grow = false;
    bool shrink = false;

    static constexpr float kUntouched = 1000000.0f;
};

class krScalingFunc : public krMenuFunction
{
    KR_CLASS(krScalingFunc, krMenuFunction)
public:
    static void DeclareMessages(krMessageDeclarer<krScalingFunc>& messages)
    {
        messages.Handle<krMenuPos, &krScalingFunc::OnPos>();
        messages.Handle<krGameMenuUpdate, &krScalingFunc::Update>();
        messages.Handle<krMenuBeginRender, &krScalingFunc::BeginRender>();
        messages.Handle<krMenuEndRender, &krScalingFunc::OnEndRender>();
    }

    krScalingFunc() = default;

    // Makes the name's state when it has none; the position stays.
    virtual void OnPos(krMenuPosData& record);
    // "Time", "Type" ("Grow" or "Shrink"), "Offset" ("true": scale and move
    // by "ImageSizeX" and "ImageSizeY", "false": scale only).
    virtual void Update(krGameMenuUpdateData& record);
    // The name's translation x scale into the sprite renderer.
    virtual void BeginRender(const krMenuRenderBracketData& record);
    virtual void OnEndRender(krMenuRenderBracketData& record) { EndRender(record); }

    // The identity transform, whatever the record: the end of every scaled
    // drawing, which the HUD's menu functions answer krMenuEndRender with too.
    static void EndRender(const krMenuRenderBracketData& record);

    // Null when the name has no state.
    const krScalingState* FindState(const krString& name) const;

private:
    std::map<krString, krScalingState, krStringLess> states_;
};
