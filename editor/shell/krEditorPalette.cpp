/*
 * The palette's table is turned, once, into 63 entries indexed by tool number. Each named tool
 * gets its text, button id and a button, and each node kind gets the factory of its kind.
 * Factories are function-local statics shared by every caller, and each one's name is set to its
 * palette text. Lookups by number, the entry span and the list of factories all build the table
 * first, so any of them may come first. Numbers the table skips keep the default entry.
 */
#include "editor/shell/krEditorPalette.h"

#include "editor/krEditNodeFactory.h"
#include "editor/krToolButton.h"
#include "editor/nodes/krEditCountCompareNodes.h"
#include "editor/nodes/krEditEntityEventNodes.h"
#include "editor/nodes/krEditFlowNodes.h"
#include "editor/nodes/krEditLogicValueNodes.h"
#include "editor/nodes/krEditRaceNodes.h"
#include "editor/nodes/krEditScriptTextNodes.h"
#include "editor/nodes/krEditTriggerTargetNode.h"
#include "editor/nodes/krEditVolumeEventNodes.h"
#include "editor/nodes/krEditVolumeTrigger.h"
#include "editor/world/krWorldKindFactories.h"

#include <array>

namespace
{

// The first number in each row indexes the entries array, so each must stay below kPaletteTools;
// 56 and 57 are absent and stay "None".
const krPaletteTool kTools[] = {
    {1, 1059, u"Edit-Select arrow"},
    {2, 1056, u"Make Normal Link"},
    {3, 1058, u"Make Target Link"},
    {4, 1061, u"Make Subject Link"},
    {5, 1063, u"Make Alternate Link"},
    {6, 1062, u"Text Note", u"krEditTextNote", "krTextNote"},
    {7, 1033, u"Dummy Trigger", u"krEditDummyTrigger", "krDummyTrigger"},
    {8, 1038, u"Time Trigger", u"krEditTimeTrigger", "krTimeTrigger"},
    {9, 1054, u"Count Trigger", u"krEditCountTrigger", "krCountTrigger"},
    {10, 1034, u"Reset Trigger", u"krEditResetTrigger", "krResetTrigger"},
    {11, 1069, u"Enable Trigger", u"krEditEnableTrigger", "krEnableTrigger"},
    {12, 1047, u"Disable Trigger", u"krEditDisableTrigger", "krDisableTrigger"},
    {13, 1043, u"Volume Trigger", u"krEditVolumeTrigger", "krVolumeTrigger"},
    {14, 1036, u"Key Trigger", u"krEditKeyTrigger", "krKeyTrigger"},
    {15, 1042, u"Random Trigger", u"krEditRandomTrigger", "krRandomTrigger"},
    {16, 1041, u"Delay Trigger", u"krEditDelayTrigger", "krDelayTrigger"},
    {17, 1035, u"Create Car", u"krEditCreateCarTrigger", "krCreateCar"},
    {18, 1037, u"Create Human Driver", u"krEditCreateDriverTrigger", "krCreateHumanDriver"},
    {19, 1039, u"Create AI Driver", u"krEditCreateAIDriverTrigger", "krCreateAIDriver"},
    {20, 1049, u"Destroy AI Driver", u"krEditDestroyAIDriver", "krDestroyAIDriver"},
    {21, 1040, u"Create Camera", u"krEditCreateCameraTrigger", "krCreateCamera"},
    {22, 1070, u"Create Sound", u"krEditCreateSound", "krCreateSound"},
    {23, 1048, u"Destroy Sound", u"krEditDestroySound", "krDestroySound"},
    {24, 1050, u"Create Text Message", u"krEditCreateTextMessage", "krCreateTextMessage"},
    {25, 1071, u"Destroy Entity", u"krEditDestroyEntity", "krDestroyEntity"},
    {26, 1045, u"Enter Event", u"krEditEnterEvent", "krEnterEvent"},
    {27, 1052, u"Leave Event", u"krEditLeaveEvent", "krLeaveEvent"},
    {28, 1053, u"Entity Killed Event", u"krEditEntityKilledEvent", "krEntityKilledEvent"},
    {29, 1073, u"Screen Image", u"krEditScreenImage", "krScreenImage"},
    {30, 1065, u"Create Trigger Target", u"krEditTriggerTarget", "krTriggerTarget"},
    {31, 1074, u"HUD Link", u"krEditHUDLink", "krHUDLink"},
    {32, 1075, u"Near Event", u"krEditNearEvent", "krNearEvent"},
    {33, 1077, u"Player-Car Trigger", u"krEditPlayerCarTrigger", "krPlayerCarTrigger"},
    {34, 1078, u"Script Clean", u"krEditScriptClean", "krScriptClean"},
    {35, 1079, u"Script Link", u"krEditScriptLink", "krScriptLink"},
    {36, 1080, u"Give Item", u"krEditGiveItem", "krGiveItem"},
    {37, 1081, u"Control Item", u"krEditControlItem", "krControlItem"},
    {38, 1082, u"Show Model", u"krEditShowModel", "krShowModel"},
    {39, 1083, u"Cutscene Bars", u"krEditCutSceneBars", "krCutSceneBars"},
    {40, 1090, u"Hurt Entity", u"krEditHurtEntity", "krHurtEntity"},
    {41, 1072, u"End Game", u"krEditEndGame", "krEndGame"},
    {42, 1044, u"Compare Trigger", u"krEditCompareTrigger", "krCompareTrigger"},
    {43, 1091, u"Spawn Traffic", u"krEditSpawnTraffic", "krSpawnTraffic"},
    {44, 1089, u"Spawn Pedestrians", u"krEditSpawnPedestrians", "krSpawnPedestrians"},
    {45, 1068, u"Load Sky", u"krEditLoadSky", "krLoadSky"},
    {46, 1084, u"Play Music", u"krEditPlayMusic", "krPlayMusic"},
    {47, 1168, u"Traffic Manager", u"krEditTrafficManager", "krTrafficManager"},
    {48, 1095, u"Entity Cache", u"krEditEntityCache", "krEntityCache"},
    {49, 1046, u"Checkpoint", u"krEditCheckpoint", "krCheckpoint"},
    {50, 1051, u"Finish", u"krEditFinish", "krFinish"},
    {51, 1097, u"Create Rush player", u"krEditRushCreatePlayer", "krRushCreatePlayer"},
    {52, 1099, u"Rush end game", u"krEditRushEndGame", "krRushEndGame"},
    {53, 1098, u"Rush start", u"krEditRushStart", "krRushStart"},
    {54, 1100, u"Create Chopper", u"krEditCreateChopper", "krCreateChopper"},
    {55, 1102, u"Building Trigger", u"krEditBuildingTrigger", "krBuildingTrigger"},
    {58, 1110, u"Fast Light", u"krEditFastLight", "krCreateFastLight"},
    {59, 1113, u"Lighting Settings", u"krEditLightingSettings", "krLightingSettings"},
    {60, 1111, u"Damage trigger", u"krEditDamageTrigger", "krDamageTrigger"},
    {61, 1117, u"Create HUD", u"krEditCreateHUD", "krCreateHUD"},
    {62, 1120, u"Editor Add Variable", u"krEditEditorAddVariable", "krEditorAddVariable"},
};

// The factories of the kinds whose editor classes exist, by tool number (the
// world kinds' from their folder); the other kinds get theirs with their classes.
krEditNodeFactory* KindFactory(int32_t tool)
{
    // One factory object per kind for the whole program, so every document shares it;
    // krEditorReadFactories lends them to one read at a time by setting their document.
    static krEditNodeFactoryOf<krEditDummyTrigger> dummy;
    static krEditNodeFactoryOf<krEditResetTrigger> reset;
    static krEditNodeFactoryOf<krEditEnableTrigger> enable;
    static krEditNodeFactoryOf<krEditDisableTrigger> disable;
    static krEditNodeFactoryOf<krEditDelayTrigger> delay;
    static krEditNodeFactoryOf<krEditTimeTrigger> time;
    static krEditNodeFactoryOf<krEditKeyTrigger> key;
    static krEditNodeFactoryOf<krEditRandomTrigger> random;
    static krEditNodeFactoryOf<krEditScriptClean> scriptClean;
    static krEditNodeFactoryOf<krEditCountTrigger> count;
    static krEditNodeFactoryOf<krEditCompareTrigger> compare;
    static krEditNodeFactoryOf<krEditVolumeTrigger> volume;
    static krEditNodeFactoryOf<krEditEnterEvent> enter;
    static krEditNodeFactoryOf<krEditLeaveEvent> leave;
    static krEditNodeFactoryOf<krEditNearEvent> near;
    static krEditNodeFactoryOf<krEditTextNote> textNote;
    static krEditNodeFactoryOf<krEditEntityKilledEvent> killed;
    static krEditNodeFactoryOf<krEditTriggerTarget> triggerTarget;
    static krEditNodeFactoryOf<krEditPlayerCarTrigger> playerCar;
    static krEditNodeFactoryOf<krEditScriptLink> scriptLink;
    static krEditNodeFactoryOf<krEditCheckpoint> checkpoint;
    static krEditNodeFactoryOf<krEditFinish> finish;
    static krEditNodeFactoryOf<krEditBuildingTrigger> building;
    static krEditNodeFactoryOf<krEditDamageTrigger> damage;
    static krEditNodeFactoryOf<krEditEditorAddVariable> addVariable;
    // Numbers with no case here, 17 to 25 among them, fall to the world kinds' lookup.
    switch (tool)
    {
    case 13:
        return &volume;
    case 26:
        return &enter;
    case 27:
        return &leave;
    case 32:
        return &near;
    case 6:
        return &textNote;
    case 28:
        return &killed;
    case 30:
        return &triggerTarget;
    case 33:
        return &playerCar;
    case 35:
        return &scriptLink;
    case 49:
        return &checkpoint;
    case 50:
        return &finish;
    case 55:
        return &building;
    case 60:
        return &damage;
    case 62:
        return &addVariable;
    case 9:
        return &count;
    case 42:
        return &compare;
    case 8:
        return &time;
    case 14:
        return &key;
    case 15:
        return &random;
    case 34:
        return &scriptClean;
    case 7:
        return &dummy;
    case 10:
        return &reset;
    case 11:
        return &enable;
    case 12:
        return &disable;
    case 16:
        return &delay;
    default:
        // What comes back for a number that lookup does not know is what the entry's factory
        // becomes, possibly null.
        return WorldKindFactory(tool);
    }
}

// The entries are indexed by tool number, not by table row, so entry 13 is the volume trigger
// whatever row it sits in.
struct Palette
{
    // The buttons, as the factories, live as long as the program.
    std::array<krPaletteEntry, kPaletteTools> entries;
    // Guards the single fill; set before the loop, so a nested call during the fill returns at
    // once.
    bool built = false;
};

Palette& ThePalette()
{
    // A function-local static, built on first use, so the entries exist before any caller reaches
    // them.
    static Palette palette;
    return palette;
}

} // namespace

