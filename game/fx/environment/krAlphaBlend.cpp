/*
 * Registers the three parameters once, then writes the light matrix at construction and at each
 * device reset, and the projected matrix at each pass-0 render. Both writes are skipped without a
 * parameter block or a positive device size.
 */
#include "game/fx/environment/krAlphaBlend.h"

#include "engine/video/krVideo.h"
#include "engine/video/shaders/krShaderParamEntry.h"
#include "engine/video/shaders/krShaderParams.h"
#include "game/camera/krCamera.h"

krAlphaBlend::krAlphaBlend(krVideo* video, krShaderParams* params) : params_(params)
{
    if (params_)
    {
        params_->AddParam(krString(u"AlphaLighting"), krShaderParamTexture, true, false);
        lightMatrixId_ = params_->AddParam(krString(u"AlphaLightMatrix"), krShaderParamMatrix, true, true);
        projMatrixId_ = params_->AddParam(krString(u"AlphaLightProjMatrix"), krShaderParamMatrix, true, true);
    }
    if (!video) return;
    video->AddListener(this);
    // Called directly so the matrix matches the current size before any reset happens.
    OnDeviceReset(video);
}

krAlphaBlend::~krAlphaBlend()
{
    if (Device) Device->RemoveListener(this);
}

bool krAlphaBlend::ScreenCentre(const krVideo* video, float& cx, float& cy)
{
    if (!video || video->Width <= 0 || video->Height <= 0) return false;
    // Example: a 1280-wide device gives cx = 0.5 / 1280 + 0.5 = 0.500390625.
    cx = 0.5f / float(video->Width) + 0.5f;
    cy = 0.5f / float(video->Height) + 0.5f;
    return true;
}

void krAlphaBlend::OnDeviceReset(krVideo* video)
{
    float cx = 0.0f;
    float cy = 0.0f;
    if (!params_ || !ScreenCentre(video, cx, cy)) return;
    const float light[4][4] = {{0.5f, 0, 0, cx}, {0, -0.5f, 0, cy}, {0, 0, 1, 0}, {0, 0, 0, 1}};
    params_->SetMatrix44(lightMatrixId_, &light[0][0]);
}

void krAlphaBlend::OnRender(const krRenderContext& payload)
{
    float cx = 0.0f;
    float cy = 0.0f;
    if (payload.pass != 0 || !payload.camera || !params_ || !ScreenCentre(Device, cx, cy)) return;
    const float(&p)[4][4] = payload.camera->projection.m;
    float out[4][4];
    // Column by column, rows 0 and 1 of p are scaled by 0.5 and -0.5 (flipping y), row 2 is
    // copied, and row 3 gains cx times row 0 plus cy times row 1.
    for (int column = 0; column < 4; ++column)
    {
        out[0][column] = 0.5f * p[0][column];
        out[1][column] = -0.5f * p[1][column];
        out[2][column] = p[2][column];
        out[3][column] = cx * p[0][column] + cy * p[1][column] + p[3][column];
    }
    params_->SetMatrix44(projMatrixId_, &out[0][0]);
}
