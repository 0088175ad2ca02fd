/*
 * Builds the seven per-camera shader constants from a camera and pushes or pops them on a
 * parameter block. The ids come from one table, computed from the names on first use. A push and
 * its pop use the same table, so index i always names the same constant.
 */
#include "game/world/krCameraConstants.h"

#include "engine/video/shaders/krShaderParams.h"
#include "game/camera/krCamera.h"

namespace
{
const uint32_t* CameraParamIds()
{
    // Static, so each name is turned into an id once, not on every pass.
    static const uint32_t ids[] = {
        krShaderParams::IdOf(krString(u"View")),      krShaderParams::IdOf(krString(u"Proj")),
        krShaderParams::IdOf(krString(u"ViewProj")),  krShaderParams::IdOf(krString(u"CamPos")),
        krShaderParams::IdOf(krString(u"ViewPos")),   krShaderParams::IdOf(krString(u"ViewRot")),
        krShaderParams::IdOf(krString(u"InvViewRot"))};
    return ids;
}
} // namespace

krCameraConstants krCameraConstants::From(const krCamera& camera)
{
    krCameraConstants c;
    c.view = camera.view;
    c.proj = camera.projection;
    c.viewProj = camera.GetViewProjection();
    c.camPos = camera.position;
    c.viewPos = krMatrix34::Identity;
    for (int r = 0; r < 3; ++r)
        c.viewPos.m[r][3] = c.view.m[r][3];
    c.viewRot = c.view;
    c.invViewRot = krMatrix34{};
    for (int r = 0; r < 3; ++r)
        for (int k = 0; k < 3; ++k)
            c.invViewRot.m[r][k] = c.view.m[k][r];
    return c;
}

void PushCameraConstants(krShaderParams& params, const krCameraConstants& c)
{
    const uint32_t* ids = CameraParamIds();
    // Each ids[i] must match the order of names in CameraParamIds.
    params.PushValue48(ids[0], c.view.m);
    params.PushMatrix44(ids[1], &c.proj.m[0][0]);
    params.PushMatrix44(ids[2], &c.viewProj.m[0][0]);
    params.PushData(ids[3], &c.camPos, int32_t(sizeof(c.camPos)));
    params.PushValue48(ids[4], c.viewPos.m);
    params.PushMatrix34(ids[5], &c.viewRot.m[0][0]);
    params.PushMatrix34(ids[6], &c.invViewRot.m[0][0]);
}

void PopCameraConstants(krShaderParams& params)
{
    const uint32_t* ids = CameraParamIds();
    // The seven pops match the seven entries of the table and the seven pushes.
    for (int i = 0; i < 7; ++i)
        params.PopValue(ids[i]);
}
