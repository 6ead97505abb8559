#pragma once
// Which GL a window of this machine would draw with, learnt without loading that GL into the game. A GL
// that rasterises on the processor loses to SDL's software renderer (see isProcessorGl), but telling it
// takes a GL context, and Mesa's libraries never leave a process once loaded (LLVM alone keeps some
// 55 MB resident). So a child process makes the context and answers, and the answer is remembered in a
// small file, for the machine's display as the environment names it, so later starts ask nobody.
#include <optional>
#include <string>

struct SDL_Renderer;

namespace eng {

// The GL_RENDERER of the GL that `r` draws with, if it is a GL renderer (its context is current once it
// is made); empty otherwise.
std::string glRendererName(SDL_Renderer* r);

struct GlAnswer {
    std::string driver;  // the SDL renderer an accelerated request gets ("opengl"); empty: none at all
    std::string gl;      // that renderer's GL_RENDERER, when it is a GL
    bool operator==(const GlAnswer&) const = default;
};

// Whether the game should draw with SDL's software renderer, given the answer.
bool drawsInSoftware(const GlAnswer& a);

// What the answer depends on beside the machine: the video driver and display asked for, and the
// variables that steer Mesa's and glvnd's choice of driver.
std::string glAnswerKey();

// The answer as one line of text and back (tabs and line ends never occur in either field).
std::string formatGlAnswer(const std::string& key, const GlAnswer& a);
std::optional<GlAnswer> parseGlAnswer(const std::string& text, const std::string& key);

// The answer remembered in `file` for `key`; nothing for a missing, damaged or other display's file.
std::optional<GlAnswer> rememberedGl(const std::string& file, const std::string& key);
void rememberGl(const std::string& file, const std::string& key, const GlAnswer& a);

// Asks a child process, which opens a hidden window and an accelerated renderer and reports what it got.
// Nothing where that cannot be done (other than on a desktop Unix, or once SDL's video has started in
// this process) or the child fails or takes longer than `timeoutMs`.
std::optional<GlAnswer> probeGlApart(int timeoutMs);

}  // namespace eng
