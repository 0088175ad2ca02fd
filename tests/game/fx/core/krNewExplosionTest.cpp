// The explosion: placed in world axes before any scene, answering exactly
// what an effect answers, and deleted by its scene once played out, with no
// call from whoever spawned it.
#include "game/fx/core/krNewExplosion.h"
#include "game/base/messages/krTurretMessages.h"
#include "tests/game/fx/core/krEffectTestRig.h"

#include <gtest/gtest.h>

namespace
{

TEST(krNewExplosion, IsPlacedInWorldAxesAndAnswersWhatAnEffectAnswers)
{
    EffectRig rig;
    rig.Put("FX\\Explosion.xml", fxfile::EffectFile().Text());
    krNewExplosion explosion(rig.game, {4.0f, -5.0f, 6.0f, 9.0f}, 12, 34, krString(u"FX\\Explosion.xml"));
    // The expected transform uses only x, y and z of the given point with 0 as the fourth
    // component, so the 9 passed at construction must not reach the matrix, and the rotation is
    // the identity.
    const krMatrix34 expected = krMatrix34::FromRotation(krMatrix33::Identity, {4.0f, -5.0f, 6.0f, 0.0f});
    // All twelve entries are compared exactly, and the row and column are streamed on failure so
    // that a mismatch names its cell.
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 4; ++c)
            EXPECT_EQ(explosion.transform.m[r][c], expected.m[r][c]) << r << c;
    EXPECT_EQ(explosion.GetFileName().ToUtf8(), "FX\\Explosion.xml");
    // The 12 and 34 handed to the constructor are expected to be dropped, which leaves the owner
    // id at 0.
    EXPECT_EQ(explosion.ownerId, 0) << "the ids are not kept";
    EXPECT_EQ(explosion.GetClassName().ToUtf8(), "krNewExplosion");
    EXPECT_TRUE(explosion.IsKindOf(krNewExplosion::ClassId));
    // By class id the explosion counts as an effect system, but not as the turret fire message
    // class.
    EXPECT_TRUE(explosion.IsKindOf(krEffectSystem::ClassId));
    EXPECT_FALSE(explosion.IsKindOf(krTurretFire::ClassId));
    // Each of these six messages must be handled, and any nonzero answer is enough; the id is
    // streamed so that a failure names the message.
    for (const int32_t id : {krGameReset::ClassId, krSceneAdd::ClassId, krSceneDel::ClassId,
                             krPostUpdate::ClassId, krUpdateOrientation::ClassId, krUpdateEffectVar::ClassId})
        EXPECT_NE(explosion.HandlesMessage(id), 0) << id;
    // The per-frame update, the final update, render and turret fire must all stay unhandled.
    for (const int32_t id :
         {krUpdate::ClassId, krFinalUpdate::ClassId, krRender::ClassId, krTurretFire::ClassId})
        EXPECT_EQ(explosion.HandlesMessage(id), 0) << id;
}

TEST(krNewExplosion, ItsSceneDeletesItOncePlayedOutOrAtOnceWithoutAFile)
{
    EffectRig rig;
    // The shake file holds one camera rumble with a time to live of 0.5. The missing file is never
    // put into the rig, so that explosion has nothing to play.
    rig.Put("FX\\Shake.xml",
            fxfile::EffectFile().Add(fxfile::CameraRumble({{"TTL", "0.5"}}, 0, 0, 4, 8)).Text());
    const int32_t playing = rig.scene.AddLocalEntity(
        std::make_unique<krNewExplosion>(rig.game, krVertex{}, 0, 7, krString(u"FX\\Shake.xml")));
    const int32_t missing = rig.scene.AddLocalEntity(
        std::make_unique<krNewExplosion>(rig.game, krVertex{}, 0, 7, krString(u"FX\\Missing.xml")));
    // Before any step both entities are in the scene; the one whose file is missing is removed
    // only by the first step.
    ASSERT_NE(rig.scene.GetEntity(missing), nullptr);
    rig.Step();
    EXPECT_EQ(rig.scene.GetEntity(missing), nullptr) << "nothing to play";
    EXPECT_NE(rig.scene.GetEntity(playing), nullptr);
    // At most four more steps are allowed, and the loop stops as soon as the scene has dropped the
    // playing explosion.
    for (int step = 0; step < 4 && rig.scene.GetEntity(playing); ++step)
        rig.Step();
    EXPECT_EQ(rig.scene.GetEntity(playing), nullptr);
    // Both explosions were deleted by the scene itself, and the test made no removal call.
    EXPECT_EQ(rig.scene.GetEntityCount(), 0);
}

} // namespace
