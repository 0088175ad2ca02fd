/*
 * Builds a car net from level records, answers nearest-node and nearest-segment searches over its
 * node array, and draws the net for debugging. Load must run before the searches and Render,
 * because they walk Nodes and follow link pointers into that same array. Load also sets Centre and
 * HalfSize, which the track image painter reads. The constructor registers the net's script
 * commands with its game's host, and Render reads that stored game pointer on every call for its
 * switches and video device.
 */
#include "game/roadnets/krCarNet.h"

#include "engine/video/krVideo.h"
#include "engine/video/shaders/krShaderStyleIds.h"
#include "game/base/krGameLookups.h"
#include "game/base/krRunningGame.h"
#include "game/roadnets/krNetCommands.h"
#include "game/roadnets/krNetLinks.h"
#include "game/roadnets/krTrackImage.h"

namespace
{
// Starting corners of the bounds search: low starts at +1e13 and high at -1e13, so the first
// InBounds node replaces both. With no such node they stay crossed, which gives Centre 0 and
// HalfSize -1e13.
constexpr float kUnbounded = 1e13f;
// Starting best for the node searches: a squared weighted distance of 1e15 or more never beats it,
// so the result stays at index 0.
constexpr float kNothingNearer = 1e15f;
// Starting best for the segment search: a link whose squared distance is not below 1e14 leaves
// from and to unchanged.
constexpr float kNoSegmentNearer = 1e14f;
constexpr float kCarNetMarkerHeight = 10.0f;
constexpr krColor kDisabledColour{0.0f, 0.0f, 1.0f, 1.0f};

// Heights count three times over.
float WeightedDistance(const krVertex& node, const krVertex& point)
{
    krVertex delta = node - point;
    // Tripling y before squaring weighs height nine times in the result. A node 1 unit above the
    // point scores 9, the same as a node 3 units away horizontally.
    delta.y *= 3.0f;
    return delta.LengthSquared();
}

// A coordinate that is no number widens nothing.
void Widen(float& low, float& high, float value)
{
    if (low > value) low = value;
    if (value > high) high = value;
}

bool HasEnabledLink(const krNetNode& node)
{
    // This checks only the link targets; the callers check the node's own Enabled flag.
    for (const krNetNode* link : node.Links)
        if (link->Enabled) return true;
    return false;
}

krColor DrawingColour(const krColor& colour, const krNetNode& node)
{
    // A disabled node is drawn blue even when it lies outside the box; it is never halved.
    if (!node.Enabled) return kDisabledColour;
    if (node.InBounds) return colour;
    // Every channel is halved, alpha included, so white (1,1,1,1) becomes (0.5,0.5,0.5,0.5).
    return {colour.r * 0.5f, colour.g * 0.5f, colour.b * 0.5f, colour.a * 0.5f};
}
} // namespace

krCarNet::krCarNet(const krBox& levelBounds, krRunningGame* game) : LevelBounds(levelBounds), game_(game)
{
    // Each net built with a game registers the same two commands again. Without a game nothing is
    // registered, and Render later returns at once.
    if (game_) krRegisterCarNetCommands(game_->GetScriptHost());
}

void krCarNet::Load(const std::vector<krLevelCarNode>& records)
{
    krVertex low{kUnbounded, kUnbounded, kUnbounded};
    krVertex high{-kUnbounded, -kUnbounded, -kUnbounded};
    krLoadNetNodes(Nodes, records,
                   [&low, &high](krNetNode& node, const krLevelCarNode& record)
                   {
                       node.Position = record.position;
                       node.InBounds = record.track != 0;
                       node.Enabled = record.enabled != 0;
                       node.Tag = record.value;
                       // Nodes off the track are still loaded and linked; they just leave the box
                       // alone.
                       if (!node.InBounds) return;
                       Widen(low.x, high.x, node.Position.x);
                       Widen(low.y, high.y, node.Position.y);
                       Widen(low.z, high.z, node.Position.z);
                   });
    if (records.empty())
    {
        // The two default-constructed nodes are neither InBounds nor Enabled. The segment search
        // therefore has one link to report, but the enabled search finds nothing and answers 0.
        Nodes.Resize(2);
        Nodes[1].Position = {0.0f, 0.0f, 1.0f, 0.0f};
        Nodes[0].Links = {&Nodes[1]};
    }
    // Example: if the InBounds x values span -100 to 300, Centre.x is 100 and HalfSize.x is 200.
    Centre = (low + high) * 0.5f;
    HalfSize = high - Centre;
}

