/*
 * Keeps a template light, saves and loads its settings by data version, and on firing adds an
 * enabled copy to the node's scene, replicates the firing and fires the links. Placement messages
 * move only the template. The editor's frustum pass draws the template's shadow camera frustum.
 * Stamps come from one process-wide counter tied to the clock.
 */
#include "game/missions/actions/krCreateFastLight.h"

#include "engine/core/scene/krScene.h"
#include "engine/runtime/krEngine.h"
#include "engine/video/krVideo.h"
#include "game/fx/lighting/krEffectLight.h"
#include "game/missions/krNodeFields.h"
#include "platform/os/Clock.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <memory>

void krCreateFastLight::DeclareMessages(krMessageDeclarer<krCreateFastLight>& messages)
{
    messages.Handle<krTriggerMessage, &krCreateFastLight::OnTrigger>();
    messages.Handle<krTriggerRender, &krCreateFastLight::OnTriggerRender>();
    messages.Handle<krSetOrientation, &krCreateFastLight::SetOrientation>();
}

uint64_t krCreateFastLight::NewStamp()
{
    // The clock alone repeats within one tick: two nodes made together would
    // share their lights.
    static std::atomic<uint64_t> last{0};
    const uint64_t now = uint64_t(os::ClockTicks());
    uint64_t previous = last.load();
    uint64_t next = 0;
    // The loop retries until its swap wins; compare_exchange_weak reloads previous on each
    // failure. With the clock at 500 and last at 500 the stamp is 501; later, with the clock at
    // 900, it is 900.
    do
        next = std::max(now, previous + 1);
    while (!last.compare_exchange_weak(previous, next));
    return next;
}

krCreateFastLight::krCreateFastLight()
{
    templateLight.stamp = NewStamp();
}

// One list serves both writing and reading, so the order of these calls is the record's layout; a
// field with a version is read only from dumps of at least that version.
template <class Fields> void krCreateFastLight::ListFields(Fields& fields)
{
    krFastLight& light = templateLight;
    fields.Int32(light.type);
    fields.Int32(light.lightClass);
    fields.XYZW(light.position, kPositionWVersion);
    fields.XYZW(light.rotation);
    fields.RGBA(light.diffuse);
    fields.RGBA(light.specular);
    fields.Int32(light.shadowMode);
    // Only values read from a dump pass through ShadowModeOf; written values go out as held.
    if constexpr (Fields::kReading) light.shadowMode = krEffectLight::ShadowModeOf(light.shadowMode);
    fields.Int32(light.shadowWidth);
    fields.Int32(light.shadowHeight);
    fields.Int32(light.dynamicShadow);
    fields.Int32(light.positional);
    fields.Float(light.innerAngle);
    fields.Float(light.outerAngle);
    // Dumps older than version 55 hold two strings that are read into this throwaway and never
    // written back.
    krString dropped;
    if constexpr (Fields::kReading)
        if (!fields.Has(kNoDroppedStringsVersion)) fields.String(dropped);
    fields.Float(light.zNear);
    fields.Float(light.zFar);
    if constexpr (Fields::kReading)
        if (!fields.Has(kNoDroppedStringsVersion)) fields.String(dropped);
    fields.Float(light.orthoWidth, kOrthoVersion);
    fields.Float(light.orthoHeight, kOrthoVersion);
    fields.Float(light.zScale, kOrthoVersion);
    fields.Float(light.zBias, kOrthoVersion);
    fields.Float(light.fogIntensity);
    fields.Float(light.fogFalloff, kFogFalloffVersion);
    fields.String(light.shaderName);
    // The low half, then the high half.
    int32_t stamp[2] = {int32_t(uint32_t(light.stamp)), int32_t(uint32_t(light.stamp >> 32))};
    fields.Int32s(stamp, kStampVersion);
    light.stamp = uint64_t(uint32_t(stamp[0])) | uint64_t(uint32_t(stamp[1])) << 32;
}

void krCreateFastLight::Write(krSerializeSave& writer)
{
    krNodeFieldWriter fields(writer);
    ListFields(fields);
    krTrigger::Write(writer);
}

void krCreateFastLight::Read(krSerializeLoad& reader)
{
    krNodeFieldReader fields(reader);
    ListFields(fields);
    krTrigger::Read(reader);
}

void krCreateFastLight::OnTrigger(const int32_t& instigator)
{
    if (!Game().GetVideo()) return;
    krScene* scene = GetOwnerScene();
    if (!scene) return;
    // The copy takes the template's settings and stamp. The raw pointer is kept because the scene
    // takes ownership on the next line.
    auto made = std::make_unique<krFastLight>(templateLight);
    krFastLight* light = made.get();
    // A refused add (id 0) ends the firing: nothing is enabled, replicated or fired.
    if (scene->AddEntity(std::move(made)) == 0) return;
    // The copy is switched on only once it is in the scene; the template itself stays off.
    light->Enable();
    // Other peers get the firing under this node's id with the same instigator, so each adds its
    // own copy.
    ReplicateTriggerFire(GetEntityId(), instigator);
    Fire(false);
}

void krCreateFastLight::SetOrientation(const krSetOrientationData& placement)
{
    templateLight.position = placement.position;
    templateLight.rotation = placement.orientation;
}

void krCreateFastLight::OnTriggerRender(const krTriggerRenderData& pass)
{
    // Every other pass is ignored, as is an editor without a video device.
    if (pass.pass != kFrustumPass) return;
    krVideo* video = Game().GetVideo();
    if (!video) return;
    // Settings are applied first so the shadow camera's frustum matches the template's current
    // values.
    templateLight.ApplySettings();
    std::array<krVertex, 8> corners;
    templateLight.shadowCamera.GetFrustumCorners(corners);
    const auto edge = [&](size_t from, size_t to, const krColor& colour)
    { video->DrawLine(corners[from], corners[to], colour); };
    // Corners 0 to 3 are the near face and 4 to 7 the far face. Edge i to (i+1)%4 walks a face's
    // rim: 0-1, 1-2, 2-3, 3-0.
    for (size_t i = 0; i < 4; ++i)
        edge(i, (i + 1) % 4, krColor::Green);
    for (size_t i = 0; i < 4; ++i)
        edge(4 + i, 4 + (i + 1) % 4, krColor::Red);
    // Corner i of the near face joins corner 4+i of the far face, giving the four sides.
    for (size_t i = 0; i < 4; ++i)
        edge(i, 4 + i, krColor::White);
}
