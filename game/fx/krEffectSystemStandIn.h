#pragma once
// Stand-in for the effect entity until the effect system is built: it keeps the
// file it was made from and takes its placement from krUpdateOrientation. It
// has no parts. Delete when krEffectSystem lands.
#include "engine/core/base/krClass.h"
#include "engine/core/base/krString.h"
#include "engine/core/math/krMatrix.h"
#include "engine/mesh/krMeshEntityMessages.h"

#include <cstdint>

class krEffectSystem : public krMessageReceiver
{
    KR_CLASS(krEffectSystem, krMessageReceiver)
public:
    static void DeclareMessages(krMessageDeclarer<krEffectSystem>& messages)
    {
        messages.Handle<krUpdateOrientation, &krEffectSystem::OnUpdateOrientation>();
    }

    krEffectSystem(const krString& fileName, int32_t loadFlag) : fileName(fileName), loadFlag(loadFlag) {}

    void SetTransform(const krMatrix34& matrix) { transform = matrix; }

    krString fileName;
    int32_t loadFlag;
    krMatrix34 transform = krMatrix34::Identity;
    int32_t orientationUpdates = 0;

private:
    void OnUpdateOrientation(krUpdateOrientationData* data)
    {
        SetTransform(data->transform);
        ++orientationUpdates;
    }
};
