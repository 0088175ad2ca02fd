/*
 * Checks how a destroyable object turns the nodes of its mesh's last, destroyed variant into
 * pieces. Nodes whose names start with RUIN, in any case, become ruin pieces that stay in place,
 * and the rest become debris bodies. Objects are placed on DestroyableRig, whose node i sits 3 i
 * along x. The tests then read each piece's node, transform and bounds, the effects that node
 * parameters attach, the batches a broken object fills for each pass key, and what leaving the
 * scene releases.
 */
#include "game/fx/core/krEffectSystem.h"
#include "tests/game/world/objects/krDestroyableRig.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

TEST(krDestroyableFragments, NodesNamedRuinInAnyCaseStayAndTheOthersFlyOff)
{
    // A 10000-character name, alone and after a leading RUIN, shows the name test does not depend
    // on length.
    const std::u16string longName(10000, u'x');
    // Nodes 0, 1, 2 and 6 start with RUIN in some case and become the four ruin pieces; MyRuin
    // (3), the empty name (4) and the long name (5) become the three debris pieces.
    DestroyableRig rig({u"Ruin01", u"ruin_left", u"RUIN", u"MyRuin", u"", longName, u"RUIN" + longName});
    krDestroyableObject& crate = *rig.Place(ObjectParameters({{u"HP", u"5"}}));
    ASSERT_EQ(crate.ruinPieces.size(), 4u);
    ASSERT_EQ(crate.debrisPieces.size(), 3u);
    // Ruin piece 1 is node 1 and ruin piece 3 is node 6, so pieces keep node order with the debris
    // nodes skipped.
    EXPECT_EQ(crate.ruinPieces[1].node, &rig.Node(1));
    EXPECT_EQ(crate.ruinPieces[3].node, &rig.Node(6));
    EXPECT_EQ(crate.debrisPieces[0].node, &rig.Node(3)) << "RUIN later in the name";
    EXPECT_EQ(crate.debrisPieces[1].node, &rig.Node(4));
    EXPECT_EQ(crate.debrisPieces[2].node, &rig.Node(5));
}

TEST(krDestroyableFragments, ARuinPieceSitsWhereTheObjectPutsItsNode)
{
    // Node 2, RUIN_b, is the second ruin piece and has box centre {6, 1, 0} from the rig.
    DestroyableRig rig({u"Lid", u"RUIN_a", u"RUIN_b"});
    // A quarter turn about y: local z along world x.
    krMatrix33 turn;
    // The rows (0,0,1), (0,1,0) and (-1,0,0) send x to z and z to minus x.
    turn.m[0][2] = 1.0f;
    turn.m[1][1] = 1.0f;
    turn.m[2][0] = -1.0f;
    rig.Node(2).localTransform = krMatrix34::FromRotation(turn, {3.0f, 1.0f, 0.0f, 0.0f});
    rig.Node(2).boxHalfSize = {1.0f, 2.0f, 3.0f, 0.0f};
    // Placing the object at z 10 adds 10 to each piece's z.
    krDestroyableObject& crate = *rig.Place(ObjectParameters({{u"HP", u"5"}}), 10.0f);
    const krRuinPiece& piece = crate.ruinPieces[1];
    EXPECT_EQ(piece.transform.m[2][3], 10.0f);
    EXPECT_EQ(piece.transform.m[0][2], 1.0f);
    // Half sizes {1, 2, 3} through the turn give x = |m[0][2]|·3 = 3, y = 2 and z = |m[2][0]|·1 =
    // 1.
    EXPECT_EQ(piece.boundsHalfSize.x, 3.0f) << "turned a quarter about y";
    EXPECT_EQ(piece.boundsHalfSize.y, 2.0f);
    EXPECT_EQ(piece.boundsHalfSize.z, 1.0f);
    // Centre {6, 1, 0} gives x = 0·6 + 3 = 3 and z = -1·6 + 0 + 10 = 4.
    EXPECT_EQ(piece.boundsCentre.x, 3.0f);
    EXPECT_EQ(piece.boundsCentre.z, 10.0f - 6.0f);
}

