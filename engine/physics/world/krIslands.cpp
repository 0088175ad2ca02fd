/*
 * Counts islands with a depth-first walk over the joint graph, marking each visited body with the
 * call's stamp instead of keeping a visited set. Universal joints are checked on every visit: one
 * whose axes have become parallel is disabled and skipped, and one whose axes have parted is
 * enabled again.
 */
#include "engine/physics/world/krIslands.h"

#include "engine/core/console/krConsoleHub.h"
#include "engine/physics/world/krBody.h"

namespace
{

bool HasParallelAxes(dJointID joint)
{
    dVector3 a;
    dVector3 b;
    dJointGetUniversalAxis1(joint, a);
    dJointGetUniversalAxis2(joint, b);
    // The library's own product, which it cannot normalise when it is zero.
    const dReal x = a[1] * b[2] - a[2] * b[1];
    const dReal y = a[2] * b[0] - a[0] * b[2];
    const dReal z = a[0] * b[1] - a[1] * b[0];
    return x == 0 && y == 0 && z == 0;
}

// Whether the joint takes part in the step, after putting universal joints with
// parallel axes out of it and back.
bool TakesPart(dJointID joint)
{
    const bool enabled = dJointIsEnabled(joint) != 0;
    // Joints other than universal ones just report their enabled state.
    if (dJointGetType(joint) != dJointTypeUniversal) return enabled;
    const bool parallel = HasParallelAxes(joint);
    if (enabled && parallel)
    {
        krConsoleHub::PrintfLevel1(
            "^1Physics: a universal joint with parallel axes is left out of the step^7");
        dJointDisable(joint);
        return false;
    }
    // A disabled universal joint whose axes are not parallel is enabled and counted.
    if (!enabled && !parallel) dJointEnable(joint);
    return !parallel;
}

} // namespace

int32_t CountIslands(const std::vector<krBodyRecord>& bodies, uint32_t stamp, std::vector<dBodyID>& stack)
{
    int32_t islands = 0;
    for (const krBodyRecord& record : bodies)
    {
        krBody& seed = *record.body;
        const dBodyID seedBody = seed.GetBodyHandle();
        // A seed needs a library body, no mark from this call, and to be enabled.
        if (!seedBody || seed.IsMarked(stamp) || !dBodyIsEnabled(seedBody)) continue;
        seed.Mark(stamp);
        ++islands;
        // Reuses the caller's storage; assign empties it and pushes the seed.
        stack.assign(1, seedBody);
        while (!stack.empty())
        {
            const dBodyID body = stack.back();
            stack.pop_back();
            const int count = dBodyGetNumJoints(body);
            for (int i = 0; i < count; ++i)
            {
                const dJointID joint = dBodyGetJoint(body, i);
                if (!TakesPart(joint)) continue;
                for (int end = 0; end < 2; ++end)
                {
                    const dBodyID other = dJointGetBody(joint, end);
                    // A null end (the static world) or a body without a wrapper is skipped;
                    // disabled bodies are pulled in and marked.
                    auto* wrapper = other ? static_cast<krBody*>(dBodyGetData(other)) : nullptr;
                    if (!wrapper || wrapper->IsMarked(stamp)) continue;
                    wrapper->Mark(stamp);
                    stack.push_back(other);
                }
            }
        }
    }
    return islands;
}
