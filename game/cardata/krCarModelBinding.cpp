/*
 * Fits a car's settings to its loaded model and shows the chosen part variations. AttachModel
 * merges the boxes of sub-meshes whose names start with "CAR" into the chassis box and moves every
 * sub-mesh and helper so that this box's centre becomes the origin. It then binds wheels, fake
 * wheels, damage objects and driver seats to sub-meshes and helpers by name prefix. Last, it
 * offsets the mass centre and the seats by the wheels' mean position and lowers the wheels by
 * their suspension. Each step reads the positions the steps before it left, and the hidden flags
 * at the time of the call decide which sub-meshes bind.
 */
#include "engine/core/console/krConsoleHub.h"
#include "engine/core/math/krRandom.h"
#include "engine/mesh/krMesh.h"
#include "game/cardata/krCarSettings.h"

#include <algorithm>

namespace
{
// This starting bound lies far outside any model, so the first box found replaces it; lowestWheelY
// keeps it when no wheel binds.
constexpr float kNoBoundYet = 1e8f;

void Subtract(krVertex& v, const krVertex& offset)
{
    v.x -= offset.x;
    v.y -= offset.y;
    v.z -= offset.z;
}

void AddTo(krVertex& v, const krVertex& offset)
{
    v.x += offset.x;
    v.y += offset.y;
    v.z += offset.z;
}

// The box from lo to hi as a centre and half extents, w 0.
void BoxFromBounds(const krVertex& lo, const krVertex& hi, krVertex& centre, krVertex& half)
{
    centre = (lo + hi) * 0.5f;
    half = hi - centre;
}

// Returns the first entry whose Name is a prefix of name, or null when none is. List order settles
// overlaps, so an entry "W" would also take "W2".
template <class List> auto* FirstNamed(List& list, const krString& name)
{
    for (auto& entry : list)
        if (name.StartsWith(entry.Name)) return &entry;
    return static_cast<typename List::value_type*>(nullptr);
}

// Whatever the model holds, the drop of each wheel is taken in double.
float Dropped(float y, float suspensionMin)
{
    // Example: y 0.5 with suspensionMin 0.2 gives 0.5 - 0.3 = 0.2.
    return float(double(y) - 1.5 * double(suspensionMin));
}
} // namespace

