#include "editor/krCreateChopperDialogStandIn.h"

#include <utility>

namespace
{
krCreateChopperDialogAnswerer& Answerer()
{
    static krCreateChopperDialogAnswerer answerer;
    return answerer;
}
} // namespace

int32_t krCreateChopperDialog::DoModal()
{
    // An empty answerer means cancel.
    return Answerer() ? Answerer()(values) : kDialogCancel;
}

void SetCreateChopperDialogAnswerer(krCreateChopperDialogAnswerer answerer)
{
    Answerer() = std::move(answerer);
}