std::span<const krPaletteTool> PaletteTools()
{
    // The span covers the 60 rows in their stated order, which is tool order.
    return kTools;
}

void BuildEditorPalette()
{
    Palette& palette = ThePalette();
    if (palette.built) return;
    palette.built = true;
    for (const krPaletteTool& tool : kTools)
    {
        // Tool 62 lands in entries[62], the last of the 63; a number of 63 or more would index
        // past the array.
        krPaletteEntry& entry = palette.entries[size_t(tool.tool)];
        entry.name = krString(tool.text);
        // There are no built-in icons, so every entry keeps 0.
        entry.iconId = 0;
        entry.commandId = tool.button;
        // Never deleted, like the factories, so the pointers stay good while the program runs.
        entry.button = new krToolButton(tool.tool);
        // Tools 1 to 5, the editing tools, get a button but no factory, and EditorFactories skips
        // them.
        if (tool.tool >= 6) entry.factory = KindFactory(tool.tool);
    }
    // A second pass names each factory after its entry once all entries are filled; for example
    // the factory at entry 13 takes "Volume Trigger".
    for (krPaletteEntry& entry : palette.entries)
        if (entry.factory) entry.factory->name = entry.name;
}

std::span<const krPaletteEntry> EditorPaletteEntries()
{
    // Building first makes this safe to call before anything else has set up the palette.
    BuildEditorPalette();
    return ThePalette().entries;
}

const krPaletteEntry* FindPaletteEntry(int32_t tool)
{
    // The range check comes before the build, so a bad number such as 63 or -1 returns null
    // without filling the table.
    if (tool < 0 || tool >= kPaletteTools) return nullptr;
    // In range but unnamed numbers, such as 0 or 56, give the default "None" entry with no
    // factory.
    return &EditorPaletteEntries()[size_t(tool)];
}

std::vector<krEditNodeFactory*> EditorFactories()
{
    std::vector<krEditNodeFactory*> factories;
    // Entries without a factory are skipped, so the vector is shorter than 63 and in tool order.
    for (const krPaletteEntry& entry : EditorPaletteEntries())
        if (entry.factory) factories.push_back(entry.factory);
    return factories;
}
