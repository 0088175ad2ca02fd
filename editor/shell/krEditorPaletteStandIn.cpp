/*
 * Six node-kind factories are held as function-local statics, each named with its palette text
 * when first built, and handed out as a fixed span in palette order.
 */
#include "editor/shell/krEditorPaletteStandIn.h"

#include "editor/krEditCreateChopper.h"
#include "editor/nodes/krEditFlowNodes.h"

namespace
{
// A kind's factory with its palette text.
template <class Node> struct PaletteFactory : krEditNodeFactoryOf<Node>
{
    // Sets the name in the constructor, so each factory has its text from its first use.
    explicit PaletteFactory(const char16_t* text) { this->name = krString(text); }
};
} // namespace

std::span<krEditNodeFactory* const> EditorPalette()
{
    static PaletteFactory<krEditDummyTrigger> dummy(u"Dummy Trigger");
    static PaletteFactory<krEditResetTrigger> reset(u"Reset Trigger");
    static PaletteFactory<krEditEnableTrigger> enable(u"Enable Trigger");
    static PaletteFactory<krEditDisableTrigger> disable(u"Disable Trigger");
    static PaletteFactory<krEditDelayTrigger> delay(u"Delay Trigger");
    static PaletteFactory<krEditCreateChopper> createChopper(u"Create Chopper");
    // A static array of pointers to static factories, so the span stays valid for the whole
    // program.
    static krEditNodeFactory* const entries[] = {&dummy, &reset, &enable, &disable, &delay, &createChopper};
    return entries;
}
