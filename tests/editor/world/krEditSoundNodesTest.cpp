// The sound and music nodes: their titles, lines and colours, the sound's
// target slot and camera pose, the dialogs as the user answers them (the music
// volume's slider above all), and missions saved by the editor read by the
// game and by the editor, of the current data version and older ones.
#include "editor/world/krEditSoundNodes.h"
#include "editor/krEditNodeFactory.h"
#include "engine/net/krNetScene.h"
#include "game/missions/krSerializeSave.h"
#include "platform/ui/Application.h"
#include "platform/ui/Dialog.h"
#include "tests/editor/world/krWorldMissionRead.h"
#include "tests/game/missions/krMissionTestKinds.h"
#include "tests/support/krUiTestDriver.h"
#include "tools/mission/DumpBuilder.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <string>

namespace
{

// The current data version; at this version a read followed by a save must give back the same
// bytes.
const int32_t kSoundVersion = krSerializeSave::kDataVersion;

// Copies each of the node's text lines, up to GetCount, so whole line lists compare in one check.
std::vector<std::u16string> SoundLines(const krEditTriggerNode& node)
{
    std::vector<std::u16string> lines;
    for (int32_t i = 0; i < node.textLines.GetCount(); ++i)
        lines.emplace_back(node.textLines.lines[size_t(i)].View());
    return lines;
}

// The text a dialog control shows.
std::string SoundBoxText(const ui::Dialog& dialog, int32_t id)
{
    return dialog.GetControl(id)->GetText();
}

TEST(krEditSoundNodes, NewNodesShowTheirTitlesAndLinesInTheWorldColours)
{
    const krEditCreateSound create;
    const krEditDestroySound destroy;
    const krEditPlayMusic music;
    struct Row
    {
        const krEditTriggerNode& node;
        const krMessageReceiver& receiver;
        std::u16string_view name;
        int32_t id;
        std::u16string_view title;
        std::vector<std::u16string> lines;
    };
    // Only the create sound has the two flag lines and takes a Target link, and the music node has
    // an empty title.
    const Row rows[] = {
        {create,
         create,
         u"krEditCreateSound",
         krCreateSound::ClassId,
         u"Create Sound",
         {u"", u"Spatial = False", u"Looped = False"}},
        {destroy, destroy, u"krEditDestroySound", krDestroySound::ClassId, u"Destroy Sound", {u""}},
        {music, music, u"krEditPlayMusic", krPlayMusic::ClassId, u"", {u""}},
    };
    for (const Row& row : rows)
    {
        // Names the row in any failure. The char16_t name is narrowed char by char into a
        // std::string.
        SCOPED_TRACE(std::string(row.name.begin(), row.name.end()));
        EXPECT_EQ(row.receiver.GetClassName().View(), row.name);
        EXPECT_EQ(row.receiver.GetClassId(), row.id);
        EXPECT_TRUE(row.receiver.IsKindOf(krTrigger::ClassId));
        EXPECT_EQ(row.node.title.View(), row.title);
        EXPECT_EQ(SoundLines(row.node), row.lines);
        EXPECT_EQ(row.node.GetFillColor(), 0x00FF9B9Bu);
        EXPECT_EQ(row.node.GetSelectedFillColor(), 0x00FF9B00u);
        EXPECT_FALSE(row.node.unconditionalLinks);
        EXPECT_TRUE(row.node.SupportsLinkKind(krLinkKind::Normal));
        EXPECT_EQ(row.node.SupportsLinkKind(krLinkKind::Target), &row.node == &create);
        EXPECT_FALSE(row.node.SupportsLinkKind(krLinkKind::Subject));
        EXPECT_FALSE(row.node.SupportsLinkKind(krLinkKind::Alternate));
    }
    // The runtime defaults, which the editor sets none of.
    EXPECT_EQ(create.minDistance, 100.0f);
    EXPECT_EQ(create.maxDistance, 1000.0f);
    EXPECT_EQ(music.volume, 1.0f);
}

TEST(krEditSoundNodes, ASoundKeepsOneTargetUntilItsLinkIsRemoved)
{
    MissionRig rig;
    krEditCreateSound* sound = rig.Add<krEditCreateSound>();
    krEditDestroySound* first = rig.Add<krEditDestroySound>();
    krEditPlayMusic* second = rig.Add<krEditPlayMusic>();
    // A Target link fills the sound's single target slot with that node's entity id.
    sound->AddLink(*first, krLinkKind::Target);
    EXPECT_EQ(sound->target, first->GetEntityId());
    // While the slot is full, the node no longer offers a Target link, so a second one cannot be
    // drawn.
    EXPECT_FALSE(sound->SupportsLinkKind(krLinkKind::Target)) << "a second target waits";
    EXPECT_EQ(sound->GetLinkIds(krLinkKind::Target), (std::vector<int32_t>{first->GetEntityId()}));
    // Removing the target link clears the slot, whichever node is named.
    sound->RemoveLink(*second, krLinkKind::Target);
    EXPECT_EQ(sound->target, 0);
    EXPECT_TRUE(sound->SupportsLinkKind(krLinkKind::Target));
    sound->AddLink(*second, krLinkKind::Target);
    EXPECT_EQ(sound->target, second->GetEntityId());
    // Normal links are the trigger's list, apart from the target.
    sound->AddLink(*first, krLinkKind::Normal);
    sound->AddLink(*second, krLinkKind::Normal);
    EXPECT_EQ(sound->links, (std::vector<int32_t>{first->GetEntityId(), second->GetEntityId()}));
    sound->RemoveLink(*first, krLinkKind::Normal);
    EXPECT_EQ(sound->links, (std::vector<int32_t>{second->GetEntityId()}));
    EXPECT_EQ(sound->target, second->GetEntityId());
}

TEST(krEditSoundNodes, TheCameraSetsTheSoundsPositionAndTheDialogCarriesW)
{
    ui::Application app;
    UiTestDriver driver(app);
    krEditCreateSound node;
    krTriggerSendOrientationData pose{};
    pose.position = {10.0f, 20.0f, 30.0f, 1.0f};
    pose.orientation = {0.0f, 0.0f, 0.5f, 0.866f};
    pose.fov = 2.0f;
    // The pose sets all four position components, w included. The node answers 1, and its text
    // lines stay as they were.
    ASSERT_EQ(krSendMessage<krTriggerSendOrientation>(node, pose), 1);
    EXPECT_EQ(node.position.x, 10.0f);
    EXPECT_EQ(node.position.y, 20.0f);
    EXPECT_EQ(node.position.z, 30.0f);
    EXPECT_EQ(node.position.w, 1.0f);
    EXPECT_EQ(SoundLines(node), (std::vector<std::u16string>{u"", u"Spatial = False", u"Looped = False"}));
    // It tells nobody its pose: the keypad's nudge starts from the camera's.
    krTriggerOrientationData asked{};
    EXPECT_EQ(krSendMessage<krTriggerOrientation>(node, asked), 0);

    // Only Min changed: every other value, w included, stays.
    std::vector<std::string> shown;
    driver.AnswerModal(
        [&](ui::Dialog& d)
        {
            // The six boxes are read in the order name, x, y, z, min, max, and the expected
            // strings below follow that order.
            EXPECT_EQ(d.GetTemplate().resource, 217);
            EXPECT_EQ(d.GetText(), "Create Sound");
            for (const int32_t id : {1101, 1104, 1105, 1106, 1102, 1103})
                shown.push_back(SoundBoxText(d, id));
            driver.SetControlText(d, 1102, "250");
            driver.ClickControl(d, ui::kIdOk);
        });
    EXPECT_TRUE(node.ShowSettings(ui::kNoWindow));
    // No box shows w, yet OK leaves it at 1, along with x and max.
    EXPECT_EQ(shown, (std::vector<std::string>{"", "10", "20", "30", "100", "1000"}));
    EXPECT_EQ(node.minDistance, 250.0f);
    EXPECT_EQ(node.maxDistance, 1000.0f);
    EXPECT_EQ(node.position.x, 10.0f);
    EXPECT_EQ(node.position.w, 1.0f);
    EXPECT_EQ(node.spatial, 0);
}

TEST(krEditSoundNodes, TheSoundDialogChangesTheNodeOnlyOnOk)
{
    ui::Application app;
    UiTestDriver driver(app);
    krEditCreateSound node;
    // Each answer types the same edits, then presses the given button.
    const auto answer = [&](int32_t button)
    {
        driver.AnswerModal(
            [&, button](ui::Dialog& d)
            {
                driver.SetControlText(d, 1101, "Engine*.wav");
                // These two clicks turn spatial and specialVolume on, as the checks after OK show.
                driver.ClickControl(d, 1042);
                driver.ClickControl(d, 1044);
                // Min above Max and negative distances are the user's business.
                driver.SetControlText(d, 1102, "5000");
                driver.SetControlText(d, 1103, "-1");
                driver.ClickControl(d, button);
            });
    };
    // The fill colour is zeroed first. Cancel leaves it at 0, and after OK the check can see it
    // repainted to 0x00FF9B9B.
    node.SetFillColor(0);
    answer(ui::kIdCancel);
    EXPECT_FALSE(node.ShowSettings(ui::kNoWindow));
    EXPECT_EQ(node.spatial, 0);
    EXPECT_EQ(node.textLines.lines[1].View(), u"Spatial = False");
    EXPECT_EQ(node.GetFillColor(), 0u) << "Cancel changes nothing";

    answer(ui::kIdOk);
    EXPECT_TRUE(node.ShowSettings(ui::kNoWindow));
    // On OK the lines are rebuilt from the fields, with the file mask kept as typed. A min of 5000
    // over a max of -1 is taken as it is.
    EXPECT_EQ(SoundLines(node),
              (std::vector<std::u16string>{u"Engine*.wav", u"Spatial = True", u"Looped = False"}));
    EXPECT_EQ(node.spatial, 1);
    EXPECT_EQ(node.specialVolume, 1);
    EXPECT_EQ(node.minDistance, 5000.0f);
    EXPECT_EQ(node.maxDistance, -1.0f);
    EXPECT_EQ(node.GetFillColor(), 0x00FF9B9Bu);

    // A float box that does not parse keeps the dialog open; nothing is taken.
    bool stayedOpen = false;
    driver.AnswerModal(
        [&](ui::Dialog& d)
        {
            // 1043 turns looped on here, but the take is refused below, so looped stays 0.
            driver.ClickControl(d, 1043);
            driver.SetControlText(d, 1104, "x");
            // "x" in 1104 does not parse. OK raises one message box and the dialog keeps running;
            // Cancel then ends it, and ShowSettings returns false.
            driver.ClickControl(d, ui::kIdOk);
            stayedOpen = !d.HasEnded();
            driver.ClickControl(d, ui::kIdCancel);
        });
    EXPECT_FALSE(node.ShowSettings(ui::kNoWindow));
    EXPECT_TRUE(stayedOpen);
    EXPECT_EQ(driver.GetMessageBoxes().size(), 1u);
    EXPECT_EQ(node.looped, 0);
}

TEST(krEditSoundNodes, TheVolumeSliderIsTheNearestPercentWithinItsRange)
{
    struct Case
    {
        float volume;
        int32_t position;
    };
    const float inf = std::numeric_limits<float>::infinity();
    // The slider is the volume times 100, rounded to the nearest percent and clamped to 0..100.
    // 0.006 gives 0.6 and so 1, and 0.004 gives 0. 0.59 gives 59, not 58. Infinities clamp to the
    // ends, and NaN gives 0.
    const Case cases[] = {
        {0.37f, 37}, {0.333f, 33}, {1.5f, 100}, {1.0f, 100},  {0.0f, 0},
        {0.53f, 53}, {0.59f, 59},  {-1.0f, 0},  {1e30f, 100}, {-1e30f, 0},
        {inf, 100},  {-inf, 0},    {0.006f, 1}, {0.004f, 0},  {std::nanf(""), 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(VolumeSliderPosition(c.volume), c.position) << c.volume;
    // The way back maps 37 to exactly the float 0.37f.
    EXPECT_EQ(VolumeOfSliderPosition(37), 0.37f);
    EXPECT_EQ(VolumeOfSliderPosition(100), 1.0f);
}

TEST(krEditSoundNodes, TheMusicDialogShowsAndTakesTheVolumeAsPercents)
{
    ui::Application app;
    UiTestDriver driver(app);
    krEditPlayMusic node;
    // Sets the volume, opens the dialog, records the slider position it shows, optionally moves
    // the slider, presses OK, and returns the shown position.
    const auto openAt = [&](float volume, int32_t setTo)
    {
        node.volume = volume;
        int32_t shown = -1;
        driver.AnswerModal(
            [&](ui::Dialog& d)
            {
                EXPECT_EQ(d.GetTemplate().resource, 287);
                EXPECT_EQ(d.GetText(), "Play Music");
                shown = d.GetControl(1113)->GetPos();
                if (setTo >= 0) driver.SetSliderPos(d, 1113, setTo);
                driver.ClickControl(d, ui::kIdOk);
            });
        EXPECT_TRUE(node.ShowSettings(ui::kNoWindow));
        return shown;
    };
    EXPECT_EQ(openAt(1.0f, 37), 100) << "a new node's volume";
    EXPECT_EQ(node.volume, 0.37f);
    // An untouched slider is still taken on OK. 0.333 is shown as 33 and stored as 0.33, 1.5 is
    // stored as 1.0, and NaN as 0.
    EXPECT_EQ(openAt(0.333f, -1), 33);
    EXPECT_EQ(node.volume, 0.33f);
    EXPECT_EQ(openAt(1.5f, -1), 100);
    EXPECT_EQ(node.volume, 1.0f);
    EXPECT_EQ(openAt(std::nanf(""), -1), 0);
    EXPECT_EQ(node.volume, 0.0f);
    // An untouched OK keeps every whole percent.
    for (int32_t k = 0; k <= 100; ++k)
    {
        // For every whole percent, the float built from k/100 in double is shown as k and comes
        // back bit for bit.
        const float volume = float(k / 100.0);
        EXPECT_EQ(openAt(volume, -1), k);
        EXPECT_EQ(node.volume, volume) << k;
    }

    // The name and Immediate Stop; Cancel changes neither.
    for (const int32_t button : {ui::kIdCancel, ui::kIdOk})
    {
        driver.AnswerModal(
            [&, button](ui::Dialog& d)
            {
                EXPECT_EQ(d.GetControl(1033)->GetCheck(), 0);
                driver.SetControlText(d, 1097, "Music\\Race.ogg");
                driver.ClickControl(d, 1033);
                driver.ClickControl(d, button);
            });
        EXPECT_EQ(node.ShowSettings(ui::kNoWindow), button == ui::kIdOk);
    }
    EXPECT_EQ(node.immediateStop, 1);
    EXPECT_EQ(SoundLines(node), (std::vector<std::u16string>{u"Music\\Race.ogg"}));
}

TEST(krEditSoundNodes, DestroySoundHasNoSettings)
{
    ui::Application app;
    UiTestDriver driver(app);
    krEditDestroySound node;
    driver.AnswerMessageBox(ui::kIdOk);
    // Destroy Sound has no dialog: ShowSettings shows one box and returns false, leaving the
    // single empty line.
    EXPECT_FALSE(node.ShowSettings(ui::kNoWindow));
    ASSERT_EQ(driver.GetMessageBoxes().size(), 1u);
    EXPECT_EQ(driver.GetMessageBoxes()[0].text, "No settings available for this object.");
    EXPECT_EQ(driver.GetMessageBoxes()[0].caption, "Settings");
    EXPECT_EQ(SoundLines(node), (std::vector<std::u16string>{u""}));
}

TEST(krEditSoundNodes, CopiesKeepTheFieldsButNoPlayingSound)
{
    MissionRig rig;
    krEditCreateSound* sound = rig.Add<krEditCreateSound>();
    krEditPlayMusic* music = rig.Add<krEditPlayMusic>();
    sound->fileName = krString(u"Horn.wav");
    sound->target = music->GetEntityId();
    sound->position = {1.0f, 2.0f, 3.0f, 4.0f};
    music->musicName = krString(u"Race.ogg");
    music->volume = 0.25f;
    const krEditNodeFactoryOf<krEditCreateSound> soundKind;
    const krEditNodeFactoryOf<krEditPlayMusic> musicKind;
    // Copies are made through each kind's factory, as the editor makes them.
    auto* soundCopy = dynamic_cast<krEditCreateSound*>(soundKind.Clone(*sound));
    auto* musicCopy = dynamic_cast<krEditPlayMusic*>(musicKind.Clone(*music));
    ASSERT_TRUE(soundCopy && musicCopy);
    // The copies' triggers are held in unique_ptrs, so they are deleted when the test ends.
    const std::unique_ptr<krMessageReceiver> ownSound(soundCopy->GetTrigger());
    const std::unique_ptr<krMessageReceiver> ownMusic(musicCopy->GetTrigger());
    EXPECT_EQ(soundCopy->fileName.View(), u"Horn.wav");
    EXPECT_EQ(soundCopy->target, sound->target);
    EXPECT_EQ(soundCopy->position.w, 4.0f);
    EXPECT_EQ(soundCopy->sound, nullptr);
    // target is copied, so the copy's own slot starts full.
    EXPECT_FALSE(soundCopy->SupportsLinkKind(krLinkKind::Target)) << "the copy's slot is its own and full";
    EXPECT_EQ(musicCopy->musicName.View(), u"Race.ogg");
    EXPECT_EQ(musicCopy->volume, 0.25f);
    EXPECT_EQ(musicCopy->music, nullptr);
}

TEST(krEditSoundNodes, AnEditorSaveIsAGameMissionAndReadsBackTheSame)
{
    MissionRig editor;
    krEditCreateSound* sound = editor.Add<krEditCreateSound>();
    krEditDestroySound* destroy = editor.Add<krEditDestroySound>();
    krEditPlayMusic* music = editor.Add<krEditPlayMusic>();
    sound->fileName = krString(u"Siren?.wav");
    sound->spatial = 1;
    sound->position = {1.5f, -2.0f, 3.25f, 1.0f};
    sound->minDistance = 7.0f;
    // A min above the max is saved unchanged.
    sound->maxDistance = 3.0f;
    sound->looped = 1;
    sound->specialVolume = 1;
    sound->AddLink(*music, krLinkKind::Target);
    sound->AddLink(*destroy, krLinkKind::Normal);
    destroy->AddLink(*sound, krLinkKind::Normal);
    destroy->AddLink(*music, krLinkKind::Normal);
    music->musicName = krString(u"Music\\Race.ogg");
    music->volume = 0.37f;
    music->immediateStop = 1;
    // Saved with the sound as the one root; the music and destroy nodes are read back below
    // through its links.
    const std::vector<uint8_t> saved = editor.Save({sound->GetEntityId()});

    MissionRig game;
    // A game-side rig loads the same bytes as runtime kinds, with the sound as the first root.
    const std::vector<int32_t> roots = game.Load(saved);
    auto* read = game.Get<krCreateSound>(roots.at(0));
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->GetClassName().View(), u"krCreateSound");
    EXPECT_EQ(read->fileName.View(), u"Siren?.wav");
    EXPECT_EQ(read->spatial, 1);
    EXPECT_EQ(read->position.z, 3.25f);
    EXPECT_EQ(read->position.w, 1.0f);
    EXPECT_EQ(read->minDistance, 7.0f);
    EXPECT_EQ(read->maxDistance, 3.0f);
    EXPECT_EQ(read->looped, 1);
    EXPECT_EQ(read->specialVolume, 1);
    auto* readMusic = game.Get<krPlayMusic>(read->target);
    ASSERT_NE(readMusic, nullptr);
    EXPECT_EQ(readMusic->musicName.View(), u"Music\\Race.ogg");
    EXPECT_EQ(readMusic->volume, 0.37f);
    EXPECT_EQ(readMusic->immediateStop, 1);
    // Only the Normal link stays in links; the Target link is held in target.
    ASSERT_EQ(read->links.size(), 1u);
    auto* readDestroy = game.Get<krDestroySound>(read->links[0]);
    ASSERT_NE(readDestroy, nullptr);
    // Destroy's links follow the ids that the loaded scene gave: the sound's root id and the
    // music's.
    EXPECT_EQ(readDestroy->links, (std::vector<int32_t>{roots[0], read->target}));

    // The editor reads the same bytes back and rebuilds the text lines and colour from the fields.
    // Saving again gives identical bytes.
    WorldMissionRead again(saved);
    ASSERT_FALSE(again.failed);
    auto* edited = again.Get<krEditCreateSound>(0);
    ASSERT_NE(edited, nullptr);
    EXPECT_EQ(SoundLines(*edited),
              (std::vector<std::u16string>{u"Siren?.wav", u"Spatial = True", u"Looped = True"}));
    EXPECT_EQ(edited->GetFillColor(), 0x00FF9B9Bu);
    ASSERT_EQ(again.All<krEditPlayMusic>().size(), 1u);
    EXPECT_EQ(SoundLines(*again.All<krEditPlayMusic>()[0]),
              (std::vector<std::u16string>{u"Music\\Race.ogg"}));
    EXPECT_EQ(again.All<krEditDestroySound>().size(), 1u);
    EXPECT_EQ(again.Save(), saved);
}

TEST(krEditSoundNodes, OlderMissionsOpenWithWhatTheirVersionHolds)
{
    for (const int32_t version : {20, 21, 79, 80, 84, 85, kSoundVersion})
    {
        SCOPED_TRACE(version);
        // Builds each mission by hand in the layout its version used: w is present from version
        // 80, and the last flag byte from 21.
        mission::DumpBuilder dump;
        dump.Header(version, 2).NewObject(0, krCreateSound::ClassId).NullReference(1);
        dump.String(u"Loop.wav").Int8(1).Float(1.0f).Float(2.0f).Float(3.0f);
        if (version >= 80) dump.Float(4.0f);
        dump.Float(50.0f).Float(60.0f).Int8(1);
        if (version >= 21) dump.Int8(1);
        dump.BasePart(0);
        dump.NewObject(2, krPlayMusic::ClassId).String(u"Old.ogg").Float(0.5f).Int8(1).BasePart(0);
        WorldMissionRead read(dump.Bytes());
        ASSERT_FALSE(read.failed);
        auto* sound = read.Get<krEditCreateSound>(0);
        auto* music = read.Get<krEditPlayMusic>(1);
        ASSERT_TRUE(sound && music);
        EXPECT_EQ(SoundLines(*sound),
                  (std::vector<std::u16string>{u"Loop.wav", u"Spatial = True", u"Looped = True"}));
        EXPECT_EQ(sound->position.z, 3.0f);
        // Without a stored w, as before version 80, the reader leaves w at 0.
        EXPECT_EQ(sound->position.w, version >= 80 ? 4.0f : 0.0f);
        EXPECT_EQ(sound->specialVolume, version >= 21 ? 1 : 0);
        EXPECT_EQ(sound->maxDistance, 60.0f);
        // The game drops music names of the older missions; a save keeps them dropped.
        EXPECT_EQ(SoundLines(*music), (std::vector<std::u16string>{version >= 85 ? u"Old.ogg" : u""}));
        EXPECT_EQ(music->volume, 0.5f);
        // Only a current-version mission saves back to the bytes it was read from.
        if (version == kSoundVersion)
        {
            EXPECT_EQ(read.Save(), dump.Bytes());
        }
    }
}

TEST(krEditSoundNodes, NamesAboveAsciiComeBackAsTheMissionKeepsThem)
{
    ui::Application app;
    UiTestDriver driver(app);
    MissionRig editor;
    krEditCreateSound* sound = editor.Add<krEditCreateSound>();
    driver.AnswerModal(
        [&](ui::Dialog& d)
        {
            // The typed text is the UTF-8 for é, the two bytes 0xC3 0xA9, and the node's line
            // holds it as the one code unit U+00E9.
            driver.SetControlText(d, 1101, "Caf\xC3\xA9.wav");
            driver.ClickControl(d, ui::kIdOk);
        });
    ASSERT_TRUE(sound->ShowSettings(ui::kNoWindow));
    EXPECT_EQ(sound->textLines.lines[0].View(), u"Caf\u00E9.wav");
    // A mission holds the low byte, read back sign-extended.
    WorldMissionRead read(editor.Save({sound->GetEntityId()}));
    ASSERT_FALSE(read.failed);
    // 0xE9 as a signed byte is -23, which widened to 16 bits gives 0xFFE9.
    EXPECT_EQ(read.Get<krEditCreateSound>(0)->textLines.lines[0].View(), u"Caf\uFFE9.wav");
}

} // namespace
