// Stand-in for the text field until the engine's menu functions are built: it
// keeps the text and its listener place, answers its text, and leaves the line
// editing to the real field. Delete when krTextField lands.
#include "engine/menu/krTextField.h"

#include "engine/devices/input/krInput.h"
#include "engine/runtime/krEngine.h"

krTextField::~krTextField()
{
    if (!listener_.registered) return;
    if (krInput* input = krEngine::Global().GetInput()) input->RemoveListener(&listener_);
}

void krTextField::OnMenuInput(krGameMenuInputData*) {}

void krTextField::OnMenuText(krMenuTextData* text)
{
    text->text = listener_.text;
}

void krTextField::OnActivate()
{
    if (krInput* input = krEngine::Global().GetInput()) input->AddListener(&listener_);
    editing_ = true;
}

void krTextField::OnDeactivate()
{
    if (krInput* input = krEngine::Global().GetInput()) input->RemoveListener(&listener_);
    editing_ = false;
}
