/*
 * Turns the game's car net into one-way routes. Build copies each node into a point, links a point
 * to its only out-link and breaks chains at merges. MakeRoutes then makes one route from each
 * point with no predecessor. Chain ends gain the routes their node links to as successors,
 * CutSteepRoutes cuts every route with a near-vertical segment off from its neighbours, and
 * MeasureRoutes sums the segment lengths.
 */
#include "game/traffic/krTrafficRoutes.h"

#include "engine/core/console/krConsoleHub.h"
#include "game/roadnets/krCarNet.h"

#include <algorithm>
#include <cmath>

namespace
{
// |cos| to the vertical above which a segment is too steep to drive.
constexpr float kTrafficSteepCosine = 0.95f;

// Each node's links as indices into the net, those out of it dropped.
std::vector<std::vector<uint32_t>> TrafficLinkIndices(const krCarNet& net)
{
    const uint32_t count = net.Nodes.GetCount();
    const krNetNode* nodes = net.Nodes.begin();
    std::vector<std::vector<uint32_t>> links(count);
    int32_t foreign = 0;
    for (uint32_t i = 0; i < count; ++i)
        for (const krNetNode* link : nodes[i].Links)
        {
            // Compared as addresses: a pointer of another array is no index.
            const auto address = reinterpret_cast<uintptr_t>(link);
            const auto start = reinterpret_cast<uintptr_t>(nodes);
            // A link becomes an index only if it is non-null, inside the node array and on an
            // element boundary; for example, with 32-byte nodes, an address 96 past the start is
            // index 3.
            if (!link || address < start || address >= start + count * sizeof(krNetNode) ||
                (address - start) % sizeof(krNetNode) != 0)
            {
                ++foreign;
                continue;
            }
            links[i].push_back(uint32_t((address - start) / sizeof(krNetNode)));
        }
    // Dropped links are only counted, and reported in one console line.
    if (foreign > 0) krConsoleHub::Printf("Traffic: %d links lead out of the traffic net", foreign);
    return links;
}

void RemoveRoute(std::vector<krTrafficRoute*>& list, const krTrafficRoute* route)
{
    // Erase-remove drops every copy of the route from the list.
    list.erase(std::remove(list.begin(), list.end(), route), list.end());
}

bool IsSteep(const krTrafficRoute& route)
{
    for (const krTrafficRoutePoint* a = route.first; a != route.last && a->next; a = a->next)
        if (std::fabs(Dot((a->position - a->next->position).Normalized(), krVertex::UnitY)) >
            kTrafficSteepCosine)
            return true;
    return false;
}
} // namespace

void krTrafficNetwork::Build(const krCarNet& net)
{
    routes.clear();
    // There is one fresh point per node, so no link from an earlier build remains.
    points.assign(net.Nodes.GetCount(), krTrafficRoutePoint{});
    totalLength = 0.0f;
    built = true;
    const std::vector<std::vector<uint32_t>> links = TrafficLinkIndices(net);
    for (uint32_t i = 0; i < points.size(); ++i)
    {
        points[i].position = net.Nodes[i].Position;
        // Only a node with exactly one link continues a chain; a node with no link or several
        // links ends one.
        if (links[i].size() == 1) points[i].next = &points[links[i][0]];
    }
    // Merges: the nodes leading to a node that more than one leads to end
    // their chains there.
    std::vector<std::vector<uint32_t>> leadingTo(points.size());
    for (uint32_t i = 0; i < points.size(); ++i)
        for (size_t k = 0; k < links[i].size(); ++k)
        {
            const uint32_t target = links[i][k];
            // A link repeated within the same node counts once, so a double link alone does not
            // make a merge.
            if (std::find(links[i].begin(), links[i].begin() + ptrdiff_t(k), target) ==
                links[i].begin() + ptrdiff_t(k))
                leadingTo[target].push_back(i);
        }
    for (const std::vector<uint32_t>& sources : leadingTo)
        if (sources.size() >= 2)
            for (const uint32_t source : sources)
                points[source].next = nullptr;
    for (krTrafficRoutePoint& start : points)
        for (krTrafficRoutePoint* at = &start; at->next && !at->next->prev; at = at->next)
            at->next->prev = at;
    MakeRoutes();
    // Junctions: a chain's end leads onto the routes its node links to.
    for (uint32_t i = 0; i < points.size(); ++i)
    {
        krTrafficRoute* from = points[i].route;
        if (points[i].next || !from) continue;
        for (const uint32_t target : links[i])
            if (krTrafficRoute* to = points[target].route)
            {
                from->successors.push_back(to);
                to->predecessors.push_back(from);
            }
    }
    CutSteepRoutes();
    MeasureRoutes();
}

void krTrafficNetwork::MakeRoutes()
{
    for (krTrafficRoutePoint& point : points)
    {
        if (point.prev) continue;
        krTrafficRoute& route = routes.emplace_back();
        route.first = &point;
        route.last = &point;
        // A chain holds each point once; the bound keeps bad links from looping.
        for (size_t steps = 0; steps < points.size() && route.last->next && route.last->next != &point;
             ++steps)
            route.last = route.last->next;
        for (krTrafficRoutePoint* at = route.first;; at = at->next)
        {
            at->route = &route;
            if (at == route.last) break;
        }
    }
}

void krTrafficNetwork::CutSteepRoutes()
{
    for (krTrafficRoute& route : routes)
    {
        // A one-point route has no segment that could be steep.
        if (route.first == route.last || !IsSteep(route)) continue;
        // Copies: a route can be its own neighbour.
        for (krTrafficRoute* successor : std::vector<krTrafficRoute*>(route.successors))
            RemoveRoute(successor->predecessors, &route);
        // A steep route keeps its points but has no neighbours, so FillRoutes skips it and
        // ChooseSuccessor never leads onto it.
        route.successors.clear();
        for (krTrafficRoute* predecessor : std::vector<krTrafficRoute*>(route.predecessors))
            RemoveRoute(predecessor->successors, &route);
        route.predecessors.clear();
    }
}

void krTrafficNetwork::MeasureRoutes()
{
    totalLength = 0.0f;
    for (krTrafficRoute& route : routes)
    {
        route.length = 0.0f;
        // The last point keeps length 0, and the at->next test stops at a chain that ends early.
        for (krTrafficRoutePoint* at = route.first; at != route.last && at->next; at = at->next)
        {
            at->length = (at->next->position - at->position).Length();
            route.length += at->length;
        }
        // totalLength includes steep routes, and FillRoutes divides the pool by it to get the
        // density.
        totalLength += route.length;
    }
}