void krCarSettings::AttachModel(krMesh& mesh)
{
    std::vector<krSubMesh>& subMeshes = mesh.GetSubMeshes();

    krVertex lo{kNoBoundYet, kNoBoundYet, kNoBoundYet};
    krVertex hi{-kNoBoundYet, -kNoBoundYet, -kNoBoundYet};
    bool found = false;
    for (const krSubMesh& sub : subMeshes)
    {
        if (!sub.name.StartsWithW(u"CAR")) continue;
        found = true;
        const krVertex low = sub.boxCentre - sub.boxHalfExtents;
        const krVertex high = sub.boxCentre + sub.boxHalfExtents;
        lo = {std::min(lo.x, low.x), std::min(lo.y, low.y), std::min(lo.z, low.z)};
        hi = {std::max(hi.x, high.x), std::max(hi.y, high.y), std::max(hi.z, high.z)};
    }
    if (found)
        BoxFromBounds(lo, hi, ChassisCentre, ChassisHalfExtents);
    else
    {
        // ChassisCentre keeps its earlier value here, and the recentring below still subtracts it.
        ChassisHalfExtents = {10.0f, 10.0f, 10.0f, 0.0f};
        krConsoleHub::Printf("No CAR object in %ls", Name);
    }

    // Recentring must come before the bindings below, which copy positions and boxes in the
    // chassis-centred frame.
    for (krSubMesh& sub : subMeshes)
    {
        Subtract(sub.position, ChassisCentre);
        Subtract(sub.boxCentre, ChassisCentre);
    }
    for (krMeshHelper& helper : mesh.GetHelpers())
    {
        Subtract(helper.first, ChassisCentre);
        Subtract(helper.second, ChassisCentre);
    }

    float lowestWheelY = kNoBoundYet;
    for (const krSubMesh& sub : subMeshes)
    {
        // A hidden sub-mesh binds nothing, so the hidden flags set before this call decide which
        // variation's wheels and damage boxes count.
        if (sub.hidden) continue;
        if (krWheelSettings* wheel = FirstNamed(Wheels, sub.name))
        {
            wheel->Position = sub.position;
            wheel->Radius = sub.boxHalfExtents.y;
            lowestWheelY = std::min(lowestWheelY, wheel->Position.y);
        }
        if (krFakeWheelSettings* fake = FirstNamed(FakeWheels, sub.name)) fake->Position = sub.position;
        for (krDamageObjectSettings& object : DamageObjects)
        {
            // Thresholds are filled the first time this loop meets an object with BreakHP 0,
            // before its name is compared. Example: HP 1000 and a roll of 0.4 give BreakHP 400 and
            // RestoreHP min(600, 990) = 600.
            if (object.BreakHP == 0.0f)
            {
                object.BreakHP = HP * RandomFloat(0.1f, 0.6f);
                // The thresholds a Break element would give, so that the
                // restore threshold is never left unset.
                object.RestoreHP = std::min(1.5f * object.BreakHP, 0.99f * HP);
            }
            // The first object whose Name prefixes the sub-mesh name takes its box, and a later
            // matching sub-mesh overwrites it.
            if (!sub.name.StartsWith(object.Name)) continue;
            object.BoxCentre = sub.boxCentre;
            object.BoxHalfExtents = sub.boxHalfExtents;
            object.Position = sub.position;
            break;
        }
    }

    // Example: centre.y 0.5, half.y 1 and lowest wheel 0 give low 0 and high 1.5, hence centre
    // 0.75 and half 0.75. The half is then raised to 1, with the centre left where it is.
    for (krDamageObjectSettings& object : DamageObjects)
    {
        krVertex low = object.BoxCentre - object.BoxHalfExtents;
        const krVertex high = object.BoxCentre + object.BoxHalfExtents;
        low.y = std::max(low.y, lowestWheelY);
        BoxFromBounds(low, high, object.BoxCentre, object.BoxHalfExtents);
        object.BoxHalfExtents.y = std::max(object.BoxHalfExtents.y, 1.0f);
    }

    static constexpr const char16_t* kSeatPrefixes[4] = {u"DRIVERA", u"DRIVERB", u"DRIVERC", u"DRIVERD"};
    for (const krMeshHelper& helper : mesh.GetHelpers())
        for (size_t seat = 0; seat < DriverSeats.size(); ++seat)
            if (helper.name.StartsWithW(kSeatPrefixes[seat]))
            {
                DriverSeats[seat].Position = helper.first;
                break;
            }

    BoxHalfExtents = ChassisHalfExtents;

    if (!Wheels.empty())
    {
        // MassCentre is not reset here; it gains minus the mean of the undropped wheel positions,
        // then loses CenterOfMass. Example: four wheels at y 0.3 lower MassCentre.y by 0.3.
        const float share = -1.0f / float(Wheels.size());
        for (const krWheelSettings& wheel : Wheels)
            AddTo(MassCentre, wheel.Position * share);
    }
    Subtract(MassCentre, CenterOfMass);
    for (krDriverSeat& seat : DriverSeats)
        AddTo(seat.Position, MassCentre);

    for (krWheelSettings& wheel : Wheels)
        wheel.Position.y = Dropped(wheel.Position.y, wheel.SuspensionMin);
    for (krFakeWheelSettings& fake : FakeWheels)
    {
        // Ref indexes Wheels; a fake wheel whose Ref is out of range keeps its undropped height.
        if (fake.Ref < 0 || size_t(fake.Ref) >= Wheels.size())
        {
            krConsoleHub::Printf("^1%ls: fake wheel %ls follows wheel %d, which does not exist; it keeps its "
                                 "place",
                                 Name, fake.Name, fake.Ref);
            continue;
        }
        fake.Position.y = Dropped(fake.Position.y, Wheels[size_t(fake.Ref)].SuspensionMin);
    }
}

// Example: selection {2} and a part with three variations hide the nodes of variations 0 and 1 and
// show those of 2, while a part beyond the selection shows variation 0. A node listed in several
// variations of one part ends with the state of the last one listed.
void krCarSettings::ApplyPartVariations(krMesh& mesh, const std::vector<int32_t>& selection)
{
    for (size_t part = 0; part < Parts.size(); ++part)
    {
        const std::vector<krCarPartVariation>& variations = Parts[part].Variations;
        for (size_t variation = 0; variation < variations.size(); ++variation)
        {
            const int32_t chosen = part < selection.size() ? selection[part] : 0;
            const bool hidden = chosen != int32_t(variation);
            for (const krString& node : variations[variation].Nodes)
                for (krSubMesh* sub : mesh.FindSubMeshes(node))
                    sub->hidden = hidden;
        }
    }
}
