#pragma once
// The camera and screen nodes: the scripted camera shot ("Mode: %d" and two
// empty lines; one target link; the free camera's pose taken as its start or
// end pose), the cut-scene bars (one empty line, links without asking, no
// settings) and the full-screen image ("Image: %s", "Wait: %.2f").
//
// The camera dialog shows the fields of view in degrees and the image dialog
// its colour out of 255; a value whose text an OK leaves as shown keeps its
// stored bits. "Compute visibility" needs the loaded world: without one its
// button is disabled. Its stamp is the trigger's own, never the dialog's, so
// an OK after it keeps the stamp of the samples just built.
#include "editor/world/krEditWorldNode.h"
#include "game/missions/actions/krCreateCamera.h"
#include "game/missions/actions/krCutSceneBars.h"
#include "game/missions/actions/krScreenImage.h"
#include "game/missions/krTriggerMessages.h"

class krEditCreateCameraTrigger : public krEditWorldNode<krCreateCamera>
{
    KR_EDIT_TRIGGER(krEditCreateCameraTrigger, krCreateCamera)
public:
    static void DeclareMessages(krMessageDeclarer<krEditCreateCameraTrigger>& messages);

    krEditCreateCameraTrigger();
    // The fields and the poses; no samples, so no stamp, until they are built anew.
    krEditCreateCameraTrigger(const krEditCreateCameraTrigger& source);

    bool ShowSettings(ui::WindowId parent) override;
    // The end pose for a pose sent to the end, else the start pose; the
    // orientation arrives negated in x, y and z.
    void OnSendOrientation(const krTriggerSendOrientationData& pose);

    // The field of view as the dialog shows it, and a typed one as stored.
    static float Degrees(float radians) { return radians * (180.0f / 3.1415927f); }
    static float Radians(float degrees) { return degrees * (3.1415927f / 180.0f); }
    // Whether "Compute visibility" has a world to see.
    bool HasWorld() const;

private:
    void RefreshTexts() override;
};

class krEditCutSceneBars : public krEditWorldNode<krCutSceneBars>
{
    KR_EDIT_TRIGGER(krEditCutSceneBars, krCutSceneBars)
public:
    static void DeclareMessages(krMessageDeclarer<krEditCutSceneBars>& messages);

    krEditCutSceneBars();
    krEditCutSceneBars(const krEditCutSceneBars& source) = default;

    // The bars it put up are the running mission's.
    void OnCopied() override;
};

class krEditScreenImage : public krEditWorldNode<krScreenImage>
{
    KR_EDIT_TRIGGER(krEditScreenImage, krScreenImage)
public:
    static void DeclareMessages(krMessageDeclarer<krEditScreenImage>& messages);

    krEditScreenImage();
    // The fields; the picture is loaded by the copy's own mission.
    krEditScreenImage(const krEditScreenImage& source);

    bool ShowSettings(ui::WindowId parent) override;

private:
    void RefreshTexts() override;
};
