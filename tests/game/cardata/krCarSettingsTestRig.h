#pragma once
// Car files in memory in front of every mount, the console recorded and the
// configuration variables back as they were: a settings record is read from
// the files the test writes.
#include "engine/core/config/krVariables.h"
#include "game/base/krRunningGame.h"
#include "game/cardata/krCarSettings.h"
#include "tests/support/krConsoleTestSink.h"
#include "tests/support/krTestFileSystem.h"
#include "tools/car/CarWriter.h"

#include <memory>
#include <string>

class CarFilesRig
{
public:
    ~CarFilesRig() { krVariables = savedVariables_; }

    void Put(const std::u16string& name, std::string bytes) { files.Put(name, std::move(bytes)); }
    void PutCar(const carfile::Car& car)
    {
        for (auto& [name, bytes] : carfile::WriteCar(car))
            files.Put(name, bytes);
    }
    // A car "Test" whose "PC.XML" holds these elements.
    void PutSettings(const carfile::SettingsFile& file, const std::u16string& name = u"PC.XML")
    {
        files.Put(u"Vehicles\\Test\\" + name, file.Text());
    }
    std::unique_ptr<krCarSettings> Load(const char16_t* car = u"Test", const char16_t* file = u"PC.XML")
    {
        auto settings = std::make_unique<krCarSettings>(*mission, krString(car));
        settings->Load(krString(file));
        return settings;
    }
    void Set(const char16_t* name, const char16_t* value)
    {
        krVariables.Set(krString(name), krString(value));
    }

    MemoryFileSystem files;
    ConsoleCapture console;
    // The game the settings are read for.
    const krRunningGame* mission = &NoRunningGame();

private:
    krPropertyTable savedVariables_ = krVariables;
};
