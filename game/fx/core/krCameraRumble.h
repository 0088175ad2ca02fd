#pragma once
// A timed effect component that shakes the local players' cameras while it lives:
// each step every camera within range gets position and rotation shake in
// proportion to its distance from the rumble (nothing at the rumble itself,
// the full intensity per second at the edge of the range). "ShowRumble"
// draws its range as a green sphere in the debug pass.
#include "engine/core/base/krClass.h"
#include "engine/core/math/krVertex.h"
#include "engine/core/scene/krPhaseMessages.h"
#include "engine/mesh/krMeshEntityMessages.h"
#include "game/fx/core/krXmlElementHandler.h"

#include <cstdint>

class krRunningGame;

class krCameraRumble : public krMessageReceiver, public krXmlElementHandler
{
    KR_CLASS(krCameraRumble, krMessageReceiver)
public:
    static constexpr int32_t kDebugPass = 26;

    static void DeclareMessages(krMessageDeclarer<krCameraRumble>& messages)
    {
        messages.Handle<krManualUpdate, &krCameraRumble::OnManualUpdate>();
        messages.Handle<krRender, &krCameraRumble::OnRender>();
        messages.Handle<krUpdateOrientation, &krCameraRumble::OnUpdateOrientation>();
        messages.Handle<krUpdateEffectVar, &krCameraRumble::OnUpdateEffectVar>();
    }

    // Shakes the cameras of that game's players.
    explicit krCameraRumble(krRunningGame& game) : game_(game) {}

    // CameraRumble: TTL; Rumble: PosIntensity, PosRange, RotIntensity, RotRange.
    int32_t OnStartElement(krXmlParseContext& context, const char* name, const char** attributes) override;
    std::unique_ptr<krMessageReceiver> Clone() override { return std::make_unique<krCameraRumble>(*this); }

    virtual void OnManualUpdate(const krManualUpdateData& update);
    virtual void OnRender(const krRenderContext& render);
    virtual void OnUpdateOrientation(const krUpdateOrientationData& data);
    virtual void OnUpdateEffectVar(const krUpdateEffectVarData&) {}

    // The distance the rumble measures: 1 / the fast inverse square root of the
    // squared distance, 0 when that is at most 1e-5.
    static float Distance(float squared);

    float timeToLive = 1e12f;
    krVertex position;
    float posIntensity = 0.0f;
    float posRange = 0.0f;
    float rotIntensity = 0.0f;
    float rotRange = 0.0f;

private:
    krRunningGame& game_;
};
