#include "game/root/context/krLoadScreen.h"

#include "engine/app/commands/krEngineCommandsList.h"
#include "engine/app/lua/krLuaHost.h"
#include "engine/core/base/krAssert.h"
#include "engine/core/config/krPropertyTable.h"
#include "engine/core/console/krConsoleHub.h"
#include "engine/core/io/krFile.h"
#include "engine/core/math/krRandom.h"
#include "engine/menu/krMenu.h"
#include "engine/menu/krMenuColorBlend.h"
#include "engine/menu/krMenuFunc.h"
#include "engine/menu/krMenuFuncMessages.h"
#include "engine/physics/krPhysicsGlobals.h"
#include "engine/runtime/krEngine.h"
#include "engine/sprites/krSpriteRenderer.h"
#include "game/root/context/krGameContext.h"
#include "game/root/context/krGameRoot.h"
#include "game/root/layer/krGameLayer.h"

#include <algorithm>

namespace
{
constexpr char16_t kDefaultMenu[] = u"Menu\\Loading.krMenu";
// The progress a client holds with load-screen input until the user clicks.
constexpr float kWaitForClick = 0.999f;
constexpr int32_t kStepCount = 10;

// One of the files that match the pattern, at random; the session variant in
// a multiplayer game.
krString ChooseMenu(const krString& pattern, bool multiplayer)
{
    krStringArray matches;
    ListFiles(matches, pattern, true, false);
    krString name = matches.empty() ? krString(kDefaultMenu) : matches[size_t(RandomInt()) % matches.size()];
    if (!multiplayer) return name;
    const std::u16string_view text = name.View();
    const size_t stem = text.size() >= 7 ? text.size() - 7 : 0; // less ".krMenu"
    return krString::Format(u"%ls_MP.krMenu", krString(text.substr(0, stem)));
}

// How far the session's load has got as this machine knows it: the progress
// the host sent, every record's progress, and one for each player joined. A
// peer only raises it by loading on or by joining, so a bounded number of times.
double SessionMark(const krGameContext& context)
{
    double mark = context.loadProgress;
    for (const krPlayerSetup& setup : context.playerSetups)
        mark += double(setup.loadProgress) + (setup.connected ? 1.0 : 0.0);
    return mark;
}

bool AwaitsPlayers(const krGameContext& context)
{
    return context.udpServer && std::ranges::any_of(context.playerSetups, &krPlayerSetup::IsFreeRemotePlace);
}

void SetHomeMenuAccess(krPropertyTable& settings, const char16_t* value)
{
    settings.Set(krString(u"HOMEMENUACCESS"), krString(value), false);
}
} // namespace

void krLoadScreen::DeclareMessages(krMessageDeclarer<krLoadScreen>& messages)
{
    messages.Handle<krMenuText, &krLoadScreen::OnMenuText>();
    messages.Handle<krMenuValue, &krLoadScreen::OnMenuValue>();
    messages.Handle<krMenuClicked, &krLoadScreen::OnMenuClicked>();
    messages.Handle<krMenuColor, &krLoadScreen::OnMenuColor>();
}

krLoadScreen::krLoadScreen(const krString& menuPattern, krGameContext* context, bool input)
    : input_(input), context_(context)
{
    SetName(krString(u"LoadScreen"));
    // The level's collision space, made during the world build, reads the switch.
    const int32_t multicore = context_->Services().Settings().Get(u"MulticorePhysics").GetInt(0);
    MulticorePhysicsFlag = multicore != 0 ? 1 : 0;
    context_->loadProgress = 0.0f;
    sessionMark_ = SessionMark(*context_);
    if (multicore == 0)
    {
        menu_ = std::make_unique<krMenu>(ChooseMenu(menuPattern, !context_->IsSinglePlayer()), false, input_);
        menu_->enabled = true;
        menu_->Update(10.0f, 0);
    }
    RegisterMenuFunc(this);
    context_->music.keepMusic = 0;
    SetHomeMenuAccess(context_->Services().Settings(), u"0");
    if (krLuaHost* host = context_->Services().ScriptHost())
        host->Register(&krEngineCommand::ReturnZero, "LoadScreen_UserLeave");
}

krLoadScreen::~krLoadScreen()
{
    UnregisterMenuFunc(this);
    SetHomeMenuAccess(context_->Services().Settings(), u"1");
    menu_.reset();
    krEngine& engine = context_->GetEngine();
    engine.RemoveMLP(this);
    if (engine.GetCurrentMLP() == this) engine.SetMLP(nullptr, true);
}

void krLoadScreen::OnRemoved()
{
    context_->ReleaseLoadScreen(this);
}

