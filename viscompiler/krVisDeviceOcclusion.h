#pragma once
// The occlusion backend of the video device: the level is drawn with the depth
// fill style into the bound targets, every item with the test style inside an
// occlusion query. Queries are issued one after another and polled as they go;
// the wait for the last results is bounded, and a result that does not come
// counts as hidden.
#include "game/base/messages/krVisibilityMessages.h"
#include "viscompiler/krVisOcclusion.h"

#include <cstdint>

class krMesh;
class krVideo;
class krWorldScene;

// Draws each box with the unit box mesh, as a self-drawing entity's boxes are
// drawn on the device.
class krVisMeshBoxSink : public krVisBoxSink
{
public:
    krVisMeshBoxSink(krMesh& unitBox, int32_t style) : unitBox_(unitBox), style_(style) {}
    void AddBox(const krMatrix34& world) override;

private:
    krMesh& unitBox_;
    int32_t style_;
};

class krVisDeviceOcclusion : public krVisOcclusion
{
public:
    // Polls of 1 ms before missing results are given up.
    static constexpr int32_t kDefaultWaitPolls = 500;

    krVisDeviceOcclusion(krVideo& video, krWorldScene& world, krMesh& unitBox, int32_t fillStyle, int32_t testStyle);

    void BeginView(const krVisView& view) override;
    void Test(const krVisView& view, const std::vector<const krVisItem*>& items,
              std::vector<int32_t>& samples) override;
    void EndView() override;

    int32_t waitPolls = kDefaultWaitPolls;

private:
    void DrawPiece(const krVisPiece& piece, int32_t style);
    void DrawItem(const krVisItem& item);

    krVideo& video_;
    krWorldScene& world_;
    krMesh& unitBox_;
    int32_t fillStyle_;
    int32_t testStyle_;
    bool viewProjectionPushed_ = false;
};
