/*
 * Checks how the GL backend is chosen and what happens without it. The shared headless context is
 * made once and each later call to Shared returns the same one. ChooseBackend reads a setting,
 * ignoring letter case on the values shown, installs a backend maker on the factory only when GL
 * is chosen, and returns a line that is empty for GL and explains the CPU fallback otherwise. When
 * the context maker yields none, the CPU rasteriser still draws.
 */
#include "GlTestSupport.h"
#include "platform/gfxcpu/CpuFactory.h"

#include "platform/gfxgl/GlContext.h"

using namespace gltest;

TEST(GlContext, HeadlessContextIsMadeOnce)
{
    std::string why;
    // why receives the reason when no context can be made and is printed on failure.
    gfxgl::GlContext* first = gfxgl::GlContext::Shared(why);
    ASSERT_NE(first, nullptr) << why;
    EXPECT_EQ(gfxgl::GlContext::Shared(why), first);
    EXPECT_FALSE(first->Renderer().empty());
}

TEST(GlContext, SettingChoosesTheBackend)
{
    struct Case
    {
        const char* setting;
        bool gl;
    };
    // An empty setting chooses GL like "gl"; "GL", "cpu" and "Cpu" show that letter case is
    // ignored.
    for (const Case& c :
         {Case{"gl", true}, Case{"", true}, Case{"GL", true}, Case{"cpu", false}, Case{"Cpu", false}})
    {
        // A fresh CPU factory for each case, so a maker installed by one case cannot carry into
        // the next.
        gfx::Ref<gfx::Factory> factory = gfx::raster::CreateFactory();
        const gfxgl::BackendChoice choice = gfxgl::ChooseBackend(*factory, c.setting);
        EXPECT_EQ(choice.gl, c.gl) << c.setting;
        EXPECT_EQ(bool(factory->BackendMaker()), c.gl) << c.setting;
        // The CPU's line says that the lit world is not drawn.
        EXPECT_EQ(choice.line.find("the lit world is not drawn") != std::string::npos, !c.gl) << c.setting;
        EXPECT_EQ(choice.line.empty(), c.gl) << c.setting;
    }
}

TEST(GlContext, WithoutAContextTheCpuDrawsAndOneLineSaysSo)
{
    Canvas canvas(Backend::Cpu);
    // The last argument replaces the context maker: it reports "none here" and returns null,
    // forcing the fallback although GL was asked for.
    const gfxgl::BackendChoice choice = gfxgl::ChooseBackend(*canvas.factory, "gl", {},
                                                             [](std::string& why) -> gfxgl::GlContext*
                                                             {
                                                                 why = "none here";
                                                                 return nullptr;
                                                             });
    EXPECT_FALSE(choice.gl);
    // The maker's reason appears in the parentheses of the line.
    EXPECT_EQ(choice.line,
              "Graphics: no OpenGL context (none here); drawing on the CPU rasteriser, which runs "
              "no shader programs: the lit world is not drawn.");
    EXPECT_FALSE(canvas.factory->BackendMaker());
    // The CPU draws the rectangle from 4 to 12; (8, 8) lies inside it.
    canvas.Rect(4, 4, 12, 12, 0xFF00FF00u);
    EXPECT_EQ(canvas.Pixel(8, 8), 0xFF00FF00u);
}
