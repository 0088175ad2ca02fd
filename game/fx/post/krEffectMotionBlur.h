#pragma once
// The motion blur of an effect (its file's "MotionBlur" element with a "Blur"
// child): while it lives it raises every local player camera's motion-blur
// amount each step, by its intensity per second up to MinRange from the
// effect, by less farther out, and by nothing from MaxRange on. The cameras
// ease the amount back themselves.
#include "engine/core/base/krClass.h"
#include "engine/core/math/krVertex.h"
#include "engine/core/scene/krPhaseMessages.h"
#include "engine/mesh/krMeshEntityMessages.h"
#include "game/fx/core/krXmlElementHandler.h"

#include <cstdint>

class krRunningGame;

class krEffectMotionBlur : public krMessageReceiver, public krXmlElementHandler
{
    KR_CLASS(krEffectMotionBlur, krMessageReceiver)
public:
    static void DeclareMessages(krMessageDeclarer<krEffectMotionBlur>& messages)
    {
        messages.Handle<krManualUpdate, &krEffectMotionBlur::OnManualUpdate>();
        messages.Handle<krUpdateOrientation, &krEffectMotionBlur::OnUpdateOrientation>();
    }

    // Blurs the cameras of that game's players.
    explicit krEffectMotionBlur(krRunningGame& game) : game_(game) {}

    // MotionBlur: TTL; Blur: Intensity, MinRange, MaxRange. Always 1.
    int32_t OnStartElement(krXmlParseContext& context, const char* name, const char** attributes) override;
    std::unique_ptr<krMessageReceiver> Clone() override
    {
        return std::make_unique<krEffectMotionBlur>(*this);
    }

    virtual void OnManualUpdate(const krManualUpdateData& update);
    void OnUpdateOrientation(const krUpdateOrientationData& data);

    // How much of the intensity a camera at that distance gets, 0 to 1; a
    // camera right at the edge of a range of no width gets all of it.
    float Strength(float distance) const;

    // Seconds left in which the blur is added; an element without TTL lasts.
    float ttl = 1e12f;
    float intensity = 0.0f;
    float minRange = 0.0f;
    float maxRange = 0.0f;
    // The effect's world position, w 0.
    krVertex position;

private:
    krRunningGame& game_;
};
