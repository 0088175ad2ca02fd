/*
 * Edit-side nodes for the camera shot, the cut-scene bars and the screen image. Each declares its
 * messages, builds its text lines through Refresh, and copies its trigger fields explicitly. Each
 * with settings maps its fields to and from a dialog, and RunSettings applies the OK lambda. The
 * camera node also takes the free camera's pose through krTriggerSendOrientation and tells its
 * dialog whether a world is loaded.
 */
#include "editor/world/krEditCameraScreenNodes.h"

#include "editor/dialogs/krNodeDialogs.h"
#include "editor/dialogs/krSettingsDialogs.h"
#include "editor/world/krWorldDialogValues.h"
#include "game/base/krRunningGame.h"
#include "game/world/krWorldStepper.h"

void krEditCreateCameraTrigger::DeclareMessages(krMessageDeclarer<krEditCreateCameraTrigger>& messages)
{
    // Routes the free camera's pose to OnSendOrientation, ahead of the shared node messages.
    messages.Handle<krTriggerSendOrientation, &krEditCreateCameraTrigger::OnSendOrientation>();
    DeclareNodeMessages(messages);
}

krEditCreateCameraTrigger::krEditCreateCameraTrigger() : krEditWorldNode(3)
{
    // The target field becomes a link slot of the Target kind.
    SetLinkSlot(&krCreateCamera::target, krLinkKind::Target);
    Refresh();
}

krEditCreateCameraTrigger::krEditCreateCameraTrigger(const krEditCreateCameraTrigger& source)
    : krEditWorldNode(source)
{
    // The trigger base is assigned first, then only the listed fields.
    krTrigger::operator=(source);
    target = source.target;
    mode = source.mode;
    track = source.track;
    activationScriptDepth = source.activationScriptDepth;
}

bool krEditCreateCameraTrigger::HasWorld() const
{
    // A node without context, a context without a world, or a world without racingScene all count
    // as no world.
    const krWorldStepper* world = context ? context->GetWorld() : nullptr;
    return world && world->racingScene;
}

bool krEditCreateCameraTrigger::ShowSettings(ui::WindowId /*parent*/)
{
    krCreateCameraDialog dialog;
    // A null camera tells the dialog there is no world for "Compute visibility".
    dialog.camera = HasWorld() ? this : nullptr;
    dialog.Mode = mode;
    dialog.StartFov = Degrees(track.start.fov);
    dialog.EndFov = Degrees(track.end.fov);
    // The three arrays line up position, rotation and field of view as channels 0, 1 and 2, so one
    // loop fills them and one reads them back.
    float* blends[] = {&dialog.PosBlend, &dialog.RotBlend, &dialog.FovBlend};
    int32_t* starts[] = {&dialog.PosSmoothStart, &dialog.RotSmoothStart, &dialog.FovSmoothStart};
    int32_t* ends[] = {&dialog.PosSmoothEnd, &dialog.RotSmoothEnd, &dialog.FovSmoothEnd};
    for (int32_t channel = 0; channel < krCameraTrack::ChannelCount; ++channel)
    {
        *blends[channel] = track.blendTime[channel];
        *starts[channel] = track.smoothStart[channel] != 0 ? 1 : 0;
        *ends[channel] = track.smoothEnd[channel] != 0 ? 1 : 0;
    }
    return RunSettings(dialog,
                       [&]
                       {
                           mode = dialog.Mode;
                           // The stored radians are kept unless the degrees text changed: 1.0472
                           // shown as about 60 and left alone stays 1.0472, while a typed 90
                           // becomes about 1.5708.
                           TakeShown(track.start.fov, Degrees(track.start.fov), dialog.StartFov, Radians);
                           TakeShown(track.end.fov, Degrees(track.end.fov), dialog.EndFov, Radians);
                           for (int32_t channel = 0; channel < krCameraTrack::ChannelCount; ++channel)
                           {
                               track.blendTime[channel] = *blends[channel];
                               track.smoothStart[channel] = FlagOf(*starts[channel]);
                               track.smoothEnd[channel] = FlagOf(*ends[channel]);
                           }
                       });
}

void krEditCreateCameraTrigger::OnSendOrientation(const krTriggerSendOrientationData& pose)
{
    // A nonzero keyState fills the end pose; zero fills the start pose.
    krCameraPose& kept = pose.keyState != 0 ? track.end : track.start;
    kept.position = pose.position;
    const krQuaternion& sent = pose.orientation;
    // Stores the conjugate, with x, y and z negated and w kept, which for a unit quaternion is the
    // inverse rotation.
    kept.orientation = {-sent.x, -sent.y, -sent.z, sent.w};
}

void krEditCreateCameraTrigger::RefreshTexts()
{
    textLines.SetLine(0, krString::Format(u"Mode: %d", mode));
}

void krEditCutSceneBars::DeclareMessages(krMessageDeclarer<krEditCutSceneBars>& messages)
{
    DeclareNodeMessages(messages);
}

krEditCutSceneBars::krEditCutSceneBars() : krEditWorldNode(1)
{
    // Set so its links are made without asking.
    unconditionalLinks = true;
    Refresh();
}

void krEditCutSceneBars::OnCopied()
{
    // The copy starts with no bars shown, whatever the original had up.
    barsShown = 0;
}

void krEditScreenImage::DeclareMessages(krMessageDeclarer<krEditScreenImage>& messages)
{
    DeclareNodeMessages(messages);
}

krEditScreenImage::krEditScreenImage() : krEditWorldNode(2)
{
    Refresh();
}

krEditScreenImage::krEditScreenImage(const krEditScreenImage& source) : krEditWorldNode(source)
{
    krTrigger::operator=(source);
    fadeIn = source.fadeIn;
    wait = source.wait;
    fadeOut = source.fadeOut;
    color = source.color;
    imageName = source.imageName;
    shaderName = source.shaderName;
    // The reserved array is copied element by element along with the named fields.
    std::copy(std::begin(source.reserved), std::end(source.reserved), reserved);
    linkFxVolume = source.linkFxVolume;
}

bool krEditScreenImage::ShowSettings(ui::WindowId /*parent*/)
{
    krScreenImageDialog dialog;
    dialog.FadeIn = fadeIn;
    dialog.Wait = wait;
    dialog.FadeOut = fadeOut;
    ShowColour(dialog, color);
    dialog.Image = imageName.ToUtf8();
    dialog.Shader = shaderName.ToUtf8();
    dialog.LinkFXVolume = CheckOf(linkFxVolume);
    return RunSettings(dialog,
                       [&]
                       {
                           TakeColour(dialog, color);
                           fadeIn = dialog.FadeIn;
                           wait = dialog.Wait;
                           fadeOut = dialog.FadeOut;
                           imageName = krString::FromUtf8(dialog.Image.c_str());
                           shaderName = krString::FromUtf8(dialog.Shader.c_str());
                           linkFxVolume = FlagOf(dialog.LinkFXVolume);
                       });
}

void krEditScreenImage::RefreshTexts()
{
    textLines.SetLine(0, krString::Format(u"Image: %s", imageName));
    textLines.SetLine(1, krString::Format(u"Wait: %.2f", double(wait)));
}