void krCarNet::CutLinks(size_t most)
{
    // Truncating keeps the earliest links in record order, and nodes with fewer links are
    // untouched. A most of 0 clears every link.
    for (krNetNode& node : Nodes)
        if (node.Links.size() > most) node.Links.resize(most);
}

int32_t krCarNet::FindNearestNode(const krVertex& point) const
{
    float best = kNothingNearer;
    int32_t result = 0;
    for (uint32_t i = 0; i < Nodes.GetCount(); ++i)
    {
        const float d = WeightedDistance(Nodes[i].Position, point);
        // The comparison is strict, so a later node at an equal distance does not replace the
        // earlier one.
        if (best > d)
        {
            result = int32_t(i);
            best = d;
        }
    }
    // With an empty Nodes the loop does not run and 0 is returned.
    return result;
}

int32_t krCarNet::FindNearestEnabledNode(const krVertex& point) const
{
    float best = kNothingNearer;
    int32_t result = 0;
    for (uint32_t i = 0; i < Nodes.GetCount(); ++i)
    {
        const krNetNode& node = Nodes[i];
        // Skips a node unless both it and at least one link target are enabled. If no node
        // qualifies, the answer is 0 whether or not node 0 itself is enabled.
        if (!node.Enabled || !HasEnabledLink(node)) continue;
        const float d = WeightedDistance(node.Position, point);
        if (best > d)
        {
            result = int32_t(i);
            best = d;
        }
    }
    return result;
}

float krCarNet::FindNearestSegment(const krVertex& point, const krNetNode*& from, const krNetNode*& to) const
{
    float best = kNoSegmentNearer;
    float bestT = 0.0f;
    for (const krNetNode& node : Nodes)
        for (const krNetNode* link : node.Links)
        {
            const krVertex s = link->Position - node.Position;
            const krVertex v = point - node.Position;
            // f is the point's projection onto the link, scaled by the link's squared length g.
            const float f = Dot(v, s);
            float t = 0.0f;
            krVertex r = v;
            // If f is 0 or less, the point lies behind the start node, so t stays 0 and r runs to
            // the start node. A zero-length link also has f 0, so g is never divided by.
            if (f > 0.0f)
            {
                const float g = Dot(s, s);
                // Example: for a link from (0,0,0) to (10,0,0) and the point (4,3,0), f is 40 and
                // g is 100. That gives t 0.4, r (0,3,0) and a distance of 9. If f is at least g, r
                // runs to the end node and t is 1.
                t = f >= g ? 1.0f : f / g;
                r = f >= g ? v - s : v - s * t;
            }
            // This is plain squared 3D distance, with no height weighting, unlike the node
            // searches.
            const float distance = Dot(r, r);
            if (best > distance)
            {
                best = distance;
                from = &node;
                to = link;
                bestT = t;
            }
        }
    // Only t is returned; the distance itself is discarded. If no link was found, t is 0.
    return bestT;
}

int32_t krCarNet::GetNodeIndex(const krNetNode* node) const
{
    const krNetNode* first = Nodes.GetData();
    // A pointer-range check on the array's storage: only an address inside the current Nodes
    // buffer yields an index.
    if (!node || !first || node < first || node >= first + Nodes.GetCount()) return -1;
    return int32_t(node - first);
}

void krCarNet::PaintNodes(const krString& fileName) const
{
    // The image uses the current Centre, HalfSize and Nodes, so it reflects the last Load.
    krWriteTrackImage(krPaintTrackImage(*this), fileName);
}

void krCarNet::Render(const krRenderContext& render)
{
    // The style id is looked up once, on the first call, and shared by every net.
    static const int32_t preAlphaStyle = GetShaderStyleId(krString(u"RenderWorldPreAlpha"));
    const krGameLookups* lookups = game_ ? game_->GetLookups() : nullptr;
    if (!lookups || !lookups->debugViews.carNetNodes) return;
    // Draws only in pass 3 of the pre-alpha world style; every other krRender message is ignored.
    if (render.pass != kRenderPass || render.style != preAlphaStyle) return;
    krVideo* video = game_->GetVideo();
    if (!video) return;
    for (const krNetNode& node : Nodes)
    {
        const krVertex& p = node.Position;
        // The vertical marker takes this node's state colour, and its top point has w 0.
        video->DrawLine(p, {p.x, p.y + kCarNetMarkerHeight, p.z, 0.0f}, DrawingColour(Colour, node));
        for (const krNetNode* link : node.Links)
            video->DrawLine(p, link->Position, DrawingColour(Colour, *link));
    }
}
