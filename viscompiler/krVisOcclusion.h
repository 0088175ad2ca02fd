#pragma once
// The seam between the visibility precomputation and what does its drawing: a
// backend clears and fills a depth buffer with the level as occluders, then
// counts the samples of each tested item that are not hidden. The cpu backend
// rasterises on the calling thread; the device backend uses the video
// device's occlusion queries.
#include "engine/core/math/krMatrix.h"

#include <cstdint>
#include <vector>

class krCamera;
class krMessageReceiver;
class krVisNode;
struct krNetNode;
struct krVisibleSet;
struct krWorldDrawEntry;

// One draw entry of a vertex pool at its world matrix.
struct krVisPiece
{
    int32_t pool = 0;
    const krWorldDrawEntry* entry = nullptr;
    const krMatrix34* world = nullptr;
};

enum class krVisItemKind : int32_t
{
    Entity = 1,
    VisNode = 2,
    TrafficNode = 3,
};

// What is tested: the member of its kind is set.
struct krVisTarget
{
    krVisItemKind kind = krVisItemKind::Entity;
    krMessageReceiver* entity = nullptr;
    krVisNode* visNode = nullptr;
    const krNetNode* trafficNode = nullptr;
};

// What one test draws: the pieces of a level object, or boxes (the unit box
// spanning -1..1 placed by each matrix) standing in for anything else.
struct krVisItem
{
    krVisTarget target;
    std::vector<krVisPiece> pieces;
    std::vector<krMatrix34> boxes;
};

// One view: its camera's view-projection, the occluders, and the items in the
// order they are tested.
struct krVisView
{
    krMatrix44 viewProjection = krMatrix44::Identity;
    std::vector<krVisPiece> occluders;
    std::vector<krVisItem> items;
    // Only while the view is run at once on the main thread (device backend):
    // the camera and the visible set whose always-drawn entities fill too.
    krCamera* camera = nullptr;
    krVisibleSet* set = nullptr;
};

// Samples at which an item counts as visible; tests stop counting there.
inline constexpr int32_t kVisVisibleSamples = 2;

class krVisOcclusion
{
public:
    virtual ~krVisOcclusion() = default;

    // Clears depth and fills it with the view's occluders.
    virtual void BeginView(const krVisView& view) = 0;
    // The passing samples of each listed item, at most kVisVisibleSamples, in
    // list order.
    virtual void Test(const krVisView& view, const std::vector<const krVisItem*>& items,
                      std::vector<int32_t>& samples) = 0;
    virtual void EndView() {}
};
