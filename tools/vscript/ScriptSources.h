#pragma once
// Visual-script sources of the compiler's tests and fuzz seeds: the relay, the
// timer, arithmetic with vectors and matrices, particles, a camera, and three files
// nested as sub-scripts ("Outer.XML" reads "Middle.XML", which reads
// "Inner.XML"), files that fan out and chains of relays. Each exports "Entry" or data pins out
// to read.
#include <cstdint>
#include <string>
#include <vector>

// "Entry" calls a relay whose PinOut is the script's "Finished".
inline constexpr char kRelaySource[] = R"(<Script>
  <krScriptDummy ID="D"/>
  <ExportCallPinIn Name="Entry" Pin="Call"/>
  <ExportCallPinOut Name="Finished" Pin="PinOut"/>
</Script>)";

// "Entry" starts a timer of half a second (30 ticks) that fires "Finished"
// through a one-shot; "TimePercentage" is the timer's share.
inline constexpr char kTimerSource[] = R"(<Script>
  <krScriptNumber ID="Delay"><Data Time="0.5"/></krScriptNumber>
  <krScriptTimer ID="Wait">
    <Time/><Connection ID="Delay" Pin="GetNumber"/>
    <PinOut/><Connection ID="Done" Pin="Call"/>
  </krScriptTimer>
  <ExportCallPinIn Name="Entry" Pin="Start"/>
  <ExportDataPinOut Name="TimePercentage" Pin="GetPercentage"/>
  <krScriptOnce ID="Done"/>
  <ExportCallPinOut Name="Finished" Pin="PinOut"/>
</Script>)";

// "Result" is -7 / 2, "Turn" 180 degrees in radians, "Moved" (1, 2, 3) moved by (4, 5, 6).
inline constexpr char kNumbersSource[] = R"(<S>
        <krScriptNumber ID="A"><Data Value="-7"/></krScriptNumber>
        <krScriptNumber ID="B"><Data Value="2"/></krScriptNumber>
        <krScriptNumberDiv ID="Div">
          <Data0/><Connection ID="A" Pin="GetNumber"/>
          <Data1/><Connection ID="B" Pin="GetNumber"/>
        </krScriptNumberDiv>
        <ExportDataPinOut Name="Result" Pin="GetNumber"/>
        <krScriptReal ID="Turn"><Data Angle="180"/></krScriptReal>
        <ExportDataPinOut Name="Turn" Pin="GetReal"/>
        <krScriptVector ID="Where"><Data x="1" y="2" z="3"/></krScriptVector>
        <krScriptVector ID="Offset"><Data X="4" y="5" z="6"/></krScriptVector>
        <krScriptMatrix34Combine ID="Pose"><Pos/><Connection ID="Offset" Pin="GetVector"/></krScriptMatrix34Combine>
        <krScriptVectorTransform34 ID="Moved">
          <Vector/><Connection ID="Where" Pin="GetVector"/>
          <Matrix/><Connection ID="Pose" Pin="GetMatrix"/>
        </krScriptVectorTransform34>
        <ExportDataPinOut Name="Moved" Pin="GetVector"/>
      </S>)";

// "Spawn" makes a particle of one second whose two events each fire "Event".
inline constexpr char kParticlesSource[] = R"(<S>
        <krScriptParticle ID="P"><TTL Time="1"/>
          <Events/><Connection ID="Count" Pin="Call"/><Connection ID="Count" Pin="Call"/>
        </krScriptParticle>
        <ExportCallPinIn Name="Spawn" Pin="Call"/>
        <krScriptDummy ID="Count"/>
        <ExportCallPinOut Name="Event" Pin="PinOut"/>
      </S>)";

// "Activate" hands every player camera to a camera node at (0, 10, -20),
// looking along +z (the look-at of (0, 0, 5) is the identity), with a field of
// view of 60 degrees.
inline constexpr char kCameraSource[] = R"(<S>
        <krScriptVector ID="Eye"><Data x="0" y="10" z="-20"/></krScriptVector>
        <krScriptVector ID="Ahead"><Data z="5"/></krScriptVector>
        <krScriptMatrix33LookAt ID="Aim"><Dir/><Connection ID="Ahead" Pin="GetVector"/></krScriptMatrix33LookAt>
        <krScriptMatrix34Combine ID="Pose">
          <Rot/><Connection ID="Aim" Pin="GetMatrix"/>
          <Pos/><Connection ID="Eye" Pin="GetVector"/>
        </krScriptMatrix34Combine>
        <krScriptReal ID="Fov"><Data Angle="60"/></krScriptReal>
        <krScriptCamera ID="Camera">
          <Matrix/><Connection ID="Pose" Pin="GetMatrix"/>
          <FOV/><Connection ID="Fov" Pin="GetReal"/>
        </krScriptCamera>
        <ExportCallPinIn Name="Activate" Pin="Activate"/>
      </S>)";

struct ScriptSource
{
    const char16_t* name;
    const char* text;
};

// "Value" is 41, set from the outer file on a number two sub-scripts deep;
// "Entry" reaches a relay inside, whose PinOut is "Finished".
inline constexpr ScriptSource kNestedSources[] = {
    {u"Inner.XML", R"(<S>
        <krScriptNumber ID="X"><Data Value="1" Export="Amount"/></krScriptNumber>
        <ExportDataPinOut Name="Value" Pin="GetNumber"/>
        <krScriptDummy ID="Relay"/>
        <ExportCallPinIn Name="Go" Pin="Call"/>
        <ExportCallPinOut Name="Gone" Pin="PinOut"/>
      </S>)"},
    {u"Middle.XML", R"(<S>
        <SubScript ID="B" FileName="Inner.XML"/>
        <Amount Value="41"/>
        <ExportDataPinOut Name="Value" Pin="Value"/>
        <ExportCallPinIn Name="Go" Pin="Go"/>
        <ExportCallPinOut Name="Gone" Pin="Gone"/>
      </S>)"},
    {u"Outer.XML", R"(<S>
        <krScriptDummy ID="Start"><PinOut/><Connection ID="A" Pin="Go"/></krScriptDummy>
        <ExportCallPinIn Name="Entry" Pin="Call"/>
        <SubScript ID="A" FileName="Middle.XML"/>
        <ExportDataPinOut Name="Value" Pin="Value"/>
        <ExportCallPinOut Name="Finished" Pin="Gone"/>
      </S>)"},
};

// Sources that fan out, one for each name: each holds a relay and reads the
// file of the next name 8 times; the last reads none. Read in full, the first
// would read the last 8^(names - 1) times.
inline std::vector<std::string> FanOutSources(const std::vector<std::string>& names)
{
    std::vector<std::string> sources;
    for (size_t i = 0; i < names.size(); ++i)
    {
        std::string text = "<S><krScriptDummy ID=\"D\"/>";
        for (int k = 0; k < 8 && i + 1 < names.size(); ++k)
            text += "<SubScript ID=\"S" + std::to_string(k) + "\" FileName=\"" + names[i + 1] + "\"/>";
        sources.push_back(text + "</S>");
    }
    return sources;
}

// A chain of relays "N0", "N1", ..., each calling the next by name; the last
// calls none.
inline std::string RelayChainSource(int32_t relays)
{
    std::string source = "<S>";
    for (int32_t i = 0; i < relays; ++i)
    {
        source += "<krScriptDummy ID='N" + std::to_string(i) + "'>";
        if (i + 1 < relays) source += "<PinOut/><Connection ID='N" + std::to_string(i + 1) + "' Pin='Call'/>";
        source += "</krScriptDummy>";
    }
    return source + "</S>";
}
