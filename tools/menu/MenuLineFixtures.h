#pragma once
// Script lines a menu file may give a menu function, with the name, value and
// frame time they are filled with: plain lines, and hostile ones (conversions
// with no value or the wrong one, "%n", widths, names that try to end their
// string and add code).
#include <string>
#include <vector>

namespace menufix
{

struct MenuLineCase
{
    std::string format;
    std::string name;
    double value = 0.0;
    double frameTime = 0.0;
};

inline std::vector<MenuLineCase> MenuLineCases()
{
    return {
        {"Note('%ls')", "Play", 0.0, 0.0},
        {"Note('%s', '%%')", "Play", 0.0, 0.0},
        {"Note('%ls', %f)", "Volume", 0.75, 0.0},
        {"Note(%f) Note('%ls')", "Second", 0.5, 1.0 / 60.0},
        {"Note('%n %s %ls')", "P", 0.0, 0.0},
        {"Note('%s %s')", "P", 0.0, 0.0},
        {"Note('%d%d')", "P", 1.0, 2.0},
        {"Note('%')", "P", 0.0, 0.0},
        {"Note(\"%ls\")", "\"]] ') Note('injected", 0.0, 0.0},
        {"Note('%ls')", "') os.exit() --", 0.0, 0.0},
        {"Note('%ls')", "two\nlines\\", 0.0, 0.0},
        {"Note('\xC3\xA9%ls')", "\xE6\x97\xA5\xE6\x9C\xAC", 0.0, 0.0},
        {"return {'%ls', 'b'}", "a", 0.0, 0.0},
        {"Note(%10.3f, %-8g, %+e, %a)", "", -3.0, 1e300},
        {"Note(%*d %.*f %lf %Lf)", "x", 2.0, 3.0},
        {"Note('%999f')", "", 1e308, 0.0},
        {"", "", 0.0, 0.0},
    };
}

} // namespace menufix
