#pragma once
// A mission node that places lights: it holds a template light with every
// setting a light has, never in a scene and never on, and each firing adds a
// switched-on copy of it to the node's scene and fires the links. The copies
// carry the template's stamp (taken from the clock when the node is made), so
// the editor can find every light one node placed. While the editor draws,
// the node shows its template's shadow frustum. Main thread only.
#include "game/base/messages/krPlayMessages.h"
#include "game/fx/lighting/krFastLight.h"
#include "game/missions/krTrigger.h"

#include <cstdint>

class krCreateFastLight : public krTrigger
{
    KR_CLASS(krCreateFastLight, krTrigger)
public:
    // Dumps older than these lack a field (or hold a string since dropped).
    static constexpr int32_t kFogFalloffVersion = 51;
    static constexpr int32_t kStampVersion = 54;
    static constexpr int32_t kNoDroppedStringsVersion = 55;
    static constexpr int32_t kOrthoVersion = 56;
    static constexpr int32_t kPositionWVersion = 80;
    // The editor's pass in which the frustum is drawn.
    static constexpr int32_t kFrustumPass = 25;

    static void DeclareMessages(krMessageDeclarer<krCreateFastLight>& messages);

    // From the clock, but always above the last one given in this process.
    static uint64_t NewStamp();

    krCreateFastLight();

    void Write(krSerializeSave& writer) override;
    void Read(krSerializeLoad& reader) override;
    // Without a video device nothing is placed, replicated or fired; the
    // enabled flag is not asked.
    virtual void OnTrigger(const int32_t& instigator);
    // Moves the template; lights already placed stay.
    virtual void SetOrientation(const krSetOrientationData& placement);
    // In the frustum pass: twelve lines, near edges green, far edges red,
    // the sides white.
    virtual void OnTriggerRender(const krTriggerRenderData& pass);

    krFastLight templateLight;

private:
    template <class Fields> void ListFields(Fields& fields);
};
