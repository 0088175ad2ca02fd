// The graph and marker sections: road graph, the two car nets, markers, the
// decoration net and its routes.
#include "game/level/krLevelSectionReader.h"

namespace
{

// These are the fewest bytes per record, so Count can reject a count the bytes left cannot hold.
// For a road node, a 4-byte reserved field, two 16-byte vectors and a 4-byte link count make 40.
constexpr int64_t kRoadNodeBytes = 40;
// A 4-byte number, a 16-byte position, a 4-byte reserved float, two single bytes, a 4-byte link
// count and a 4-byte value make 34.
constexpr int64_t kCarNodeBytes = 34;
constexpr int64_t kMarkerBytes = 36;
constexpr int64_t kDecoNodeBytes = 24;
constexpr int64_t kRouteBytes = 8;

} // namespace

void krLevelSectionReader::ReadRoadGraph()
{
    if (!Begin("road graph")) return;
    data_.roadGraph.resize(size_t(in_.Count(kRoadNodeBytes)));
    // Taken once before reading, so a link can point at any node of this graph, including nodes
    // not read yet.
    const int32_t count = int32_t(data_.roadGraph.size());
    for (krLevelRoadNode& node : data_.roadGraph)
    {
        // Stops at the first failure; the remaining nodes keep their default values.
        if (!in_.Ok()) return;
        node.reserved = in_.Int32();
        node.first = in_.Vector4();
        node.second = in_.Vector4();
        node.links = Links(count);
    }
}

void krLevelSectionReader::ReadCarNet(std::vector<krLevelCarNode>& net)
{
    // The section name is picked by address, so only data_.aiNet is reported as the AI net.
    if (!Begin(&net == &data_.aiNet ? "AI car net" : "traffic car net")) return;
    net.resize(size_t(in_.Count(kCarNodeBytes)));
    const int32_t count = int32_t(net.size());
    for (krLevelCarNode& node : net)
    {
        if (!in_.Ok()) return;
        node.number = in_.Int32();
        node.position = in_.Vector4();
        node.reserved = in_.Float();
        node.track = in_.Int8();
        node.enabled = in_.Int8();
        node.links = Links(count);
        node.value = in_.Int32();
    }
}

void krLevelSectionReader::ReadMarkers()
{
    if (!Begin("markers")) return;
    data_.markers.resize(size_t(in_.Count(kMarkerBytes)));
    for (krLevelMarker& marker : data_.markers)
    {
        if (!in_.Ok()) return;
        marker.name = in_.String();
        marker.a = in_.Vector4();
        marker.b = in_.Vector4();
    }
}

void krLevelSectionReader::ReadDecoNet()
{
    if (!Begin("decoration net")) return;
    data_.decoNet.resize(size_t(in_.Count(kDecoNodeBytes)));
    const int32_t count = int32_t(data_.decoNet.size());
    for (krLevelDecoNode& node : data_.decoNet)
    {
        if (!in_.Ok()) return;
        node.position = in_.Vector4();
        node.speed = in_.Float();
        node.links = Links(count);
    }
}

void krLevelSectionReader::ReadRoutes()
{
    // Route nodes are left as stored: a route that leaves the net is the
    // route's own failure (krCheckLevelRoute), not the file's.
    if (!Begin("decoration routes")) return;
    data_.routes.resize(size_t(in_.Count(kRouteBytes)));
    for (krLevelRoute& route : data_.routes)
    {
        if (!in_.Ok()) return;
        route.letter = in_.Int32();
        // Each route node takes 4 bytes, so Count bounds the list by the bytes left.
        route.nodes.resize(size_t(in_.Count(4)));
        for (int32_t& node : route.nodes)
            node = in_.Int32();
    }
}
