#pragma once
// Stand-in for the effect sound until the effect sounds are built: it keeps
// the settings its maker writes and follows its placement; nothing plays.
// Delete with krEffectSoundStandIn.cpp when krEffectSound lands.
#include "engine/core/base/krClass.h"
#include "engine/core/base/krString.h"
#include "engine/core/math/krMatrix.h"
#include "engine/mesh/krMeshEntityMessages.h"

#include <cstdint>

class krEffectSound : public krMessageReceiver
{
    KR_CLASS(krEffectSound, krMessageReceiver)
public:
    static void DeclareMessages(krMessageDeclarer<krEffectSound>& messages)
    {
        messages.Handle<krUpdateOrientation, &krEffectSound::OnUpdateOrientation>();
    }

    // The sound container it plays from.
    krString container;
    float offsetX = 0.0f;
    float offsetY = 0.0f;
    float offsetZ = 0.0f;
    float ttl = 1e12f;
    bool looping = false;
    float volume = 1.0f;
    float minRange = 0.0f;
    float maxRange = 0.0f;
    bool spatial = true;
    // The placement moved by the offset.
    krMatrix34 transform = krMatrix34::Identity;

private:
    void OnUpdateOrientation(krUpdateOrientationData* data);
};
