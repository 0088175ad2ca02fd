/*
 * Makes single-purpose dumps as fuzz seeds: most are written field by field with DumpBuilder for
 * data versions and shapes the writer does not produce, while the checkpoint goes through the
 * scene and SaveMission like the other missions. Each hand-written builder starts a fresh dump
 * with a header naming its version and root count, then its objects by index from 0.
 * EventNodeRecords calls every builder anew and pairs each result with a name.
 */
#include "tools/mission/EventNodeRecords.h"

#include "game/missions/actions/krTextNote.h"
#include "game/missions/events/krEditorAddVariable.h"
#include "game/missions/events/krEntityEventNodes.h"
#include "game/missions/events/krScriptLink.h"
#include "game/missions/events/krVolumeEventNodes.h"
#include "game/missions/krSerializeSave.h"
#include "game/missions/logic/krTriggerTarget.h"
#include "game/modes/krCheckpoint.h"
#include "tools/mission/DumpBuilder.h"
#include "tools/mission/MissionWriter.h"

namespace mission
{

std::vector<uint8_t> PlayerCarOfVersion49()
{
    return DumpBuilder()
        .Header(49, 1)
        .NewObject(0, krPlayerCarTrigger::ClassId)
        .Int32(1)
        .Int32(2)
        .Int32(3)
        .Int32(4)
        .BasePart(0)
        .Bytes();
}

std::vector<uint8_t> KilledEventOfVersion75()
{
    return DumpBuilder()
        .Header(75, 1)
        .NewObject(0, krEntityKilledEvent::ClassId)
        .Int32(1)
        .Int32(1)
        .BasePart(0)
        .Bytes();
}

std::vector<uint8_t> AddVariableOfVersion(int32_t dataVersion, const std::u16string& text)
{
    DumpBuilder dump;
    dump.Header(dataVersion, 1).NewObject(0, krEditorAddVariable::ClassId).String(text);
    // The tests are strict, so the version 70 seed holds no flag byte and the version 80 seed only
    // the first.
    if (dataVersion > 70) dump.Int8(1);
    if (dataVersion > 80) dump.Int8(1);
    return dump.BasePart(0).Bytes();
}

std::vector<uint8_t> TriggerTargetOfVersion(int32_t dataVersion)
{
    DumpBuilder dump;
    dump.Header(dataVersion, 1).NewObject(0, krTriggerTarget::ClassId).Float(1).Float(2).Float(3);
    if (dataVersion >= 80) dump.Float(0);
    // Version 14 thus holds (1, 2, 3) and the null parent only; 77 adds the orientation (0, 0, 1,
    // 0) but still no name.
    if (dataVersion >= 15) dump.Float(0).Float(0).Float(1).Float(0);
    dump.NullReference(1);
    if (dataVersion >= 78) dump.String(u"Spot");
    return dump.BasePart(0).Bytes();
}

std::vector<uint8_t> SelfParentTarget()
{
    DumpBuilder dump;
    dump.Header(krSerializeSave::kDataVersion, 1).NewObject(0, krTriggerTarget::ClassId);
    for (const float value : {0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f})
        dump.Float(value);
    // The first Reference(0) is the parent, pointing back at the object still being written;
    // BasePart(1) is then followed by the one link, also object 0.
    return dump.Reference(0).String(u"Self").BasePart(1).Reference(0).Bytes();
}

std::vector<uint8_t> LongTexts(int32_t length)
{
    const std::u16string text(size_t(length), u'x');
    // Three objects with indexes 0 to 2 match the root count of 3; each long text takes 4 + length
    // bytes, so 100000 gives 100004 per text.
    return DumpBuilder()
        .Header(krSerializeSave::kDataVersion, 3)
        .NewObject(0, krTextNote::ClassId)
        .String(text)
        .BasePart(0)
        .NewObject(1, krScriptLink::ClassId)
        .String(text)
        .Int8(1)
        .BasePart(0)
        .NewObject(2, krEditorAddVariable::ClassId)
        .String(u"%s%n%ls")
        .Int8(0)
        .Int8(0)
        .BasePart(0)
        .Bytes();
}

std::vector<uint8_t> NegativeCheckpoint()
{
    // Built through the writer, so the layout is the current one and only the values are out of
    // range.
    const std::unique_ptr<krNetScene> scene = MakeMissionScene();
    int32_t id = 0;
    krCheckpoint* checkpoint = AddNode<krCheckpoint>(*scene, id);
    checkpoint->size = -5.0f;
    checkpoint->time = -7.5f;
    checkpoint->meshName = krString();
    checkpoint->soundName = krString();
    checkpoint->hudTextureName = krString();
    return SaveMission(*scene, {id});
}

std::vector<std::pair<std::string, std::vector<uint8_t>>> EventNodeRecords()
{
    return {
        {"player car of version 49", PlayerCarOfVersion49()},
        {"killed event of version 75", KilledEventOfVersion75()},
        {"add variable of version 70", AddVariableOfVersion(70, u"var('x', 1)")},
        {"add variable of version 80", AddVariableOfVersion(80, u"var('x', 1)")},
        {"trigger target of version 77", TriggerTargetOfVersion(77)},
        {"trigger target of version 14", TriggerTargetOfVersion(14)},
        {"trigger target of its own", SelfParentTarget()},
        {"long texts", LongTexts(100000)},
        {"checkpoint of negative size and time", NegativeCheckpoint()},
    };
}

} // namespace mission
