// Seeds of the HUD menu harness: every racing HUD function on a text, colour,
// position and drawing item, for the first player, a player without a car and
// indexes out of range, and the hostile texts the formats and numbers may hold.
#include "fuzz/support/SeedFolder.h"

#include <string>

namespace
{
std::string Item(const std::string& function, const std::string& extra)
{
    return "<krPanel><Pos x=\"10\" y=\"10\"/><Size x=\"100\" y=\"40\"/><RenderSetup Func=\"" + function +
           "\" " + extra + "/><krTextButton><Text Func=\"" + function + "\" " + extra + "/><Color Func=\"" +
           function + "\" " + extra + "/><Pos Func=\"" + function + "\" " + extra +
           "/></krTextButton></krPanel>";
}
} // namespace

FUZZ_SEEDS_MAIN(argc, argv)
{
    const fuzz::SeedFolder seeds(argc, argv);
    std::string all = "<krDialog>";
    for (const char* function :
         {"krMenuRotator", "krMenuPosition", "krPlayerSpeed", "krPlayerRPM", "krPlayerGear", "krPlayerBoost",
          "krPlayerMap", "krPlayerPowerMove", "krPlayerSteer", "krCarBonusMessage", "krSkarvolSteerFunc",
          "krSkarvolScoreFunc"})
        for (const char* player : {"0", "1", "-1", "4", "abc"})
            all += Item(function, std::string("PlayerIndex=\"") + player + "\"");
    seeds.Add("AllFunctions.krMenu", all + "</krDialog>");
    std::string hostile = "<krDialog>";
    for (const std::string& format : {std::string("%s"), std::string("%n"), std::string("%d%d"),
                                      std::string("%"), std::string(4000, 'x'), std::string("Bad")})
        hostile += Item("krPlayerSteer", "Key=\"" + format + "\"") +
                   Item("krCarBonusMessage", "Key=\"" + format + "\" MessageID=\"-3\"");
    for (const char* rotate : {"nan", "1e39", "-inf"})
        hostile += Item("krMenuRotator", std::string("Rotate=\"") + rotate + "\" RotateScale=\"1e30\"") +
                   Item("krMenuPosition", std::string("Pos=\"") + rotate + "\"");
    hostile += Item("krMenuRotator", "RotateFunc=\"krMenuRotator\"") +
               Item("krMenuPosition", "PosFunc=\"krMenuPosition\"");
    seeds.Add("Hostile.krMenu", hostile + "</krDialog>");
    return 0;
}
