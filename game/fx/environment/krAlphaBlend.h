#pragma once
// The screen-space matrices of alpha lighting in the world's shader parameter
// block: "AlphaLightMatrix", a screen scale-bias with a half-pixel offset for
// the device's size (kept up to date through the device's resets), and
// "AlphaLightProjMatrix", the same combined with the projection of the camera
// being drawn (at every pass 0). "AlphaLighting" is only declared. Main thread.
#include "engine/core/base/krClass.h"
#include "engine/core/scene/krPhaseMessages.h"
#include "engine/video/krVideoListener.h"

#include <cstdint>

class krShaderParams;

class krAlphaBlend : public krMessageReceiver, public krVideoListener
{
    KR_CLASS(krAlphaBlend, krMessageReceiver)
public:
    static void DeclareMessages(krMessageDeclarer<krAlphaBlend>& messages)
    {
        messages.Handle<krRender, &krAlphaBlend::OnRender>();
    }

    // The block is the world's and outlives this object; the video device
    // (when there is one) hears of it for the object's whole life.
    krAlphaBlend(krVideo* video, krShaderParams* params);
    ~krAlphaBlend() override;

    // Pass 0 of any style.
    virtual void OnRender(const krRenderContext& payload);
    void OnDeviceLost(krVideo*) override {}
    void OnDeviceReset(krVideo* video) override;

private:
    // The half-pixel centres 0.5 / W + 0.5 and 0.5 / H + 0.5; false without a
    // device size.
    static bool ScreenCentre(const krVideo* video, float& cx, float& cy);

    krShaderParams* params_;
    uint32_t lightMatrixId_ = 0;
    uint32_t projMatrixId_ = 0;
};
