#pragma once
// A second decal renderer that exists as a class name only: nothing makes one.
#include "engine/core/base/krClass.h"

class krSmartDecalRenderer : public krMessageReceiver
{
    KR_CLASS(krSmartDecalRenderer, krMessageReceiver)
public:
    static void DeclareMessages(krMessageDeclarer<krSmartDecalRenderer>&) {}
};
