#pragma once
// The game's visibility messages. The racing scene's passes ask each entity
// with krVisTest whether and how to draw it (game/world/krRacingScene.h); the
// visibility precomputation draws with krVisRender.
#include "engine/core/base/krClass.h"

#include <cstdint>
#include <vector>

class krCamera;
class krVisNode;
class krVisSampleNode;
struct krMatrix34;
struct krVertex;

// The racing scene's visibility object as the exchange reads it (implemented
// by the racing scene).
class krVisibilityObject
{
public:
    // The last entry of the viewer node stack; null when it is empty.
    virtual krVisNode* TopViewerNode() const = 0;
    // The object node is in the visible-node list of the viewer's entry for
    // the pass key.
    virtual bool ViewerSees(const krVisNode& viewer, int32_t passKey, const krVisNode* object) const = 0;
    // The nearest node, the height difference counting four times; ties go to
    // the lower index; null when there is none.
    virtual krVisSampleNode* FindNearestVisNode(const krVertex& position, bool activeOnly) const = 0;

protected:
    ~krVisibilityObject() = default;
};

// The record of one exchange over one entity list: the sender's fields stay,
// the three answers are reset before each entity. The record is the message
// class itself.
struct krVisTest
{
    using Payload = krVisTest;
    KR_CLASS_IDENTITY(krVisTest)

    krCamera* camera = nullptr;
    int32_t passValues[2] = {}; // passed through; no handler reads them
    uint8_t visible = 0;        // answer: the entity is visible in this pass
    uint8_t render = 1;         // answer: the pass is to draw it
    int32_t reserved = 0;
    // Answer: one flag per drawable part, 1 = visible. Only cars fill it, and
    // leave it empty when they answer invisible or not drawn.
    std::vector<uint8_t> partFlags;
    krVisibilityObject* visibility = nullptr; // the scene running the pass; never null
    // Selects each node's entry; shadow passes use 0xABCD plus the map's index.
    int32_t passKey = 0;
    int32_t marking = 0; // handlers neither read nor write it
    int32_t reserved2 = 0;

    // The viewer's node of the pass in progress: the last of the scene's viewer
    // nodes; null when there is none or the pass runs without one.
    krVisNode* GetViewerVisNode() const;
    // True when there is no viewer node (nothing is culled then), else when the
    // object node is among the nodes visible from it for this pass key.
    bool IsVisNodeVisible(const krVisNode* viewer, const krVisNode* object) const;
};

// Where an entity that draws for the visibility precomputation puts its
// substitute shapes: the unit box (-1..1 on each axis) placed by the matrix.
class krVisBoxSink
{
public:
    virtual ~krVisBoxSink() = default;
    virtual void AddBox(const krMatrix34& world) = 0;
};

// From the visibility precomputation to each entity that draws for it.
struct krVisRenderData
{
    // The precomputation's view; null: every box, wherever it is.
    krCamera* camera = nullptr;
    int32_t zero = 0;
    int32_t style = 0; // shader style index of the drawing
    // Null: nothing to draw into.
    krVisBoxSink* boxes = nullptr;
};

KR_MESSAGE_CLASS(krBoxVisTest, void)
// Handled only as a tag: entities that handle it are reached through the
// precomputed visibility data instead of the per-pass lists.
KR_MESSAGE_CLASS(krOcclusionData, void)
KR_MESSAGE_CLASS(krOcclusionAutoRender, void)
KR_MESSAGE_CLASS(krOcclusionRender, void)
KR_MESSAGE_CLASS(krVisRender, krVisRenderData)
KR_MESSAGE_CLASS(krComputeShadow, void)
