/*
 * Adds krGameMission's answers on top of Base, each read from the current game context's settings,
 * options, level settings and music, with a fallback when Context() is null. Each answer reads the
 * context afresh on every call, so changes to the context show at once. The pointer answers point
 * into the context itself.
 */
#pragma once
// The mission's answers (krGameMission) as a game context gives them: the
// options and settings, the level started or asked for, the menus. Base gives
// Context() and Layer(), null while there is none; every answer is then that
// of no game.
#include "game/root/context/krContextAnswersBase.h"
#include "game/root/settings/krGameSettings.h"

#include <vector>

template <class Base> class krContextMissionAnswers : public Base
{
public:
    int32_t GetPathRandomizer() const override
    {
        // Without a context, a default-constructed krGameSettings supplies the default randomizer.
        return this->Context() ? this->Context()->gameSettings.pathRandomizer
                               : krGameSettings().pathRandomizer;
    }
    krGameOptions* GetGameOptions() const override
    {
        return this->Context() ? &this->Context()->gameOptions : nullptr;
    }
    void SetMenuEnabled(bool enabled) override
    {
        if (this->Context()) this->Context()->menusEnabled = enabled;
    }
    // False without a context.
    bool GetMenuEnabled() const override { return this->Context() && this->Context()->menusEnabled; }
    void StartLevel(const krString& missionPath, bool restart, bool rename, bool rebuild) override
    {
        // All four flags are passed on unchanged; without a context the request is dropped.
        if (this->Context()) this->Context()->StartLevel(missionPath, restart, rename, rebuild);
    }
    krString GetMissionPath() const override
    {
        const krGameLayer* layer = this->Layer();
        // The mission name comes from the game layer. It is an empty string without a layer, which
        // also covers the case of no context.
        return layer ? layer->MissionName : krString();
    }
    void RequestMission(const krString& missionPath) override
    {
        krGameContext* context = this->Context();
        // Without a context the request is dropped.
        if (!context) return;
        *context->pendingFlag = 1;
        context->pendingMission = missionPath;
        // Only marks the request as pending, with restart set, and stores the path; unlike
        // StartLevel, no level is started here.
        context->pendingRestart = true;
    }
    const std::vector<krPlayerVar>& GetPlayerVars() const override
    {
        // Falls back to Base's answer rather than to an empty list.
        return this->Context() ? this->Context()->gameSettings.playerVars : Base::GetPlayerVars();
    }
    bool GetDefaultCarLights() const override
    {
        // False without a context.
        return this->Context() && this->Context()->gameSettings.defaultCarLights;
    }
    krLevelSettings* GetLevelSettings() const override
    {
        return this->Context() ? &this->Context()->levelSettings : nullptr;
    }
    krMissionMusic* GetMissionMusic() const override
    {
        return this->Context() ? &this->Context()->music : nullptr;
    }
    krTargetDirectory* GetTargetDirectory() const override
    {
        return this->Context() ? &this->Context()->triggerTargets : nullptr;
    }
    std::unique_ptr<krPoliceManager>* GetPoliceManagerSlot() override
    {
        // Hands out the slot itself, so a caller can create or replace the manager the context
        // owns.
        return this->Context() ? &this->Context()->policeManager : nullptr;
    }
};
