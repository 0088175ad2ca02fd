#pragma once
// The car creation node: one line "Type: %s", normal links only, its pose
// taken from the editor's camera, its values edited in the "Create Car"
// dialog, and in the game's world render a marker (a white line up and one
// along the car's heading, drawn in the render's first pass) and, while "ShowEditorCars" is non-zero, the car
// itself in the chosen colour.
//
// The preview keeps one mesh per car model and colour it met, its own: a copy
// starts without any. A type no car model bears shows one car model chosen
// once for that type, from a generator of the preview's own, so the game's
// random sequence is left alone.
#include "editor/world/krEditWorldNode.h"
#include "engine/core/math/krMatrix.h"
#include "engine/core/math/krRandom.h"
#include "game/missions/actions/krCreateCar.h"

#include <cstdint>
#include <memory>
#include <vector>

class krMesh;

class krEditCreateCarTrigger : public krEditWorldNode<krCreateCar>
{
    KR_EDIT_TRIGGER(krEditCreateCarTrigger, krCreateCar)
public:
    static void DeclareMessages(krMessageDeclarer<krEditCreateCarTrigger>& messages);

    krEditCreateCarTrigger();
    // The fields and links; no preview.
    krEditCreateCarTrigger(const krEditCreateCarTrigger& source);
    ~krEditCreateCarTrigger() override;

    bool ShowSettings(ui::WindowId parent) override;
    // The cars it made are the running mission's.
    void OnCopied() override;

    // The colour index as the dialog shows it (stored + 1) and as it stores
    // a typed one (typed - 1), within the int32 range.
    static int32_t ShownColor(int32_t stored);
    static int32_t StoredColor(int32_t typed);

    // The preview's mesh of a car model and colour index, as loaded.
    struct PreviewEntry
    {
        int32_t carModel = 0;
        int32_t colorIndex = 0;
        std::unique_ptr<krMesh> mesh;
        bool boostHidden = false;
    };
    const std::vector<PreviewEntry>& GetPreview() const { return preview_; }

    // The world render's pass that draws the marker.
    static constexpr int32_t kMarkerPass = 0;

private:
    void RefreshTexts() override;
    // Position and orientation, as sent.
    void OnSendOrientation(const krTriggerSendOrientationData& pose);
    void OnRender(const krTriggerRenderData& pass);
    // What a render draws in each pass: the matrix of the pose and the mesh
    // of the preview (null when none is shown).
    void PrepareRender();
    // The car model the preview shows; -1 without any.
    int32_t PreviewModel();
    // The entry of the pair, loaded when first met; null when the car model
    // has no colour or model file.
    PreviewEntry* PreviewFor(int32_t carModel);

    std::vector<PreviewEntry> preview_;
    krRandomSequence previewChoice_;
    // The type the chosen model stands for, the catalogue's size then, and the model.
    krString chosenFor_;
    int32_t chosenCount_ = 0;
    int32_t chosenModel_ = -1;
    // The render under way: its last pass, the pose's matrix, the mesh shown
    // and the passes it has something in for that style.
    int32_t lastPass_ = INT32_MAX;
    krMatrix34 world_;
    krMesh* shown_ = nullptr;
    int32_t shownStyle_ = INT32_MIN;
    uint32_t shownPasses_ = 0;
};
