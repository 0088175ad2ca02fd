#pragma once
// The main-loop process that is current while a level loads behind a loading
// menu. The level load leaves it the rest of the work, which it does one small
// step per frame so that the menu keeps moving: the level's global effect, the
// world build through the game layer, the mission files and the level start.
// Meanwhile it reports its progress to the session, waits for the whole
// session to load (a direct server for every free place to be taken, then
// until 30 s pass in which the session's load moves no further), and finally
// makes the game layer current, which has the engine drop it. It is also the
// menu function of its class, answering the loading menu's bars, sliders and
// colours. Main thread only.
#include "engine/core/base/krClass.h"
#include "engine/core/base/krString.h"
#include "engine/menu/krMenuFuncMessages.h"
#include "engine/runtime/krMLP.h"

#include <cstdint>
#include <memory>
#include <vector>

class krGameContext;
class krMenu;

class krLoadScreen : public krMLP, public krMessageReceiver
{
    KR_CLASS(krLoadScreen, krMessageReceiver)
public:
    static void DeclareMessages(krMessageDeclarer<krLoadScreen>& messages);
    static constexpr float kSessionWait = 30.0f;
    static constexpr float kReportInterval = 0.25f;

    // menuPattern: the loading menu's file name, wildcards allowed.
    krLoadScreen(const krString& menuPattern, krGameContext* context, bool input);
    // Leaves the menu-function registry and the engine's stack; home-menu
    // access comes back.
    ~krLoadScreen() override;

    void Update(float dt) override;
    void Render() override;
    // The engine drops it once the game layer covers it: it is deleted.
    void OnRemoved() override;

    virtual void OnMenuText(const krMenuTextData& text);
    virtual void OnMenuValue(krMenuValueData& value);
    virtual void OnMenuClicked(const krMenuClickedData& click);
    virtual void OnMenuColor(krMenuColorData& colour);

    float GetProgress() const { return progress_; }
    float GetExitValue() const { return exitValue_; }
    krMenu* GetMenu() const { return menu_.get(); }
    const std::vector<int32_t>& GetRootIds() const { return rootIds_; }

private:
    // One step of each kind; only one index of each does work.
    void RunGlobalStep(int32_t index);
    void RunMissionStep(int32_t index);
    void SendProgressReport() const;
    void SendCompletionReport() const;
    // The level start, the host's completion report; once.
    void Finish();

    bool input_;
    std::unique_ptr<krMenu> menu_;
    float exitValue_ = 0.0f;
    float progress_ = 0.0f;
    int32_t globalStep_ = 0;
    int32_t missionStep_ = 0;
    krGameContext* context_;
    float sendTimer_ = 0.0f;
    std::vector<int32_t> rootIds_;
    float time_ = 0.0f;
    // Seconds since the session's load last moved forward, and how far it had got.
    float stillTime_ = 0.0f;
    double sessionMark_ = 0.0;
    bool finished_ = false;
    // The level's mission could not be read: the run ends, the layer is never shown.
    bool refused_ = false;
};

// The engine class of the player cache: a name and an id, nothing else.
class krPlayerCache : public krMessageReceiver
{
    KR_CLASS(krPlayerCache, krMessageReceiver)
};
