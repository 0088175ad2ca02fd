-- "DemoOptions=1" on the command line shows the options screen over the demo's
-- race instead of running the race to its end: the options load from the
-- start values (the high video preset where none was chosen), a second into
-- the race the screen becomes the program's menu, a screenshot shows it and
-- the program ends.
demoOptionsShown = getvar("DemoOptions") == "1"

-- The value of the options screen's demo slider: asked every frame, told of
-- every move, which prints the value it is set to.
demoSliderValue = 0.6
function DemoSliderValue()
    return demoSliderValue
end
function DemoSlider(name, value)
    demoSliderValue = value
    print(string.format("Demo: slider %s set to %.2f", name, value))
end

function DemoOptionsScreen()
    -- Volumes and keys start from the demo's start values where the start-up
    -- script has them, so that the listeners do not silence the sound.
    if DemoOptionDefaults then
        DemoOptionDefaults()
    end
    if getvar("VideoPreset") == "" then
        dofile("Misc\\VideoPreset2.cfg")
        var("VideoPreset", "2")
    end
    loadoptions()
    print("Demo: loadoptions() found FXVolume " .. getvar("FXVolume") .. ", MusicVolume " .. getvar("MusicVolume") ..
              " and video preset " .. getvar("VideoPreset"))
    -- Once the race runs (the load screen gone), over the cars.
    DemoAtRaceTime(1, function()
        createmenu("Options")
        menuenabled(1)
        print("Demo: createmenu('Options') shows the options screen")
        DemoShowMenuThenExit()
    end)
    DemoMakeGame(createspgame, "Demo")
end
