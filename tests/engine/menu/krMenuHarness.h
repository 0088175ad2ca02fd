#pragma once
// Menus run as the program runs them, for tests: menu files written into
// memory, the engine with a test video device, the input device over the
// scripted input system (cursor in virtual pixels) and an audio device that
// hears the sounds played by name. Each Frame places the cursor, presses the
// keys and buttons asked for at the engine time given, and runs the menu's
// input, update and drawing. MenuRecorder is a menu function the test files
// name ("krTestRecorder") that notes every message items send it.
#include "engine/core/base/krMessageNameRegistry.h"
#include "engine/menu/krMenu.h"
#include "engine/menu/krMenuFunc.h"
#include "engine/runtime/krEngine.h"
#include "tests/support/krConsoleTestSink.h"
#include "tests/support/krRecordingAudio.h"
#include "tests/support/krScriptedInput.h"
#include "tests/support/krTestFileSystem.h"
#include "tests/support/krVideoTestRig.h"

#include <initializer_list>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

// The engine's key number of the second mouse button (kMouse0 the first).
constexpr int32_t kMouse1 = 257;

// The sounds asked for by name, with their volumes.
class MenuHarnessAudio : public krRecordingAudio
{
public:
    using krRecordingAudio::PlayTempSound;
    void PlayTempSound(const krString& file, float volume, krSoundEvent*) override
    {
        played.emplace_back(std::u16string(file.View()), volume);
    }
    std::vector<std::pair<std::u16string, float>> played;
};

// One message a function heard: which, from which item (its internal name),
// and the link's "Name" attribute.
struct MenuHeard
{
    std::u16string message;
    std::u16string item;
    std::u16string name;

    friend bool operator==(const MenuHeard&, const MenuHeard&) = default;
};

class MenuRecorder : public krMessageReceiver
{
    KR_CLASS(MenuRecorder, krMessageReceiver)
public:
    static void DeclareMessages(krMessageDeclarer<MenuRecorder>& messages)
    {
        messages.Handle<krMenuClicked, &MenuRecorder::OnClicked>();
        messages.Handle<krMenuActivate, &MenuRecorder::OnActivate>();
        messages.Handle<krMenuDeactivate, &MenuRecorder::OnDeactivate>();
        messages.Handle<krMenuEnabled, &MenuRecorder::OnEnabled>();
        messages.Handle<krMenuItemInit, &MenuRecorder::OnInit>();
        messages.Handle<krMenuColor, &MenuRecorder::OnColor>();
    }

    static constexpr char16_t kName[] = u"krTestRecorder";

    MenuRecorder() { RegisterMenuFuncAs(this, krString(kName)); }
    ~MenuRecorder() override { UnregisterMenuFuncByName(krString(kName)); }
    MenuRecorder(const MenuRecorder&) = delete;
    MenuRecorder& operator=(const MenuRecorder&) = delete;

    void OnClicked(const krMenuCallData& record) { Note(u"Clicked", record.item, record.properties); }
    void OnActivate(const krMenuCallData& record) { Note(u"Activate", record.item, record.properties); }
    void OnDeactivate(const krMenuCallData& record) { Note(u"Deactivate", record.item, record.properties); }
    void OnInit(const krMenuItemInitData& record) { Note(u"Init", record.item, record.properties); }
    // Answers from enabledByName; a name not in it leaves the record as it was.
    void OnEnabled(krMenuEnabledData& record)
    {
        const std::u16string name(record.properties.Get(u"Name").GetValue().View());
        Note(u"Enabled", record.item, record.properties);
        if (const auto found = enabledByName.find(name); found != enabledByName.end())
            record.enabled = found->second;
    }
    // Halves the colour it is given.
    void OnColor(krMenuColorData& record)
    {
        Note(u"Color", record.item, record.properties);
        for (float& component : record.colour)
            component *= 0.5f;
    }

    // What was heard since the last Take, and forgets it.
    std::vector<MenuHeard> Take() { return std::exchange(heard, {}); }

    std::vector<MenuHeard> heard;
    std::map<std::u16string, bool> enabledByName;

private:
    void Note(const char16_t* message, const krGameMenuItem* item, const krPropertyTable& properties)
    {
        heard.push_back({message, item ? std::u16string(item->GetIntName().View()) : u"",
                         std::u16string(properties.Get(u"Name").GetValue().View())});
    }
};

class MenuHarness
{
public:
    MenuHarness()
    {
        auto audio = std::make_unique<MenuHarnessAudio>();
        sounds = audio.get();
        krEngine::Global().Init(MakeTestVideo(), std::move(audio), &input.device);
        krEngine::Global().SetTime(0.0f);
    }
    ~MenuHarness()
    {
        menu.reset();
        ClearMenuCache();
        krEngine::Global().ReleaseDevices();
        krEngine::Global().SetTime(0.0f);
        krEngine::Global().GetVolumeGroup().SetVolume(1.0f);
    }
    MenuHarness(const MenuHarness&) = delete;
    MenuHarness& operator=(const MenuHarness&) = delete;

    // A menu file below "Menu\".
    void Put(const std::u16string& name, std::string text) { files.Put(u"Menu\\" + name, std::move(text)); }

    // The file read without the cache, its first dialog on the stack, drawn.
    krMenu& Open(const std::u16string& name)
    {
        menu = std::make_unique<krMenu>(krString(name), false, false);
        menu->enabled = true;
        return *menu;
    }

    // One frame at the engine time: the cursor at (x, y) and the keys (mouse
    // buttons 256 and 257 among them) pressed in this frame and let go after.
    void Frame(float time, int32_t x, int32_t y, std::initializer_list<int32_t> keys = {})
    {
        input.system.SetCursor({x, y});
        for (int32_t key : keys)
            input.Press(key);
        input.Update();
        krEngine::Global().SetTime(time);
        menu->ProcessInput();
        menu->Update(kFrameTime, 0);
        const float origin[2] = {0.0f, 0.0f};
        menu->Render(origin);
        for (int32_t key : keys)
            input.Release(key);
    }

    template <class Item = krGameMenuItem> Item& Find(const char16_t* name)
    {
        krGameMenuItem* item = krGameMenuItem::FindByIntName(krString(name));
        if (item == nullptr || !item->IsKindOf(Item::ClassId)) throw std::runtime_error("no such menu item");
        return static_cast<Item&>(*item);
    }

    static constexpr float kFrameTime = 1.0f / 60.0f;

    MemoryFileSystem files;
    ScriptedInput input;
    MenuHarnessAudio* sounds = nullptr;
    ConsoleCapture console;
    std::unique_ptr<krMenu> menu;
};
