#pragma once
// The root node of every mission: the level file, the loading screen, the
// texture folder and the load options it publishes to the level load when
// fired, into its game's level settings, and the mission's name, teams and rush
// values, which it only keeps. In the mission pre-read (load flag 0) it reads
// its own fields alone and takes the reader's game; fired without a game, it
// publishes and fires nothing.
#include "game/missions/krTrigger.h"

#include <array>
#include <cstdint>
#include <vector>

// A multiplayer side and the cars allowed for it.
struct krMissionTeam
{
    int32_t team = 0; // 0 red, 1 blue, 2 green, 3 gold
    int32_t name = 0;
    // Car definition names, without "Vehicles\" and ".KRC".
    std::vector<krString> cars;
};

// A rush slot's forced car; the colour is zero-based.
struct krForcedCar
{
    krString car;
    int32_t color = 0;
};

class krStartTrigger : public krTrigger
{
    KR_CLASS(krStartTrigger, krTrigger)
public:
    static void DeclareMessages(krMessageDeclarer<krStartTrigger>& messages);

    void Write(krSerializeSave& writer) override;
    void Read(krSerializeLoad& reader) override;
    virtual void OnTrigger(const int32_t& payload);

    krString map{u"Maps\\World.KRW"};
    krString loadScreen{u"Menu\\Loading.krMenu"};
    krString textureDir{u"Textures"};
    uint8_t loadScreenInput = 0;
    uint8_t pauseOnStart = 0;
    uint8_t allowStart = 0;
    int32_t name = 0;
    int32_t description = 0;
    krString internalName;
    krString imageName;
    uint8_t multiplay = 0;
    std::vector<krMissionTeam> teams;
    int32_t respect = 0;
    int32_t money = 0;
    int32_t contacts = 0;
    std::array<krForcedCar, 4> forcedCars;
    int32_t aiMode = 2; // "Equal Class"
    uint8_t playOnce = 1;
    uint8_t fastLoad = 0;

private:
    template <class Fields> void ListFields(Fields& fields);

    void OnTriggerMessage(const int32_t& payload);
};
