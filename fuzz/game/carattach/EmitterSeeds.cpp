// Seeds of the mesh-throwing emitter kinds: the definitions the tests read, as
// effect files.
#include "fuzz/support/SeedFolder.h"

FUZZ_SEEDS_MAIN(argc, argv)
{
    const fuzz::SeedFolder seeds(argc, argv);
    // The smallest definition: the sphere kind and the Rocks container that the harness's world
    // provides, with a fixed lifetime.
    seeds.Add("sphere-default.xml",
              "<Effect><SphereMeshEmitter Container=\"Rocks\"/><TTL Min=\"5\" Max=\"5\"/>"
              "</Effect>");
    // Every element the capsule kind reads. The TTL range is reversed (Min 2, Max 1). The
    // ContactEffect pattern matches both effect files the harness's world puts in FX.
    seeds.Add(
        "capsule-every-element.xml",
        "<Effect><LSSMeshEmitter Container=\"Rocks\" SizeMultiplier=\"2\" Friction0=\"0.5\" Friction1=\"0.1\""
        " Mass=\"12\" Gravity=\"1\"/><Type Car=\"1\" World=\"1\" PhysicsTimeout=\"0.5\"/>"
        "<Collision World=\"1\" Static=\"1\"/><DestroyType Car=\"1\" World=\"1\" Delay=\"0.25\"/>"
        "<Contact Friction=\"0.8\" ERP=\"0.2\" CFM=\"0.001\"/><HitEffect FileName=\"FX\\Hit.xml\"/>"
        "<ContactEffect FileName=\"FX\\*.xml\" Delay=\"0.5\"/>"
        "<Roll Start0=\"1\" Start1=\"2\" Speed0=\"3\" Speed1=\"4\"/><RollX Min=\"0\" Max=\"1\"/>"
        "<RollY Min=\"0.5\" Max=\"0.75\"/><RollZ Min=\"0\" Max=\"0\"/><TTL Min=\"2\" Max=\"1\"/></Effect>");
    // All roll ranges are zero and both roll speeds are equal.
    seeds.Add(
        "box-no-roll.xml",
        "<Effect><BoxMeshEmitter Container=\"Rocks\"/><RollX Min=\"0\" Max=\"0\"/><RollY Min=\"0\" "
        "Max=\"0\"/>"
        "<RollZ Min=\"0\" Max=\"0\"/><Roll Speed0=\"3\" Speed1=\"3\"/><TTL Min=\"1\" Max=\"1\"/></Effect>");
    // The homing kind with gravity off, destroyed on a world hit after no delay.
    seeds.Add("homing.xml", "<Effect><HomingSphereMeshEmitter Container=\"Rocks\" Gravity=\"0\"/>"
                            "<TTL Min=\"1\" Max=\"1\"/><DestroyType World=\"1\" Delay=\"0\"/></Effect>");
    // The container is one the world does not have. A second emitter element follows the first,
    // and Type has no attributes.
    seeds.Add(
        "homing-capsule-unknown-container.xml",
        "<Effect><HomingLSSMeshEmitter Container=\"Pebbles\"/><HomingBoxMeshEmitter Container=\"Rocks\"/>"
        "<Type/><TTL Min=\"0.1\" Max=\"0.2\"/></Effect>");
    return 0;
}
