// Learning what the machine's accelerated renderer is without loading its GL into the game: the child
// process that asks, the answer remembered between starts, and the renderer that heeds it.
#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "engine/platform/sdl_subsystem.h"
#include "engine/render/sdl_gl_probe.h"
#include "engine/render/sdl_renderer.h"

namespace eng {
namespace {

namespace fs = std::filesystem;

// The files this process maps now: a library loaded stays among them.
std::set<std::string> mappedFiles() {
    std::set<std::string> files;
    std::ifstream maps("/proc/self/maps");
    std::string line;
    while (std::getline(maps, line)) {
        const size_t slash = line.find('/');
        if (slash != std::string::npos) files.insert(line.substr(slash));
    }
    return files;
}

std::set<std::string> newSince(const std::set<std::string>& before) {
    std::set<std::string> added;
    for (const std::string& f : mappedFiles())
        if (!before.count(f)) added.insert(f);
    return added;
}

std::string joined(const std::set<std::string>& s) {
    std::ostringstream os;
    for (const std::string& f : s) os << f << '\n';
    return os.str();
}

TEST(GlAnswer, SoftwareDrawsWhenThereIsNoAcceleratedRendererOrItsGlIsTheProcessor) {
    struct Case {
        GlAnswer answer;
        bool software;
    };
    for (const Case& c : {Case{{"", ""}, true}, Case{{"opengl", "llvmpipe (LLVM 15.0.6, 256 bits)"}, true},
                          Case{{"opengles2", "Google SwiftShader"}, true},
                          Case{{"opengl", "NVIDIA GeForce RTX 3060/PCIe/SSE2"}, false},
                          Case{{"opengl", ""}, false}, Case{{"metal", ""}, false}}) {
        SCOPED_TRACE(c.answer.driver + " / " + c.answer.gl);
        EXPECT_EQ(drawsInSoftware(c.answer), c.software);
    }
}

TEST(GlAnswer, TextReadsBackOnlyWholeAndForItsOwnKey) {
    const std::string key = "host=a;DISPLAY=:0;";
    const GlAnswer a{"opengl", "llvmpipe (LLVM 15.0.6, 256 bits)"};
    const std::string line = formatGlAnswer(key, a);
    EXPECT_EQ(parseGlAnswer(line, key), a);
    EXPECT_EQ(parseGlAnswer(formatGlAnswer(key, GlAnswer{}), key), GlAnswer{});
    // A tab or a line end inside a field cannot shift the others.
    const GlAnswer odd{"open\tgl", "one\ntwo\rthree"};
    EXPECT_EQ(parseGlAnswer(formatGlAnswer("k\tx", odd), "k\tx"), (GlAnswer{"open gl", "one two three"}));
    for (const std::string& bad : {std::string(), line.substr(0, line.size() - 1), line + "more\n",
                                   key + "\topengl\n", key + "\topengl\tllvmpipe\textra\n",
                                   formatGlAnswer("host=b;DISPLAY=:0;", a), formatGlAnswer("", a)}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(parseGlAnswer(bad, key));
    }
}

TEST(GlAnswer, RememberedForTheSameKeyAndForgottenWhenTheFileIsDamaged) {
    const fs::path dir = fs::temp_directory_path() / ("vx_gl_answer_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    const std::string file = (dir / "build-1" / "gl.answer").string();
    const GlAnswer a{"opengl", "Mesa Intel(R) UHD Graphics 620 (KBL GT2)"};
    EXPECT_FALSE(rememberedGl(file, "k"));
    rememberGl(file, "k", a);
    EXPECT_EQ(rememberedGl(file, "k"), a);
    EXPECT_FALSE(rememberedGl(file, "another display"));
    rememberGl(file, "k", GlAnswer{});
    EXPECT_EQ(rememberedGl(file, "k"), GlAnswer{});
    fs::resize_file(file, fs::file_size(file) - 2);
    EXPECT_FALSE(rememberedGl(file, "k"));
    // No file named: nothing kept, nothing read.
    rememberGl("", "k", a);
    EXPECT_FALSE(rememberedGl("", "k"));
    fs::remove_all(dir);
}

TEST(GlAnswer, KeyFollowsTheVariablesThatChooseTheDriver) {
    const char* old = std::getenv("GALLIUM_DRIVER");
    const std::string saved = old ? old : "";
    ::unsetenv("GALLIUM_DRIVER");
    const std::string plain = glAnswerKey();
    ::setenv("GALLIUM_DRIVER", "softpipe", 1);
    const std::string chosen = glAnswerKey();
    if (old)
        ::setenv("GALLIUM_DRIVER", saved.c_str(), 1);
    else
        ::unsetenv("GALLIUM_DRIVER");
    EXPECT_NE(plain, chosen);
    EXPECT_NE(chosen.find("GALLIUM_DRIVER=softpipe;"), std::string::npos) << chosen;
    EXPECT_EQ(glAnswerKey(), plain);
}

TEST(GlProbe, ChildAnswersAndNothingItLoadsIsMappedHere) {
    ASSERT_EQ(SDL_WasInit(SDL_INIT_VIDEO), 0u) << "a test left SDL's video running";
    const auto before = mappedFiles();
    const auto answer = probeGlApart(30000);
    // The suite's offscreen video always opens a window; whether it has an accelerated renderer is the
    // machine's affair.
    ASSERT_TRUE(answer);
    EXPECT_EQ(newSince(before), std::set<std::string>{}) << joined(newSince(before));
    EXPECT_EQ(SDL_WasInit(SDL_INIT_VIDEO), 0u);
}

TEST(GlProbe, RefusedOnceThisProcessHasItsOwnVideo) {
    SdlSubsystem video(SDL_INIT_VIDEO);
    ASSERT_TRUE(video.ok()) << SDL_GetError();
    EXPECT_FALSE(probeGlApart(30000));
}

// A renderer told that the GL draws on the processor makes no accelerated renderer at all, and its
// window's pixels reach the display without a GL texture: no GL library is loaded for either.
TEST(GlProbe, RendererToldOfAProcessorGlLoadsNoGl) {
    const auto before = mappedFiles();
    {
        SdlSubsystem video(SDL_INIT_VIDEO);
        ASSERT_TRUE(video.ok()) << SDL_GetError();
        SDL_Window* w = SDL_CreateWindow("", 0, 0, 90, 160, SDL_WINDOW_HIDDEN);
        ASSERT_TRUE(w) << SDL_GetError();
        SpriteRegistry sprites;
        SdlRendererOptions o;
        o.knownGl = GlAnswer{"opengl", "llvmpipe (LLVM 15.0.6, 256 bits)"};
        std::string logged, error;
        auto r = SdlRenderer::create(
            w, sprites, o, [&](LogLevel, std::string_view m) { logged += std::string(m) + '\n'; }, &error);
        ASSERT_TRUE(r) << error;
        EXPECT_EQ(r->driverName(), "software");
        EXPECT_NE(logged.find("llvmpipe"), std::string::npos) << logged;
        r->drawFrame(DrawList{}, DrawList{}, rgb(0x204060));
        r.reset();
        SDL_DestroyWindow(w);
    }
    for (const std::string& f : newSince(before)) {
        for (const char* gl : {"libGL", "libEGL", "libGLX", "dri", "LLVM"})
            EXPECT_EQ(f.find(gl), std::string::npos) << f;
    }
}

}  // namespace
}  // namespace eng