void krLoadScreen::Update(float dt)
{
    KR_ASSERT_MAIN_THREAD();
    time_ += dt;
    if (menu_) menu_->Update(dt, 0);
    SetCover(std::min(GetCover() + dt, 1.0f));
    context_->PollNetwork(dt, true);
    context_->ProcessPendingLoad(dt);
    // A load started from the update has put another screen in this one's place.
    if (!context_->IsLoadScreen(this)) return;
    // A session that still loads, however slowly its machines go, is waited
    // for; one that has stood still for the session wait is not. A direct
    // server's free places are waited for however long their players take to
    // come: the start hands the cars over only to the machines there, so one
    // that joined after it would race without any.
    stillTime_ += dt;
    if (const double mark = SessionMark(*context_); mark > sessionMark_ || AwaitsPlayers(*context_))
    {
        sessionMark_ = mark;
        stillTime_ = 0.0f;
    }

    sendTimer_ += dt;
    if (sendTimer_ > kReportInterval)
    {
        if (!context_->IsSinglePlayer()) SendProgressReport();
        sendTimer_ = 0.0f;
    }
    if (GetCover() < 1.0f) return;

    if (globalStep_ < kStepCount)
    {
        RunGlobalStep(globalStep_++);
        progress_ = float(globalStep_) / 100.0f;
        return;
    }
    krGameLayer* layer = context_->gameLayer.get();
    if (!layer || refused_) return;
    if (!layer->IsLoaded())
    {
        progress_ = 0.1f + 0.8f * layer->LoadStep();
        return;
    }
    if (context_->IsClient())
    {
        if (missionStep_ < kStepCount)
        {
            RunMissionStep(missionStep_++);
            progress_ = 0.9f + float(missionStep_) / 200.0f;
            return;
        }
        progress_ = std::max(progress_, kWaitForClick);
    }
    if (!input_) progress_ = 1.0f;
    while (missionStep_ < kStepCount)
        RunMissionStep(missionStep_++);
    // A mission that names another world has replaced the layer, and perhaps this screen.
    layer = context_->gameLayer.get();
    if (!context_->IsLoadScreen(this) || !layer || refused_) return;

    if (!context_->IsSinglePlayer() && stillTime_ < kSessionWait && context_->loadProgress != 1.0f) return;
    // A frame time of 0 leaves the exit value at 0: the flag keeps the level
    // start and the completion report to one.
    if (!finished_) Finish();
    exitValue_ += 2.0f * dt;
    if (exitValue_ >= 1.0f)
    {
        context_->GetEngine().PushMLP(layer, true);
        exitValue_ = 1.0f;
    }
}

void krLoadScreen::Finish()
{
    finished_ = true;
    if (!context_->IsSinglePlayer() && context_->loadProgress != 1.0f)
    {
        const auto waiting = std::ranges::count_if(context_->playerSetups, [](const krPlayerSetup& setup)
                                                   { return setup.loadProgress != 1.0f; });
        krConsoleHub::Printf("^1Load screen: stopped waiting for the session after %.0f s, "
                             "%.0f s without progress, %d players not loaded^7",
                             time_, kSessionWait, int32_t(waiting));
    }
    if (!context_->IsClient()) context_->LoadFoliageAndMenuScript(rootIds_);
    if (context_->IsServer())
    {
        SendCompletionReport();
        // The root's own progress broadcast has nothing more to say.
        if (context_->IsKindOf(krGameRoot::ClassId))
            static_cast<krGameRoot*>(context_)->progressTimer = krGameRoot::kParkedProgressTimer;
    }
}

void krLoadScreen::Render()
{
    KR_ASSERT_MAIN_THREAD();
    if (menu_)
    {
        const float origin[2] = {0.0f, 0.0f};
        menu_->Render(origin);
        return;
    }
    krEngine& engine = context_->GetEngine();
    krVideo* video = engine.GetVideo();
    krSpriteRenderer* sprites = engine.GetSpriteRenderer();
    if (!video || !sprites) return;
    const float screen[4] = {0.0f, 0.0f, float(video->Width), float(video->Height)};
    sprites->DrawRect(screen, krColor{0.0f, 0.0f, 0.0f, 1.0f}, GetSpriteAlphaShader());
}

void krLoadScreen::OnMenuText(const krMenuTextData&) {}

void krLoadScreen::OnMenuValue(krMenuValueData& value)
{
    value.value = value.properties.HasW(u"Total") ? context_->loadProgress : progress_;
}

void krLoadScreen::OnMenuClicked(const krMenuClickedData&)
{
    if (progress_ == kWaitForClick) progress_ = 1.0f;
}

void krLoadScreen::OnMenuColor(krMenuColorData& colour)
{
    if (progress_ != kWaitForClick) return;
    BlendMenuColor(colour, colour.properties.Get(u"EnabledColor").GetValue(), 1.0f);
}
