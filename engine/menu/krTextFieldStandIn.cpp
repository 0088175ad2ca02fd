// Stand-in for the text field until the engine's menu functions are built: it
// keeps the text and its listener place, answers its text, and leaves the line
// editing to the real field. Delete when krTextField lands.
#include "engine/menu/krTextField.h"

#include "engine/devices/krInputDevice.h"
#include "engine/runtime/krEngine.h"

krTextField::~krTextField()
{
    if (!listener_.listening) return;
    if (krInputDevice* input = krEngine::Global().GetInput()) input->RemoveTextListener(&listener_);
}

void krTextField::OnMenuInput(krGameMenuInputData*) {}

void krTextField::OnMenuText(krMenuTextData* text)
{
    text->text = listener_.text;
}

void krTextField::OnActivate()
{
    if (krInputDevice* input = krEngine::Global().GetInput()) input->AddTextListener(&listener_);
    editing_ = true;
}

void krTextField::OnDeactivate()
{
    if (krInputDevice* input = krEngine::Global().GetInput()) input->RemoveTextListener(&listener_);
    editing_ = false;
}