TEST(krDestroyableFragments, AMeshWithOneVariantBreaksIntoItsIntactLook)
{
    // With only the intact variant, its single node becomes the one debris piece and no node is a
    // ruin.
    ContactGame game;
    WorldObjectRig objects{1, game};
    krDestroyableObject& crate = *objects.Place<krDestroyableObject>(0.0f, ObjectParameters({{u"HP", u"5"}}));
    EXPECT_TRUE(crate.ruinPieces.empty());
    ASSERT_EQ(crate.debrisPieces.size(), 1u);
    EXPECT_EQ(crate.debrisPieces[0].node, &objects.render.meshes[0].variants[0][0][0]);
}

TEST(krDestroyableFragments, MeshesWithoutAPieceListGiveNoPiecesAndDrawNothingBroken)
{
    // Shape 0 removes every variant, shape 1 leaves the last variant without detail levels, and
    // shape 2 leaves its first level without nodes.
    for (int shape = 0; shape < 3; ++shape)
    {
        DestroyableRig rig;
        krWorldMesh& mesh = rig.objects.render.meshes[0];
        if (shape == 0) mesh.variants.clear();
        if (shape == 1) mesh.variants.back().clear();
        if (shape == 2) mesh.variants.back()[0].clear();
        krDestroyableObject& crate = *rig.Place(ObjectParameters({{u"HP", u"5"}}));
        EXPECT_TRUE(crate.ruinPieces.empty()) << shape;
        EXPECT_TRUE(crate.debrisPieces.empty());
        // Damage equal to the 5 hit points still breaks an object that has no pieces.
        EXPECT_EQ(DestroyableRig::Damage(crate, 5.0f).destroyed, 1);
        krCamera camera = WideCamera({0.0f, 0.0f, -20.0f, 0.0f});
        krVisTest test{};
        test.camera = &camera;
        krSendMessage<krVisTest>(crate, test);
        // With no pieces, the broken object adds no instance to the grid.
        EXPECT_EQ(rig.objects.grid.instanceCount, 0);
        DestroyableRig::Reset(crate);
    }
}

TEST(krDestroyableFragments, APieceEffectAtBoxCenterIgnoresTheOffsets)
{
    // Nodes 0 and 1 are ruin pieces and node 2, Lid, is the one debris piece; all three attach a
    // smoke effect with OffsetX 7.
    DestroyableRig rig({u"RUIN_a", u"RUIN_b", u"Lid"});
    for (size_t i = 0; i < 3; ++i)
    {
        krPropertyTable& table = rig.Node(i).parameters;
        table.Set(krString(u"Entity"), krString(u"EffectSystem"));
        table.Set(krString(u"FileName"), krString(u"FX\\Smoke.xml"));
        table.Set(krString(u"OffsetX"), krString(u"7"));
    }
    // PosOffset matches boxcenter in any case, as the two spellings show.
    rig.Node(1).parameters.Set(krString(u"PosOffset"), krString(u"boxcenter"));
    rig.Node(2).parameters.Set(krString(u"PosOffset"), krString(u"BoxCenter"));
    krDestroyableObject& crate = *rig.Place(ObjectParameters({{u"HP", u"5"}}));
    auto* plain = dynamic_cast<krEffectSystem*>(crate.ruinPieces[0].effect.Get());
    auto* centred = dynamic_cast<krEffectSystem*>(crate.ruinPieces[1].effect.Get());
    auto* debris = dynamic_cast<krEffectSystem*>(crate.debrisPieces[0].attachedEntity.Get());
    ASSERT_TRUE(plain && centred && debris);
    EXPECT_EQ(plain->localOffset.m[0][3], 7.0f);
    // Node 1's box centre is {3, 1, 0}, so its effect sits at x 3 and y 1 and OffsetX 7 is
    // dropped.
    EXPECT_EQ(centred->localOffset.m[0][3], 3.0f) << "the box centre";
    EXPECT_EQ(centred->localOffset.m[1][3], 1.0f);
    // Lid is node 2, whose box centre is at x 6.
    EXPECT_EQ(debris->localOffset.m[0][3], 6.0f);
    EXPECT_NE(centred->transform.m[0][3], 0.0f) << "ruin effects are placed when made";
    EXPECT_EQ(debris->transform.m[0][3], 0.0f) << "debris places its own when it moves";

    // Effects named outside the data folders are not made.
    rig.Node(0).parameters.Set(krString(u"FileName"), krString(u"..\\Smoke.xml"));
    // The reset rebuilds the pieces from node parameters, so the FileName climbing out with .. is
    // read and no effect is made.
    DestroyableRig::Reset(crate);
    EXPECT_EQ(crate.ruinPieces[0].effect.Get(), nullptr);
}

