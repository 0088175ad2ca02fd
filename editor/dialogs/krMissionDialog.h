#pragma once
// The mission root's settings (dialog 289, "Mission"): the level, loading and
// rush values, the four forced cars and the four multiplayer teams, each a
// check, a name number and a list of the vehicles "Vehicles\*.KRC" holds, of
// which the team's cars are selected. Texts are UTF-8.
#include "editor/dialogs/krFormDialog.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

struct krMissionTeamBlock
{
    int32_t enabled = 0;
    int32_t name = 0;
    std::vector<std::string> cars;
    int32_t enabledControl = 0;
    int32_t nameControl = 0;
    int32_t listControl = 0;
};

struct krForcedCarFields
{
    std::string car;
    int32_t color = 0;
};

class krMissionDialog : public krFormDialog<krMissionDialog>
{
public:
    // The AI Mode combo's entries, by index.
    static constexpr std::array<const char*, 5> kAIModes = {"Equal Type", "Equal Color", "Equal Class",
                                                            "Higher Class", "Lower Class"};
    // At most this many cars of one list are taken.
    static constexpr int32_t kMostCars = 64;

    krMissionDialog();

    std::string MapPath, LoadScreen;
    int32_t LoadScreenInput = 0, FastLoad = 0;
    std::string TextureDir;
    int32_t AllowStart = 0, PauseOnStart = 0;
    int32_t NameNumber = 0, DescriptionNumber = 0;
    std::string InternalName, ImageName;
    int32_t Multiplay = 0;
    // Red, Blue, Green, Gold.
    std::array<krMissionTeamBlock, 4> teams;
    int32_t StartRespect = 0, StartMoney = 0, StartContacts = 0;
    // -1: the combo showed no entry.
    int32_t AIMode = 0;
    int32_t PlayOnce = 0;
    std::array<krForcedCarFields, 4> forcedCars;

protected:
    // The vehicle lists with the teams' cars selected, the AI modes, then the members.
    bool OnInitDialog() override;
    void DoDataExchange(ui::DataExchange& exchange) override;
    // The lists' selections into the teams, then the framework's OK.
    void OnOK() override;
};
