/*
 * Lays out the chopper dialog's seven rows in one column and binds six of them: the type as text,
 * both hit point values as floats, and the three ammo counts as integers.
 */
#include "editor/dialogs/krCreateChopperDialog.h"

namespace
{

using Dialog = krCreateChopperDialog;
const Dialog::Row kRows[] = {
    {1033, "Type", krRowKind::Text, &Dialog::Type},
    {1097, "Velocity ", krRowKind::Edit, {}},
    {1100, "HP", krRowKind::Number, &Dialog::HP},
    {1102, "Max HP", krRowKind::Number, &Dialog::MaxHP},
    {1103, "Ammo 1", krRowKind::Integer, &Dialog::Ammo1},
    {1104, "Ammo 2", krRowKind::Integer, &Dialog::Ammo2},
    {1105, "Ammo 3", krRowKind::Integer, &Dialog::Ammo3},
};

} // namespace

krCreateChopperDialog::krCreateChopperDialog() : krFormDialog(kResource, "Create Chopper", kRows) {}
