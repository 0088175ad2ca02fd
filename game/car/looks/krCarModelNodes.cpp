// The node set-up of the car's model: every visible sub-mesh of the chassis
// mesh follows one transform of the car (the body, the exact chassis, a
// wheel, a fake wheel or a damage object); the low-detail mesh is paired with
// it; each weapon gets the sub-meshes it shows.
#include "engine/mesh/krMesh.h"
#include "game/car/krNewCar.h"

#include <array>

namespace
{
// Node 1 carries sub-meshes named with the Real prefix; wheel nodes start at 2, followed by fake
// wheel nodes and then damage object nodes.
constexpr int32_t kRealNode = 1;
constexpr int32_t kFirstWheelNode = 2;

// A moving part's sub-mesh sits at its node's origin.
void ResetToNode(krSubMesh& sub, int32_t node)
{
    sub.instanceIndex = node;
    sub.rotation = krQuaternion{};
}

// Index of the first entry whose Name is a prefix of the sub-mesh name, or -1; order matters,
// since an entry Wheel_1 would also match a sub-mesh Wheel_10.
template <class List> int32_t FirstPrefixOf(const List& list, const krString& name)
{
    for (size_t i = 0; i < list.size(); ++i)
        if (name.StartsWith(list[i].Name)) return int32_t(i);
    return -1;
}
} // namespace

void krNewCar::ClassifySubMeshes()
{
    if (!chassisMesh) return;
    const krCarSettings& s = *settings;
    const int32_t wheelCount = int32_t(wheels.size());
    const int32_t fakeCount = int32_t(s.FakeWheels.size());
    for (krSubMesh& sub : chassisMesh->GetSubMeshes())
    {
        if (sub.hidden) continue;
        if (sub.name.StartsWithW(u"Real"))
            sub.instanceIndex = kRealNode;
        else if (sub.name.StartsWithW(u"Boost"))
            boostNodes.push_back(&sub);

        // The three prefix checks are independent, so a sub-mesh matching several lists ends on
        // the last matching node, even after a Real assignment above.
        if (const int32_t wheel = FirstPrefixOf(s.Wheels, sub.name); wheel >= 0)
        {
            ResetToNode(sub, kFirstWheelNode + wheel);
            sub.deform = s.WheelDeform;
            sub.position = krVertex::Zero;
        }
        if (const int32_t fake = FirstPrefixOf(s.FakeWheels, sub.name); fake >= 0)
        {
            ResetToNode(sub, kFirstWheelNode + wheelCount + fake);
            sub.deform = s.WheelDeform;
            sub.position = krVertex::Zero;
        }
        if (const int32_t object = FirstPrefixOf(s.DamageObjects, sub.name); object >= 0)
        {
            // Example: with 4 wheels and 2 fake wheels, damage object 1 goes to node 2 + 4 + 2 + 1
            // = 9; its position becomes relative to the object's pivot, and damageObjects needs an
            // entry for every settings entry.
            ResetToNode(sub, kFirstWheelNode + wheelCount + fakeCount + object);
            const krVertex& pivot = s.DamageObjects[size_t(object)].Position;
            sub.position.x -= pivot.x;
            sub.position.y -= pivot.y;
            sub.position.z -= pivot.z;
            damageObjects[size_t(object)].subMesh = &sub;
        }
    }
}

void krNewCar::PairLodMeshes()
{
    if (!lodMesh || !chassisMesh) return;
    static const std::array<krString, 5> kPairedNames = {krString(u"Chassis"), krString(u"Wheel_1"),
                                                         krString(u"Wheel_2"), krString(u"Wheel_3"),
                                                         krString(u"Wheel_4")};
    krVertex offset;
    for (size_t i = 0; i < kPairedNames.size(); ++i)
    {
        krSubMesh* detailed = chassisMesh->FindSubMesh(kPairedNames[i]);
        krSubMesh* lod = lodMesh->FindSubMesh(kPairedNames[i]);
        // A name missing from either mesh leaves that pair out, and a missing Chassis pair leaves
        // the offset unset by it.
        if (!detailed || !lod) continue;
        detailed->hidden = false;
        lod->hidden = true;
        lodPairs.emplace_back(detailed, lod);
        if (i == 0)
        {
            // Adding detailed minus lod puts the low-detail chassis at the detailed one's
            // position: detailed x 3 and lod x 1 give offset 2, so lod x becomes 3.
            offset = detailed->position - lod->position;
            lod->position.x += offset.x;
            lod->position.y += offset.y;
            lod->position.z += offset.z;
        }
        else
        {
            ResetToNode(*lod, int32_t(i));
            lod->position = krVertex::Zero;
        }
    }
    lodCharacter = lodMesh->FindSubMesh(krString(u"Character"));
    if (!lodCharacter) return;
    lodCharacter->hidden = true;
    // The hidden low-detail character gets the same shift as the chassis.
    lodCharacter->position.x += offset.x;
    lodCharacter->position.y += offset.y;
    lodCharacter->position.z += offset.z;
}

void krNewCar::CollectWeaponShowLists()
{
    for (const krCarWeaponSettings& entry : settings->Weapons)
    {
        // An empty list is still pushed so that list i belongs to weapon entry i, which the render
        // loop indexes by.
        if (entry.ShowObject.IsEmpty() || !chassisMesh)
            weaponShowLists.emplace_back();
        else
            weaponShowLists.push_back(chassisMesh->FindSubMeshes(entry.ShowObject));
    }
}
