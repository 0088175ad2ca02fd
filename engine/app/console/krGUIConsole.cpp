#include "engine/app/console/krGUIConsole.h"

#include "engine/devices/input/krInput.h"
#include "engine/menu/krMenuDrawOrigin.h"

#include <algorithm>

krGUIConsole::krGUIConsole(krEngine& engine, krConsoleHub* hub)
    : engine_(engine), lines_(std::make_unique<krConsoleLines>(hub)),
      input_(std::make_unique<krConsoleInput>(engine, hub))
{
    SetName(krString(u"krGUIConsole"));
}

krGUIConsole::~krGUIConsole()
{
    // The menu's items point at the functions, and the device at the input line.
    menu_.reset();
    if (krInput* device = engine_.GetInput()) device->RemoveListener(&input_->GetTextListener());
}

void krGUIConsole::Enter()
{
    shown_ = true;
    if (!menu_)
    {
        // The input line registers as text listener when the menu activates it.
        menu_ = std::make_unique<krMenu>(krString(u"Console.krMenu"), false, true);
        menu_->enabled = true;
        return;
    }
    // The line goes on top of the console's stack and takes the typed text.
    krMenuCallData record;
    record.stack = &menu_->stack;
    input_->OnMenuActivate(record);
}

void krGUIConsole::Leave()
{
    shown_ = false;
    krMenuCallData record;
    record.stack = menu_ ? &menu_->stack : nullptr;
    input_->OnMenuDeactivate(record);
}

void krGUIConsole::ProcessInput(float)
{
    if (shown_ && menu_) menu_->ProcessInput();
}

void krGUIConsole::Update(float dt)
{
    // dt comes scaled by the time scale and slow motion; the slide does not.
    const float scale = engine_.GetTimeScale() * engine_.GetTimeFactor();
    const float step = scale > 0.0f ? dt / scale : dt;
    fade_ = shown_ ? std::min(fade_ + step, 1.0f) : std::max(fade_ - step, 0.0f);
    if (fade_ != 0.0f && menu_) menu_->Update(dt, shown_ ? 0 : 1);
}

void krGUIConsole::Render()
{
    if (fade_ == 0.0f) return;
    const krVideo* video = engine_.GetVideo();
    const int32_t height = video != nullptr ? video->Height : 0;
    const float y = float(-height) * (1.0f - fade_);
    if (!menu_ || menu_->GetRoot() == nullptr) return;
    menu_->GetRoot()->y = y;
    const krMenuDrawOrigin& origin = MenuDrawOrigin();
    const float drawOrigin[2] = {float(origin.x), float(origin.y)};
    menu_->Render(drawOrigin);
}

void InstallGUIConsole(krEngine& engine)
{
    engine.SetConsoleFactory([&engine] { return std::make_unique<krGUIConsole>(engine); });
}
