// The visibility file read from fuzz-made bytes into a racing scene with a
// traffic net of three nodes: the read ends inside the bytes, and every
// reference a node keeps is empty or one of the scene's nodes or net nodes.
#include "engine/core/io/krMemoryStream.h"
#include "fuzz/support/FuzzCheck.h"
#include "game/world/krRacingScene.h"
#include "game/roadnets/krCarNet.h"

#include <algorithm>

namespace
{
bool IsSceneNode(const krRacingScene& scene, const krVisNode* node)
{
    return !node ||
           std::any_of(scene.visNodes.begin(), scene.visNodes.end(),
                       [node](const std::unique_ptr<krVisSampleNode>& own) { return own.get() == node; });
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    krCarNet net(krBox{}, nullptr);
    net.Nodes.Resize(3);
    krRacingScene scene(nullptr, krRacingSceneLinks{nullptr, [&net] { return &net; }});
    krMemoryReadStream in(std::vector<uint8_t>(data, data + size), krString(u"fuzz.KRV"));
    scene.ReadVisData(in, krString(u"fuzz.KRV"));
    FUZZ_CHECK(in.Tell() <= std::max(in.GetSize(), 0));
    int32_t first = 0, end = 0;
    scene.GetSplitRange(first, end);
    FUZZ_CHECK(0 <= first && first <= end && end <= int32_t(scene.visNodes.size()));
    for (const std::unique_ptr<krVisSampleNode>& node : scene.visNodes)
    {
        for (const krVisEntry& entry : node->entries)
            for (const krVisNode* seen : entry.visibleNodes)
                FUZZ_CHECK(IsSceneNode(scene, seen));
        for (const krVisNode* linked : node->linkedNodes)
            FUZZ_CHECK(IsSceneNode(scene, linked));
        for (const krNetNode* traffic : node->trafficNodes)
            FUZZ_CHECK(!traffic || (traffic >= net.Nodes.GetData() &&
                                    traffic < net.Nodes.GetData() + net.Nodes.GetCount()));
    }
    return 0;
}
