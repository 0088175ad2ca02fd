// Seeds of EffectFileFuzz, written with the tests' effect-file writer: every
// element the effects read in several letter cases, timing and ramps at
// their edges, a self-naming destroy effect, sounds and the containers
// that load files, sparks, decals and thrown effects (one that throws its own
// file), and files nested too deep, cut short or not numbers.
#include "fuzz/support/SeedFolder.h"
#include "tools/fx/EffectFileWriter.h"

#include <string>

FUZZ_SEEDS_MAIN(argc, argv)
{
    using fxfile::EffectFile;
    // The folder is built from the program's arguments, and each Add below gives one seed a name
    // and its text.
    const fuzz::SeedFolder seeds(argc, argv);
    // Kept as a string because the "cut" seed takes its first half. The Wrapper's child is spelled
    // "cameraRUMBLE" with "ttl", "rumble" and "posrange", so element and attribute names are read
    // in more than one letter case. The destroy pattern "FX\Fuzz*.xml" matches the name
    // EffectFileFuzz stores the input under, so the effect names itself.
    const std::string every =
        EffectFile("Effect")
            .Add({"LightContainer", {{"Name", "Lamps"}}, {}})
            .Add(fxfile::CameraRumble({{"Start0", "0"}, {"Start1", "0.1"}, {"TTL", "0.5"}}, 2, 10, 1, 5))
            .Add(fxfile::VarController({{"Start", "0"}, {"TTL", "1"}, {"Repeat", "0.5"}},
                                       {{"Fade", "0", "10", "0.25"}, {"OwnerID", "3", "3", "0"}}))
            .Add({"Light", {{"Start", "0.05"}}, {}})
            .Add({"MotionBlur", {{"TTL", "0.1"}}, {}})
            .Add({"Null", {{"Start", "0.2"}, {"TTL", "0.2"}}, {}})
            .Add({"Wrapper", {}, {{"cameraRUMBLE", {{"ttl", "0.3"}}, {{"rumble", {{"posrange", "4"}}, {}}}}}})
            .Add(fxfile::DestroyEffect("FX\\Fuzz*.xml"))
            .Add({"PreloadFX", {}, {}})
            .Text();
    seeds.Add("every element", every);
    // Timing at its edges: a Start0 of 3 above a Start1 of 1, a negative TTL, a Repeat of 0, a
    // Fade ramp with a zero last value, and a rumble with TTL 0 and a negative last number.
    seeds.Add("edges", EffectFile()
                           .Add({"Null", {{"Start0", "3"}, {"Start1", "1"}, {"TTL", "-1"}}, {}})
                           .Add(fxfile::VarController({{"Repeat", "0"}}, {{"Fade", "1", "2", "0"}}))
                           .Add(fxfile::CameraRumble({{"TTL", "0"}}, 1, 0, 1, -3))
                           .Text());
    // The light gets a NaN z position, an all-zero direction, an inner angle of 1e40, a negative
    // ZFar, a negative shadow size and an infinite ZScale. One shader path climbs a folder with
    // "..". The blur's MinRange equals its MaxRange, which leaves a zero span between them.
    seeds.Add(
        "lights and blur",
        EffectFile()
            .Add({"LightContainer",
                  {{"Name", "Lamps"}, {"Shader", "krLight.KRS"}, {"Diffuse", "1"}, {"WorldShadow", "7"}},
                  {}})
            .Add({"LightContainer", {{"Name", "Up"}, {"Shader", "..\\Shaders\\krLight.KRS"}}, {}})
            .Add({"Light",
                  {{"TTL", "2"}, {"Type", "Spot"}, {"IntensityVar", "Glow"}},
                  {{"Fade", {{"Start", "2"}, {"Speed", "0"}}, {}},
                   {"Pos", {{"x", "1"}, {"z", "nan"}}, {}},
                   {"Dir", {{"x", "0"}, {"y", "0"}, {"z", "0"}}, {}},
                   {"Diffuse0", {{"r", "1"}, {"a", "2"}}, {}},
                   {"Attenuation", {{"InnerAngle", "1e40"}, {"OuterAngle", "45"}, {"ZFar", "-1"}}, {}},
                   {"Shadow", {{"Static", "-1"}, {"SizeX", "-512"}, {"ZScale", "inf"}}, {}}}})
            .Add({"MotionBlur",
                  {{"TTL", "0.5"}},
                  {{"Blur", {{"Intensity", "2"}, {"MinRange", "10"}, {"MaxRange", "10"}}, {}}}})
            .Add({"SoundContainer", {{"Name", "Bank"}, {"FileName", "Audio\\*.wav"}}, {}})
            .Text());
    // Text that is not a number, or is an extreme one, where numbers are read: "abc", inf, nan,
    // 1e40 and -inf, in both the plain timing and a controller's ramp.
    seeds.Add("not numbers",
              EffectFile()
                  .Add({"Null", {{"Start", "abc"}, {"TTL", "inf"}}, {}})
                  .Add(fxfile::VarController({{"TTL", "nan"}}, {{"Fade", "nan", "1e40", "-inf"}}))
                  .Text());
    // The second emitter repeats the first in lower case. It names the container as "smoke"
    // against the declared "Smoke", and uses spider position and velocity emitters with counts of
    // 0 and -2 and a spawn frequency of 1e9.
    seeds.Add(
        "particles",
        EffectFile()
            .Add({"ParticleContainer",
                  {{"Name", "Smoke"}, {"MaxParticles", "65"}, {"Texture", "Smoke.KRT"}},
                  {}})
            .Add({"ParticleEmitter",
                  {{"Container", "Smoke"}, {"SpawnFreq0", "30"}, {"SpawnFreq1", "60"}, {"AmountVar", "Fade"}},
                  {{"Pos", {{"Emitter", "Sphere"}, {"Min", "1"}, {"Max", "2"}, {"AxisX", "1"}}, {}},
                   {"Vel", {{"Emitter", "Cone"}, {"ConeMin", "1"}, {"Max", "3"}, {"WorldSpace", "1"}}, {}},
                   {"TTL", {{"Min", "0.1"}, {"Max", "0.5"}}, {}},
                   {"Size", {{"x", "1"}, {"y", "1"}}, {}},
                   {"Fade", {{"Curve", "2"}}, {}}}})
            .Add(fxfile::VarController({{"Repeat", "0.5"}}, {{"Fade", "0", "3", "0.5"}}))
            .Add({"particleemitter",
                  {{"container", "smoke"}, {"spawnfreq0", "1e9"}},
                  {{"pos", {{"emitter", "spider"}, {"count", "0"}}, {}},
                   {"vel", {{"emitter", "spider"}, {"count", "-2"}}, {}}}})
            .Text());
    // The quad emitter's particle life runs from a negative Min of -1 to 0.5. The screen emitter's
    // SpawnFreq1 is 0 and its life may reach 1e20 seconds.
    seeds.Add("quads and screen particles",
              EffectFile()
                  .Add({"QuadContainer", {{"Name", "Glow"}, {"MaxQuads", "33"}, {"Texture", "Glow.KRT"}}, {}})
                  .Add({"QuadEmitter",
                        {{"Container", "Glow"}, {"SpawnFreq0", "20"}, {"Animated", "1"}},
                        {{"Pos", {{"Emitter", "Box"}, {"MaxX", "2"}, {"AxisZ", "1"}}, {}},
                         {"Vel", {{"Emitter", "Spider"}, {"Count", "3"}, {"ObjectVelScalar", "1"}}, {}},
                         {"RollZ", {{"Min", "0"}, {"Max", "0"}}, {}},
                         {"Fade", {{"Start0", "0.5"}, {"Speed1", "2"}}, {}},
                         {"TTL", {{"Min", "-1"}, {"Max", "0.5"}}, {}}}})
                  .Add({"ScreenParticleContainer", {{"Name", "Hud"}, {"MaxParticles", "9"}}, {}})
                  .Add({"ScreenParticleEmitter",
                        {{"Container", "Hud"}, {"SpawnFreq0", "30"}, {"SpawnFreq1", "0"}},
                        {{"Pos", {{"Width", "1"}, {"Height", "0.5"}}, {}},
                         {"Size", {{"Width", "0.1"}, {"Height", "0.1"}}, {}},
                         {"TTL", {{"Min", "0.1"}, {"Max", "1e20"}}, {}}}})
                  .Text());
    seeds.Add("sounds and banks",
              EffectFile()
                  .Add({"SoundContainer",
                        {{"Name", "Crash"},
                         {"Spatial", "0"},
                         {"FileName", "Audio\\FX\\Hit*.wav"},
                         {"Priority", "0.25"}},
                        {}})
                  .Add({"soundcontainer", {{"name", "CRASH"}, {"filename", "Audio\\FX\\Torn.wav"}}, {}})
                  .Add({"TextureContainer", {{"Name", "Sparks"}, {"FileName", "Textures\\*.KRT"}}, {}})
                  .Add({"ShaderContainer", {{"Name", "Glow"}, {"FileName", "..\\Shaders\\*.KRS"}}, {}})
                  .Add({"Sound",
                        {{"Container", "Crash"}, {"Looping", "1"}, {"TTL", "0.5"}},
                        {{"Pos", {{"OffsetX", "1"}, {"OffsetZ", "inf"}}, {}},
                         {"Volume", {{"Value", "-1"}, {"MinRange", "50"}, {"MaxRange", "5"}}, {}}}})
                  .Add({"sound", {{"filename", "Audio\\FX\\*.wav"}, {"spatial", "0"}, {"Start", "0.1"}}, {}})
                  .Add({"Sound", {{"FileName", "/etc/*"}}, {}})
                  .Add({"Sound", {{"Container", "Gone"}}, {{"Volume", {{"Value", "nan"}}, {}}}})
                  .Text());
    // "Crates" loads Models\Debris*.KRM, which the harness fills with two box meshes. The emitters
    // instead name "Debris", the container the harness registers before the file is read. The
    // other emitters try a mass and size multiplier of 0 with an infinite spawn rate, an
    // undeclared "Nope", a NaN lower life, and a "FooEmitter" spawning 1e9 a second.
    seeds.Add(
        "thrown meshes",
        EffectFile()
            .Add({"MeshContainer", {{"Name", "Crates"}, {"FileName", "Models\\Debris*.KRM"}}, {}})
            .Add({"MeshEmitter",
                  {{"Container", "Debris"}, {"SpawnFreq0", "20"}, {"SpawnFreq1", "40"}, {"TTL", "0.5"}},
                  {{"Pos", {{"Emitter", "Sphere"}, {"Min", "0.5"}, {"Max", "1"}}, {}},
                   {"Vel", {{"Emitter", "Cone"}, {"ConeMin", "0.5"}, {"Min", "2"}, {"Max", "5"}}, {}},
                   {"Gravity", {{"y", "-9.8"}}, {}},
                   {"Roll", {{"Speed0", "1"}, {"Speed1", "6"}, {"Start1", "3.14"}}, {}},
                   {"RollY", {{"Min", "0"}, {"Max", "0"}}, {}},
                   {"TTL", {{"Min", "0.5"}, {"Max", "2"}}, {}}}})
            .Add({"SphereMeshEmitter",
                  {{"Container", "Debris"}, {"Mass", "0"}, {"SizeMultiplier", "0"}, {"SpawnFreq0", "inf"}},
                  {{"TTL", {{"Min", "1"}, {"Max", "1"}}, {}}}})
            .Add({"BoxMeshEmitter", {{"Container", "Nope"}, {"AmountVar", "Fade"}}, {}})
            .Add({"HomingLSSMeshEmitter",
                  {{"Container", "Debris"}, {"SpawnFreq0", "0"}},
                  {{"TTL", {{"Min", "nan"}, {"Max", "1e40"}}, {}}}})
            .Add({"FooEmitter", {{"SpawnFreq0", "1e9"}, {"SpawnFreq1", "1e9"}}, {}})
            .Text());
    // "Sparks" meets the harness's own 64-spark container of that name, here with a MaxSparks of
    // -1. The decal emitter uses the harness's "Marks" with Radius 8, and the effect is placed at
    // (3, 4, 0), 3 above the level box's top at y 1, so probes can hit it. The first effect
    // emitter lists both Ember.xml and FX\Fuzz*.xml, so the file can throw itself. The last one
    // gives a "..\*" pattern and an absolute pattern.
    seeds.Add(
        "sparks decals and thrown effects",
        EffectFile()
            .Add({"SparkContainer", {{"Name", "Sparks"}, {"MaxSparks", "-1"}, {"Texture", "Spark.KRT"}}, {}})
            .Add({"DecalContainer", {{"name", "Marks2"}, {"Count", "1e12"}, {"Shader", "Decal"}}, {}})
            .Add({"SparkEmitter",
                  {{"Container", "Sparks"}, {"SpawnFreq0", "30"}, {"TTL", "0.5"}},
                  {{"Vel", {{"Emitter", "Cone"}, {"ConeMin", "0.5"}, {"Min", "2"}, {"Max", "5"}}, {}},
                   {"Width", {{"Min", "0.05"}, {"Max", "inf"}}, {}},
                   {"TimeOffset", {{"Min", "0"}, {"Max", "0.05"}}, {}},
                   {"FadeStart", {{"Min", "0.2"}, {"Max", "0.5"}}, {}},
                   {"Color0", {{"r", "1"}, {"g", "0.8"}, {"b", "0.2"}}, {}},
                   {"TTL", {{"Min", "0.2"}, {"Max", "0.6"}}, {}}}})
            .Add({"DecalEmitter",
                  {{"Container", "Marks"}, {"Radius", "8"}, {"SpawnFreq0", "20"}},
                  {{"Vel", {{"Emitter", "Sphere"}, {"Min", "0"}, {"Max", "1"}}, {}},
                   {"Size", {{"x", "1"}, {"y", "1"}, {"Offset", "0.05"}}, {}},
                   {"Roll", {{"Min", "nan"}}, {}},
                   {"TTL", {{"Min", "5"}, {"Max", "5"}}, {}}}})
            .Add({"decalemitter", {{"container", "marks"}, {"radius", "-1"}, {"spawnfreq0", "10"}}, {}})
            .Add({"EffectEmitter",
                  {{"FileName", "FX\\Ember.xml"}, {"FileName", "FX\\Fuzz*.xml"}, {"SpawnFreq0", "5"}},
                  {{"Gravity", {{"y", "-9.8"}}, {}},
                   {"Roll", {{"Start1", "3.14"}, {"Speed0", "-2"}, {"Speed1", "2"}}, {}},
                   {"RollX", {{"Min", "0"}, {"Max", "0"}}, {}},
                   {"TTL", {{"Min", "0.2"}, {"Max", "1"}}, {}}}})
            .Add({"EffectEmitter", {{"FileName", "..\\*"}, {"FileName", "/etc/*"}}, {}})
            .Text());
    // The harness's four bodies sit at x 2 to 5, y 4, z 0.5, within 4 of the effect at (3, 4, 0).
    // So the first field's MaxRadius of 4, its forces and its 30 damage reach them. The other
    // fields try a NaN radius with CanHitOwner, a MinRadius of 5 against 1e30, an empty box Size,
    // and exploding meshes over "Debris" and an undeclared "Nowhere".
    seeds.Add(
        "force fields and exploding mesh",
        EffectFile()
            .Add({"ForceField",
                  {{"Start", "0"}, {"TTL", "0.5"}, {"MinRadius", "1"}, {"MaxRadius", "4"}, {"Impulse", "1"}},
                  {{"AbsForce", {{"y", "3000"}}, {}},
                   {"RelForce", {{"x", "2000"}, {"z", "inf"}}, {}},
                   {"Damage", {{"Amount", "30"}}, {}}}})
            .Add({"forcefield",
                  {{"New", "1"}, {"maxradius", "nan"}, {"CanHitOwner", "1"}, {"WorldCollision", "1"}},
                  {{"PosOffset", {{"x", "1"}}, {}}, {"damage", {{"amount", "nan"}}, {}}}})
            .Add({"ForceField", {{"MinRadius", "5"}, {"MaxRadius", "1e30"}, {"TTL", "-1"}}, {}})
            .Add({"ForceField_Box",
                  {{"TTL", "0.3"}, {"MaxRadius", "6"}, {"Impulse", "1"}, {"WorldSpaceBlend", "0.5"}},
                  {{"Size", {{"x", "3"}, {"y", "3"}}, {}}, {"AbsForce", {{"y", "500"}}, {}}}})
            .Add({"ForceField_Box", {}, {{"Size", {}, {}}}})
            .Add({"ExplodingMesh",
                  {{"Container", "Debris"}, {"TTL", "1"}},
                  {{"Gravity", {{"y0", "-9.81"}, {"y1", "-5"}}, {}},
                   {"VelocityScale", {{"x0", "1"}, {"x1", "3"}, {"y1", "abc"}}, {}},
                   {"VelocityAdd", {{"z0", "5"}, {"z1", "5"}}, {}},
                   {"AngularVelocityScale", {{"x0", "-2"}, {"z1", "1e40"}}, {}}}})
            .Add({"explodingmesh", {{"container", "Nowhere"}}, {}})
            .Text());
    // Nothing here is ever closed, so the text both nests 301 elements deep and ends inside an
    // open element.
    std::string deep = "<FX>";
    for (int i = 0; i < 300; ++i)
        deep += "<CameraRumble>";
    // Tests how deep the reader follows nested elements before the text runs out.
    seeds.Add("deep", deep);
    // Half of the every-element text, rounded down, for example 500 of 1001 characters, so the
    // file stops mid-element.
    seeds.Add("cut", every.substr(0, every.size() / 2));
    return 0;
}
