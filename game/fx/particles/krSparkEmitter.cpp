/*
 * Parses a SparkEmitter's effect-file elements into its fields and, on each spawn, builds one
 * spark record from them and hands it to the container named by its Container attribute. Number
 * attributes are read through a table: each kNumbers row pairs an element name and an attribute
 * name with the field it fills. MakeRecord copies position, velocity, gravity and both colours,
 * and draws the five ranged values between their Min and Max.
 */
#include "game/fx/particles/krSparkEmitter.h"

#include "engine/core/math/krRandom.h"
#include "game/fx/particles/krKindNumbers.h"

#include <algorithm>

int krSparkEmitter::OnStartElement(const char* name, const char** attributes)
{
    using K = krSparkEmitter;
    // Static and built once; each lambda takes the emitter by reference, so one table serves every
    // emitter and clone. Min always fills index 0 of a range and Max index 1.
    static const krKindNumber<K> kNumbers[] = {
        {"Gravity", "x", [](K& k) { return &k.gravity.x; }},
        {"Gravity", "y", [](K& k) { return &k.gravity.y; }},
        {"Gravity", "z", [](K& k) { return &k.gravity.z; }},
        {"Width", "Min", [](K& k) { return &k.width[0]; }},
        {"Width", "Max", [](K& k) { return &k.width[1]; }},
        {"TimeOffset", "Min", [](K& k) { return &k.timeOffset[0]; }},
        {"TimeOffset", "Max", [](K& k) { return &k.timeOffset[1]; }},
        {"FadeStart", "Min", [](K& k) { return &k.fadeStart[0]; }},
        {"FadeStart", "Max", [](K& k) { return &k.fadeStart[1]; }},
        {"FadeSpeed", "Min", [](K& k) { return &k.fadeSpeed[0]; }},
        {"FadeSpeed", "Max", [](K& k) { return &k.fadeSpeed[1]; }},
        {"TTL", "Min", [](K& k) { return &k.life[0]; }},
        {"TTL", "Max", [](K& k) { return &k.life[1]; }},
        {"Color0", "r", [](K& k) { return &k.colour0[0]; }},
        {"Color0", "g", [](K& k) { return &k.colour0[1]; }},
        {"Color0", "b", [](K& k) { return &k.colour0[2]; }},
        {"Color0", "a", [](K& k) { return &k.colour0[3]; }},
        {"Color1", "r", [](K& k) { return &k.colour1[0]; }},
        {"Color1", "g", [](K& k) { return &k.colour1[1]; }},
        {"Color1", "b", [](K& k) { return &k.colour1[2]; }},
        {"Color1", "a", [](K& k) { return &k.colour1[3]; }},
    };
    // Container is read only on the SparkEmitter element itself; attributes arrive as name/value
    // pairs ending at a null name.
    if (StrEqualNoCase(name, "SparkEmitter"))
        for (const char** a = attributes; a[0]; a += 2)
            if (StrEqualNoCase(a[0], "Container")) container.Bind(game_, a[1]);
    // Called for every element name, after the container check.
    ReadKindNumbers(*this, name, attributes, kNumbers);
    return 1;
}

krSparkRecord krSparkEmitter::MakeRecord(const krVertex& position, const krVertex& velocity) const
{
    krSparkRecord spark;
    // Copied through arrays so that all four components, w included, reach the record.
    const float p[4] = {position.x, position.y, position.z, position.w};
    const float v[4] = {velocity.x, velocity.y, velocity.z, velocity.w};
    const float g[4] = {gravity.x, gravity.y, gravity.z, gravity.w};
    std::copy_n(p, 4, spark.position);
    std::copy_n(v, 4, spark.velocity);
    std::copy_n(g, 4, spark.gravity);
    // Each value is drawn between its range's Min and Max, in a fixed order; reordering these
    // lines changes which random value each field receives.
    spark.width = RandomFloat(width[0], width[1]);
    spark.timeOffset = RandomFloat(timeOffset[0], timeOffset[1]);
    spark.lifetime = RandomFloat(life[0], life[1]);
    spark.fadeStart = RandomFloat(fadeStart[0], fadeStart[1]);
    spark.fadeSpeed = RandomFloat(fadeSpeed[0], fadeSpeed[1]);
    std::copy_n(colour0, 4, spark.colour0);
    std::copy_n(colour1, 4, spark.colour1);
    return spark;
}

void krSparkEmitter::Spawn(krScene*, const krVertex& position, const krQuaternion&, const krVertex& velocity,
                           const krVertex&)
{
    // The container is resolved on every spawn, not once at parse time; when none resolves, the
    // spark is dropped.
    if (krSparkContainer* sparks = container.Resolve(game_)) sparks->AddSpark(MakeRecord(position, velocity));
}
