// Effect files: the dispatcher's rows in their order, timing attributes,
// the "MP_" twins, the definition cache and preloading, the level's global
// effect, and hostile files.
#include "game/fx/core/krCameraRumble.h"
#include "game/fx/core/krVarController.h"
#include "tests/game/fx/core/krEffectTestRig.h"
#include "tests/game/fx/core/krSessionSceneGame.h"

#include <gtest/gtest.h>

#include <utility>

namespace
{
using fxfile::EffectFile;

// Each instantiation is a separate function with the row baked in, so a plain maker pointer can
// still tell the probe which row it stands for. The running game passed in is not used.
template <size_t Row> krEffectPart MakeRowProbe(krRunningGame&)
{
    auto part = std::make_unique<PartEar>();
    part->row = int32_t(Row);
    return EffectPartOf(std::move(part));
}

// The fold registers MakeRowProbe<i> under the name kEffectPartRows[i] for every i at once, or
// clears every row with nullptr when on is false. The index sequence keeps each name paired with
// the probe of the same index.
template <size_t... Rows> void RegisterRowProbes(std::index_sequence<Rows...>, bool on)
{
    (RegisterEffectPartMaker(kEffectPartRows[Rows], on ? &MakeRowProbe<Rows> : nullptr), ...);
}

// Installs probes on all rows for its lifetime and clears them all on destruction. The rig's
// SavedEffectPartMakers, built earlier and destroyed later, then restores whatever was there
// before.
struct RowProbes
{
    RowProbes() { RegisterRowProbes(std::make_index_sequence<kEffectPartRows.size()>(), true); }
    ~RowProbes() { RegisterRowProbes(std::make_index_sequence<kEffectPartRows.size()>(), false); }
};

// Gives -1 for a null pointer or for any receiver that is not a PartEar. The null element and rows
// left unregistered therefore read as -1 rather than a row.
int32_t RowOf(const krMessageReceiver* part)
{
    return part && part->IsKindOf(PartEar::ClassId) ? static_cast<const PartEar*>(part)->row : -1;
}

// Each row gets its own probe, so the row a part reports shows which dispatcher row claimed its
// element. The expected list below is the only record of that mapping.
TEST(krEffectFileTest, TheDispatcherComparesItsRowsInOrderInAnyLetterCase)
{
    EffectRig rig;
    const RowProbes probes;
    rig.Put("FX\\Rows.xml", EffectFile("Anything")
                                .Add({"particlecontainer", {}, {}})
                                .Add({"LIGHTCONTAINER", {}, {}})
                                .Add({"forcefield_box", {}, {}})
                                .Add({"ForceField", {}, {}})
                                .Add({"sparkEmitter", {}, {}})
                                .Add({"ParticleEmitter", {}, {{"Size", {}, {}}}})
                                .Add({"Wrapper", {}, {{"quademitter", {}, {}}}})
                                .Add({"ScreenParticleEmitter", {}, {}})
                                .Add({"MeshEmitter", {}, {}})
                                .Add({"DestroyEffect", {{"FileName", "FX\\None*.xml"}}, {}})
                                .Add({"explodingmesh", {}, {}})
                                .Add({"VARCONTROLLER", {}, {}})
                                .Add({"null", {{"TTL", "2"}}, {}})
                                .Add({"Emitters", {}, {}})
                                .Add({"PreloadFX", {}, {}})
                                .Text());
    krEffectSystem effect(rig.game, krString(u"FX\\Rows.xml"), true);
    // The two container elements, rows 0 (ParticleContainer) and 9 (LightContainer), are the only
    // permanent parts. Every other element that makes a part is timed.
    ASSERT_EQ(effect.permanentParts.size(), 2u);
    EXPECT_EQ(RowOf(effect.PermanentPartOf(0)), 0);
    EXPECT_EQ(RowOf(effect.PermanentPartOf(1)), 9);
    // Trace: forcefield_box is row 11 and ForceField is row 12. sparkEmitter lands on the Emitter
    // row (20). ParticleEmitter is 17, and quademitter inside Wrapper is 18, so Wrapper itself
    // adds nothing. ScreenParticleEmitter is 19, MeshEmitter is 20 again, explodingmesh is 21 and
    // VARCONTROLLER is 22. The null element gives a timed entry with no probe, so -1.
    // DestroyEffect, Emitters and PreloadFX add no timed entry.
    const std::vector<int32_t> expected = {11, 12, 20, 17, 18, 19, 20, 21, 22, -1};
    ASSERT_EQ(effect.timedParts.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(RowOf(effect.timedParts[i].part.get()), expected[i]) << i;
    // The last timed entry comes from the null element, and its TTL of 2 is read even though it
    // makes no part.
    EXPECT_EQ(effect.timedParts.back().timeToLive, 2.0f);
    // An element inside a component goes to the component.
    EXPECT_EQ(static_cast<PartEar*>(effect.timedParts[3].part.get())->elements,
              (std::vector<std::string>{"ParticleEmitter", "Size"}));
    // PreloadFX makes no part; it only leaves this request on the effect.
    EXPECT_TRUE(effect.PreloadRequested());
}

TEST(krEffectFileTest, RowsOfThisFolderMakeTheirClassesAndOthersAreTransparent)
{
    EffectRig rig;
    // Rows of other folders, whatever an earlier test registered for them.
    RegisterEffectPartMaker("ParticleContainer", nullptr);
    RegisterEffectPartMaker("ParticleEmitter", nullptr);
    rig.Put("FX\\Own.xml", EffectFile()
                               .Add({"CameraRumble", {{"Start", "0"}}, {}})
                               .Add({"ParticleContainer", {{"Name", "Smoke"}}, {}})
                               .Add({"ParticleEmitter", {}, {}})
                               .Add({"Varcontroller", {}, {}})
                               .Text());
    // With its maker cleared, a container row yields nothing at all, not even a permanent part.
    // Only the CameraRumble and Varcontroller rows, whose classes come from this folder, remain.
    krEffectSystem effect(rig.game, krString(u"FX\\Own.xml"), true);
    EXPECT_TRUE(effect.permanentParts.empty());
    ASSERT_EQ(effect.timedParts.size(), 2u);
    EXPECT_TRUE(effect.timedParts[0].part->IsKindOf(krCameraRumble::ClassId));
    ASSERT_TRUE(effect.timedParts[1].part->IsKindOf(krVarController::ClassId));
    // The controller is bound to the effect that read it, the same binding the cached copy must
    // redo later.
    EXPECT_EQ(static_cast<krVarController*>(effect.timedParts[1].part.get())->GetOwner(), &effect);
}

TEST(krEffectFileTest, TimingAttributesApplyInTheOrderTheyStand)
{
    EffectRig rig;
    rig.Put(
        "FX\\Timing.xml",
        EffectFile()
            .Add({"Null", {{"Start0", "1"}, {"Start", "2"}, {"Start1", "5"}, {"TTL", "3"}, {"ttl", "4"}}, {}})
            .Add({"Null", {{"START", "1"}, {"start0", "0.5"}}, {}})
            .Add({"Null", {{"Start0", "abc"}, {"Start1", "inf"}, {"TTL", "nan"}, {"Start", "1e40"}}, {}})
            .Text());
    krEffectSystem effect(rig.game, krString(u"FX\\Timing.xml"), true);
    ASSERT_EQ(effect.timedParts.size(), 3u);
    // First element: Start0=1, then Start=2 sets both bounds to 2, then Start1=5 raises the upper
    // bound. TTL=3 is then overwritten by ttl=4, so the attribute names match in any case and the
    // last one wins.
    EXPECT_EQ(effect.timedParts[0].start0, 2.0f);
    EXPECT_EQ(effect.timedParts[0].start1, 5.0f);
    EXPECT_EQ(effect.timedParts[0].timeToLive, 4.0f);
    // Second element: START=1 sets both bounds to 1, and the later start0=0.5 lowers only the
    // first.
    EXPECT_EQ(effect.timedParts[1].start0, 0.5f);
    EXPECT_EQ(effect.timedParts[1].start1, 1.0f);
    // Text reads as 0; what is no finite number leaves the value as it was.
    EXPECT_EQ(effect.timedParts[2].start0, 0.0f);
    EXPECT_EQ(effect.timedParts[2].start1, 0.0f);
    // Third element: abc reads as 0 for start0. inf for Start1 and 1e40 for Start are both
    // skipped, so start1 keeps its initial 0. nan is skipped for TTL, so the unlimited default
    // stays.
    EXPECT_EQ(effect.timedParts[2].timeToLive, krEffectSystem::kUnlimited);
}

TEST(krEffectFileTest, WithMoreThanFourSlotsTheMPTwinIsRead)
{
    EffectRig rig;
    // Five slots is past the four-slot threshold, so the MP_ twin is tried first.
    rig.game.slots = 5;
    rig.Put("MP_FX\\Sparks.xml", EffectFile().Add({"Sound", {}, {}}).Text());
    rig.Put("FX\\Sparks.xml", EffectFile().Text());
    rig.Put("FX\\Lone.xml", EffectFile().Add({"Sound", {}, {}}).Text());
    // The twin, with one part, is read in place of the empty plain file.
    EXPECT_EQ(krEffectSystem(rig.game, krString(u"FX\\Sparks.xml"), true).timedParts.size(), 1u);
    // With no twin the effect stays empty; the plain file is not read as a fallback even though it
    // exists.
    EXPECT_TRUE(krEffectSystem(rig.game, krString(u"FX\\Lone.xml"), true).timedParts.empty());
    EXPECT_EQ(rig.console.Count(u"FX\\Lone.xml not found"), 1);
    // The not-found report names the requested plain path, never the MP_ form.
    EXPECT_EQ(rig.console.Count(u"MP_"), 0);
    rig.game.slots = 4;
    // At four slots the plain file is read directly.
    EXPECT_EQ(krEffectSystem(rig.game, krString(u"FX\\Lone.xml"), true).timedParts.size(), 1u);
}

TEST(krEffectFileTest, AMissingEffectIsReportedOnceForEachGame)
{
    for (int game = 0; game < 2; ++game)
    {
        // A fresh rig means a fresh game each pass. The second pass seeing its own single line
        // shows that the record of reported names belongs to the game, not to the process.
        EffectRig rig;
        for (int load = 0; load < 20; ++load)
        {
            krEffectSystem(rig.game, krString(u"FX\\Gone.xml"), true);
            krEffectSystem(rig.game, krString(u"FX\\Lost.xml"), true);
        }
        EXPECT_EQ(rig.console.Count(u"FX\\Gone.xml not found"), 1) << game;
        EXPECT_EQ(rig.console.Count(u"FX\\Lost.xml not found"), 1) << game;
    }
}

TEST(krEffectFileTest, CachedAndParsedSpawnsOfOneFileAreAlike)
{
    EffectRig rig;
    const std::string ten = []
    {
        EffectFile file;
        // The file holds one container, one destroy effect, four sounds with staggered Start0, a
        // controller, a rumble and a null. That gives 1 permanent part, 1 destroy name and 7 timed
        // entries, with the controller at timed index 4.
        file.Add({"LightContainer", {{"Name", "Lamps"}}, {}}).Add(fxfile::DestroyEffect("FX\\Ten.xml"));
        for (int i = 0; i < 4; ++i)
            file.Add({"Sound", {{"Start0", std::to_string(i)}, {"Start1", "5"}, {"TTL", "2"}}, {}});
        file.Add(fxfile::VarController({{"Start", "0"}}, {{"Fade", "0", "1", "1"}}));
        file.Add(fxfile::CameraRumble({{"TTL", "1"}}, 1, 2, 3, 4));
        file.Add({"Null", {{"TTL", "1"}}, {}});
        return file.Text();
    }();
    // StartGlobalEffect falls back to Misc\GlobalFX.xml for Level.lvl, and its PreloadFX fills the
    // game's cache from the FX files.
    rig.Put("Misc\\GlobalFX.xml", EffectFile().Add({"PreloadFX", {}, {}}).Text());
    rig.Put("FX\\Ten.xml", ten);
    const krEffectSystem parsed(rig.game, krString(u"FX\\Ten.xml"), true);
    krEffectSystem* global = StartGlobalEffect(rig.game, rig.scene, krString(u"Level.lvl"));
    ASSERT_NE(global, nullptr);
    EXPECT_TRUE(global->GetFileName().EqualsW(u"Misc\\GlobalFX.xml"));
    ASSERT_EQ(global->permanentParts.size(), 1u);
    EXPECT_EQ(global->permanentParts[0].entityId, 0);
    // Opens are counted after the preload, so any later parse of the file would raise this number.
    const int opens = rig.files.Opens(u"FX\\Ten.xml");
    // A differently cased path still finds the cached definition, matching the case-insensitive
    // path hash checked in the system tests.
    const krEffectSystem cached(rig.game, krString(u"fx\\TEN.xml"), true);
    EXPECT_EQ(rig.files.Opens(u"FX\\Ten.xml"), opens);
    EXPECT_EQ(parsed.permanentParts.size(), 1u);
    // A cached spawn copies no containers, while the parsed one made its LightContainer.
    EXPECT_TRUE(cached.permanentParts.empty());
    ASSERT_EQ(cached.timedParts.size(), parsed.timedParts.size());
    for (size_t i = 0; i < parsed.timedParts.size(); ++i)
    {
        const krEffectSystem::TimedPart& a = parsed.timedParts[i];
        const krEffectSystem::TimedPart& b = cached.timedParts[i];
        EXPECT_EQ(a.start0, b.start0);
        EXPECT_EQ(a.start1, b.start1);
        EXPECT_EQ(a.timeToLive, b.timeToLive);
        // Both sides use 0 for a missing part, so entries without a part, like the null, still
        // compare equal.
        EXPECT_EQ(a.part ? a.part->GetClassId() : 0, b.part ? b.part->GetClassId() : 0);
        // Each copy owns a new part object, never one shared with the parsed effect.
        EXPECT_TRUE(a.part != b.part || !a.part);
        // The copy keeps no link back to the cached prototype.
        EXPECT_EQ(b.prototype, nullptr);
    }
    ASSERT_EQ(cached.destroyEffects.size(), 1u);
    EXPECT_TRUE(cached.destroyEffects[0].EqualsW(parsed.destroyEffects.at(0).CStr()));
    // The copied controller drives the new effect.
    EXPECT_EQ(static_cast<krVarController*>(cached.timedParts[4].part.get())->GetOwner(), &cached);
    // The cache goes with the global effect that owns the definitions.
    rig.scene.DeleteEntityById(global->GetEntityId(), true);
    // Deleting the global effect's entity removes its cache, so the next spawn parses the file
    // again, one more open.
    EXPECT_EQ(krEffectCache::Of(rig.game), nullptr);
    const krEffectSystem after(rig.game, krString(u"FX\\Ten.xml"), true);
    EXPECT_EQ(rig.files.Opens(u"FX\\Ten.xml"), opens + 1);
}

TEST(krEffectFileTest, EachGameCopiesOnlyTheDefinitionsOfItsOwnGlobalEffect)
{
    EffectRig rig;
    rig.Put("Misc\\GlobalFX.xml", EffectFile().Add({"PreloadFX", {}, {}}).Text());
    rig.Put("FX\\Ten.xml", EffectFile().Add({"Null", {{"TTL", "1"}}, {}}).Text());
    SessionSceneGame first;
    SessionSceneGame second;
    // Only the first game starts a global effect, so only it gets a cache; the second game must
    // read the file itself.
    krEffectSystem* global = StartGlobalEffect(first, first.scene, krString(u"Level.lvl"));
    ASSERT_NE(global, nullptr);
    EXPECT_EQ(krEffectCache::Of(first), global->Cache());
    EXPECT_EQ(krEffectCache::Of(second), nullptr);
    const int opens = rig.files.Opens(u"FX\\Ten.xml");
    const krEffectSystem copied(first, krString(u"FX\\Ten.xml"), true);
    EXPECT_EQ(rig.files.Opens(u"FX\\Ten.xml"), opens);
    const krEffectSystem parsed(second, krString(u"FX\\Ten.xml"), true);
    EXPECT_EQ(rig.files.Opens(u"FX\\Ten.xml"), opens + 1);
    EXPECT_EQ(parsed.timedParts.size(), copied.timedParts.size());
    // The cache goes with the global effect of its game.
    first.scene.DeleteEntityById(global->GetEntityId(), true);
    EXPECT_EQ(krEffectCache::Of(first), nullptr);
    // After the first game's global effect is deleted, no cache is left anywhere in the process.
    EXPECT_EQ(krEffectCache::LiveCount(), 0u);
}

TEST(krEffectFileTest, AnEarlierLevelsGlobalEffectGoingLeavesTheNextLevelsCache)
{
    EffectRig rig;
    rig.Put("Misc\\GlobalFX.xml", EffectFile().Add({"PreloadFX", {}, {}}).Text());
    rig.Put("FX\\Ten.xml", EffectFile().Add({"Null", {{"TTL", "1"}}, {}}).Text());
    krEffectSystem* before = StartGlobalEffect(rig.game, rig.scene, krString(u"Level.lvl"));
    krEffectSystem* next = StartGlobalEffect(rig.game, rig.scene, krString(u"Level.lvl"));
    ASSERT_TRUE(before && next);
    // Deleting the earlier global effect must not take the later one's cache from the game.
    rig.scene.DeleteEntityById(before->GetEntityId(), true);
    ASSERT_EQ(krEffectCache::Of(rig.game), next->Cache());
    // The surviving cache still holds its one preloaded definition, so the copy below opens
    // nothing.
    EXPECT_EQ(next->Cache()->Size(), 1u);
    const int opens = rig.files.Opens(u"FX\\Ten.xml");
    const krEffectSystem copied(rig.game, krString(u"FX\\Ten.xml"), true);
    EXPECT_EQ(rig.files.Opens(u"FX\\Ten.xml"), opens);
}

TEST(krEffectFileTest, TheLevelsOwnEffectFileDropsOnlyARealExtension)
{
    EffectRig rig;
    rig.Put("Misc\\Harbour.xml", EffectFile().Text());
    rig.Put("Misc\\Dock.xml", EffectFile().Text());
    rig.Put("Misc\\ab.xml", EffectFile().Text());
    // Harbour.lvl drops its .lvl. Dock, with no dot, is used whole.
    EXPECT_TRUE(GlobalEffectFile(krString(u"Harbour.lvl")).EqualsW(u"Misc\\Harbour.xml"));
    EXPECT_TRUE(GlobalEffectFile(krString(u"Dock")).EqualsW(u"Misc\\Dock.xml"));
    // A two-letter name keeps both letters; nothing is cut off as if it were an extension.
    EXPECT_TRUE(GlobalEffectFile(krString(u"ab")).EqualsW(u"Misc\\ab.xml"));
    // No Misc\Elsewhere.xml exists, so the shared Misc\GlobalFX.xml is used.
    EXPECT_TRUE(GlobalEffectFile(krString(u"Elsewhere")).EqualsW(u"Misc\\GlobalFX.xml"));
    // Without PreloadFX nothing is cached.
    rig.Put("FX\\A.xml", EffectFile().Text());
    const krEffectSystem* global = StartGlobalEffect(rig.game, rig.scene, krString(u"Dock"));
    ASSERT_NE(global, nullptr);
    // Dock.xml has no PreloadFX, so its global effect gets a cache that stays empty.
    EXPECT_EQ(global->Cache()->Size(), 0u);
}

TEST(krEffectFileTest, DestroyEffectNamesOutsideTheMountsAreRefused)
{
    EffectRig rig;
    rig.Put("FX\\Out.xml", EffectFile()
                               .Add(fxfile::DestroyEffect("..\\FX\\Out.xml"))
                               .Add(fxfile::DestroyEffect("/etc/*.xml"))
                               .Add(fxfile::DestroyEffect("FX\\Out.xml"))
                               .Text());
    const krEffectSystem effect(rig.game, krString(u"FX\\Out.xml"), true);
    // The parent-relative path and the absolute path are refused with one console line each. The
    // plain FX path is kept, even though it names this same file.
    EXPECT_EQ(effect.destroyEffects.size(), 1u);
    EXPECT_EQ(rig.console.Count(u"is not a data file name"), 2);
}

// Whatever the file, spawning and stepping it ends without a crash or a hang.
TEST(krEffectFileTest, HostileFilesGiveALineOrAHarmlessEffect)
{
    struct Case
    {
        const char* name;
        std::string text;
        const char16_t* line; // null: none expected
    };
    // The 10000 nested Null elements are never closed, so the file must be refused as a reading
    // error rather than walked to that depth.
    std::string deep = "<FX>";
    for (int i = 0; i < 10000; ++i)
        deep += "<Null>";
    // Three groups of cases. Empty, malformed, oversized (16 << 20 = 16,777,216 spaces before the
    // root), deeply nested and entity-declaring texts must each print the reading error once.
    // Out-of-range numbers, reversed start bounds, a negative TTL and a repeat-0 controller must
    // print nothing. A destroy effect naming its own file must stop with not started.
    const std::vector<Case> cases = {
        {"empty", "", u"Effect reading error"},
        {"malformed", "<FX><Null TTL=\"1\"></FX>", u"Effect reading error"},
        {"too big", std::string(16 << 20, ' ') + "<FX/>", u"Effect reading error"},
        {"deep", deep, u"Effect reading error"},
        {"entities", "<!DOCTYPE FX [<!ENTITY a \"b\">]><FX/>", u"Effect reading error"},
        {"numbers",
         EffectFile()
             .Add({"Null", {{"Start", "abc"}, {"TTL", "inf"}}, {}})
             .Add({"Null", {{"Start0", "nan"}, {"Start1", "1e40"}, {"TTL", "1e40"}}, {}})
             .Add(fxfile::CameraRumble({{"TTL", "nan"}}, 1, 2, 3, 4))
             .Text(),
         nullptr},
        {"reversed", EffectFile().Add({"Null", {{"Start0", "3"}, {"Start1", "1"}, {"TTL", "1"}}, {}}).Text(),
         nullptr},
        {"dead", EffectFile().Add({"Sound", {{"TTL", "-1"}}, {}}).Text(), nullptr},
        {"self", EffectFile().Add(fxfile::DestroyEffect("FX\\Hostile.xml")).Text(), u"not started"},
        {"ramp", EffectFile().Add(fxfile::VarController({{"Repeat", "0"}}, {{"Fade", "1", "2", "0"}})).Text(),
         nullptr},
    };
    for (const Case& c : cases)
    {
        EffectRig rig;
        rig.Put("FX\\Hostile.xml", c.text);
        krEffectSystem* effect = rig.Spawn("FX\\Hostile.xml", {1.0f, 2.0f, 3.0f, 0.0f});
        // Only the reversed case has Start0="3". Its delay must still fall between the two bounds,
        // 1 and 3, whatever their order.
        if (c.text.find("Start0=\"3\"") != std::string::npos)
        {
            EXPECT_GE(effect->timedParts[0].countdown, 1.0f);
            EXPECT_LE(effect->timedParts[0].countdown, 3.0f);
        }
        for (int step = 0; step < 60; ++step)
            rig.Step();
        if (c.line)
        {
            EXPECT_EQ(rig.console.Count(c.line), 1) << c.name;
        }
        // No case may leave a NaN that ends up printed in a console line.
        EXPECT_EQ(rig.console.Count(u"nan"), 0) << c.name;
    }
    EffectRig rig;
    // After the loop: five slots and no MP_ twin. The effect reads nothing, so as an empty
    // auto-release effect it leaves at its first step.
    rig.game.slots = 5;
    rig.Put("FX\\Twinless.xml", EffectFile().Add({"Sound", {}, {}}).Text());
    rig.Spawn("FX\\Twinless.xml");
    rig.Step();
    EXPECT_TRUE(rig.Effects().empty());
    EXPECT_EQ(rig.console.Count(u"FX\\Twinless.xml not found"), 1);
}
} // namespace