TEST(krDestroyableFragments, ABrokenObjectDrawsItsPiecesByPassValue)
{
    DestroyableRig rig({u"RUIN_a", u"Lid", u"Side"});
    krDestroyableObject& crate = *rig.Place(ObjectParameters({{u"HP", u"5"}}), 20.0f);
    // Damage of 5 breaks the object so that it draws its pieces.
    DestroyableRig::Damage(crate, 5.0f);
    for (krBoxBody& piece : crate.debrisPieces)
        piece.Step(0.0f);
    krCamera camera = WideCamera({0.0f, 0.0f, -20.0f, 0.0f});
    struct Case
    {
        int32_t pass;
        int32_t material;
        bool drawn;
    };
    // Each pass key is paired with the batch material it should fill, or with none; for the last
    // key nothing is drawn and the test reports render instead of visible.
    const Case cases[] = {{0, 0, true}, {0xABCD, 1, true}, {0xABCE, 0, true}, {0xABCF, 0, false}};
    for (const Case& c : cases)
    {
        rig.objects.render.ClearBatches();
        krVisTest test{};
        test.camera = &camera;
        test.passKey = c.pass;
        krSendMessage<krVisTest>(crate, test);
        EXPECT_EQ(test.visible, c.drawn ? 1 : 0) << c.pass;
        EXPECT_EQ(test.render, c.drawn ? 0 : 1);
        const auto& batch = rig.objects.Batch(c.material, 0);
        // All three pieces go into one batch, the ruin piece first and then the debris.
        ASSERT_EQ(batch.size(), c.drawn ? 3u : 0u) << c.pass;
        if (!c.drawn) continue;
        EXPECT_EQ(batch[0], &crate.ruinPieces[0].transform);
        EXPECT_EQ(batch[1], &crate.debrisPieces[0].transform);
    }
    // A piece out of view is left out.
    rig.objects.render.ClearBatches();
    // From z 100 no piece is in view, so no instance is added.
    krCamera aside = WideCamera({0.0f, 0.0f, 100.0f, 0.0f});
    krVisTest test{};
    test.camera = &aside;
    krSendMessage<krVisTest>(crate, test);
    EXPECT_EQ(rig.objects.grid.instanceCount, 0);
}

TEST(krDestroyableFragments, LeavingTheSceneReleasesThePiecesAndTheirEffects)
{
    DestroyableRig rig({u"RUIN_a", u"Lid"});
    for (size_t i = 0; i < 2; ++i)
    {
        rig.Node(i).parameters.Set(krString(u"Entity"), krString(u"EffectSystem"));
        rig.Node(i).parameters.Set(krString(u"FileName"), krString(u"FX\\Smoke.xml"));
    }
    krDestroyableObject& crate = *rig.Place(ObjectParameters({{u"HP", u"5"}}));
    DestroyableRig::Damage(crate, 5.0f);
    const int32_t before = rig.objects.scene.GetEntityCount();
    rig.objects.scene.DeleteEntity(&crate, true);
    // Deleting the broken object with true also removes the ruin piece's and Lid's effects, so the
    // count falls by three.
    EXPECT_EQ(rig.objects.scene.GetEntityCount(), before - 3) << "the object and both effects";
}

} // namespace
