#pragma once
// Stand-in for the effect's motion blur until the effect lights are built: a
// timed component that reads its element and copies itself; it blurs nothing.
// Delete when krEffectMotionBlur lands.
#include "engine/core/base/krClass.h"
#include "game/fx/core/krXmlElementHandler.h"

class krEffectMotionBlur : public krMessageReceiver, public krXmlElementHandler
{
    KR_CLASS(krEffectMotionBlur, krMessageReceiver)
public:
    int32_t OnStartElement(krXmlParseContext& context, const char*, const char**) override
    {
        context.Push(this);
        return 1;
    }
    krMessageReceiver* Clone() override { return new krEffectMotionBlur(*this); }
};
