#pragma once
// The light tool window (310): a modeless window over one or more fast-light
// nodes that changes their lights, and the running game's copies of them,
// while the user types. Showing leaves the controls at the last light's
// values; taking gives every light the same values, except that a light whose
// kind differs from the chosen one only changes its kind (and the window shows
// again; every light of a differing kind takes the
// chosen one). While it is in front the game keeps running its frames. However it
// ends, it lets every light go; it deletes itself when its window goes.
#include "editor/world/krToolWindows.h"

#include <cstdint>
#include <vector>

class krEditFastLight;

class krFastLightDialog : public krToolWindow
{
public:
    static constexpr int32_t kResource = 310;
    // Shadow resolutions beyond these are not taken (the renderer's limits).
    static constexpr int32_t kLeastShadowSize = 1;
    static constexpr int32_t kMostShadowSize = 8192;

    // A new window over the lights, shown; each light's window slot is set.
    // Null when the window could not be made.
    static krFastLightDialog* Open(std::vector<krEditFastLight*> lights);

    const std::vector<krEditFastLight*>& GetAttachedLights() const { return lights_; }
    // The light leaves the window; one that leaves it empty with close set ends it.
    void DetachLight(krEditFastLight& light, bool closeIfEmpty);
    // Colour dialogs of light windows open now.
    static int32_t OpenPickers();

protected:
    explicit krFastLightDialog(std::vector<krEditFastLight*> lights);
    ~krFastLightDialog() override;

    bool OnInitDialog() override;
    void DoDataExchange(ui::DataExchange& exchange) override;
    void OnOK() override;
    void OnCancel() override;
    void OnDestroy() override;

private:
    // True when a light's kind changed: the pass then only shows.
    bool TakeKind();
    void ReleaseAll();
    void PickColor(bool diffuse);

    std::vector<krEditFastLight*> lights_;
};
