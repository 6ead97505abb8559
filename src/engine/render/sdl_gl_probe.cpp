#include "engine/render/sdl_gl_probe.h"

#include <SDL.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string_view>
#include <vector>

#include "engine/render/sdl_renderer.h"
#include "engine/store/cache_file.h"

#if defined(__unix__) && !defined(__ANDROID__) && !defined(__EMSCRIPTEN__)
#define VX_GL_PROBE_APART 1
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/utsname.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>
#endif

namespace eng {

namespace {

constexpr std::string_view kMark = "VXG1";
constexpr uint32_t kMaxAnswer = 4096;

// Tabs and line ends separate the fields; whatever a variable holds, they never occur inside one.
std::string oneField(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (c == '\t' || c == '\n' || c == '\r') c = ' ';
    return out;
}

}  // namespace

std::string glRendererName(SDL_Renderer* r) {
#ifdef __EMSCRIPTEN__
    (void)r;  // the browser's GL is the browser's: it names no device
    return {};
#else
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(r, &info) != 0 || !info.name ||
        std::string_view(info.name).rfind("opengl", 0) != 0)
        return {};
    using GetString = const unsigned char* (*)(unsigned);
    auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    constexpr unsigned kGlRenderer = 0x1F01;
    const unsigned char* name = getString ? getString(kGlRenderer) : nullptr;
    return name ? std::string(reinterpret_cast<const char*>(name)) : std::string();
#endif
}

bool drawsInSoftware(const GlAnswer& a) { return a.driver.empty() || isProcessorGl(a.gl); }

std::string glAnswerKey() {
    std::string key;
#ifdef VX_GL_PROBE_APART
    // A cache folder in a home shared between machines must not hand one machine's answer to another.
    struct utsname u {};
    if (uname(&u) == 0) key += std::string("host=") + u.nodename + ';';
#endif
    for (const char* var : {"SDL_VIDEODRIVER", "SDL_VIDEO_X11_FORCE_EGL", "DISPLAY", "WAYLAND_DISPLAY",
                            "LIBGL_ALWAYS_SOFTWARE", "LIBGL_ALWAYS_INDIRECT", "GALLIUM_DRIVER",
                            "MESA_LOADER_DRIVER_OVERRIDE", "__GLX_VENDOR_LIBRARY_NAME", "DRI_PRIME"}) {
        if (const char* v = std::getenv(var)) key += std::string(var) + '=' + v + ';';
    }
    return oneField(key);
}

std::string formatGlAnswer(const std::string& key, const GlAnswer& a) {
    return oneField(key) + '\t' + oneField(a.driver) + '\t' + oneField(a.gl) + '\n';
}

std::optional<GlAnswer> parseGlAnswer(const std::string& text, const std::string& key) {
    // Exactly three fields and the line's end: anything cut short or added to is no answer.
    if (text.empty() || text.back() != '\n') return std::nullopt;
    const std::string_view line(text.data(), text.size() - 1);
    const size_t a = line.find('\t');
    const size_t b = a == std::string_view::npos ? a : line.find('\t', a + 1);
    if (b == std::string_view::npos || line.find('\t', b + 1) != std::string_view::npos ||
        line.find('\n') != std::string_view::npos)
        return std::nullopt;
    if (line.substr(0, a) != oneField(key)) return std::nullopt;
    return GlAnswer{std::string(line.substr(a + 1, b - a - 1)), std::string(line.substr(b + 1))};
}

std::optional<GlAnswer> rememberedGl(const std::string& file, const std::string& key) {
    if (file.empty()) return std::nullopt;
    uint32_t size = 0;
    std::string text;
    const bool read =
        readCacheFile(file, kMark, {reinterpret_cast<uint8_t*>(&size), sizeof size},
                      [&](std::span<const uint8_t>) -> std::optional<std::span<uint8_t>> {
                          if (size > kMaxAnswer) return std::nullopt;
                          text.resize(size);
                          return std::span<uint8_t>(reinterpret_cast<uint8_t*>(text.data()), text.size());
                      });
    if (!read) return std::nullopt;
    return parseGlAnswer(text, key);
}

void rememberGl(const std::string& file, const std::string& key, const GlAnswer& a) {
    if (file.empty()) return;
    const std::string text = formatGlAnswer(key, a);
    if (text.size() > kMaxAnswer) return;
    const auto size = static_cast<uint32_t>(text.size());
    writeCacheFile(file, kMark,
                   {{reinterpret_cast<const uint8_t*>(&size), sizeof size},
                    {reinterpret_cast<const uint8_t*>(text.data()), text.size()}});
}

#ifdef VX_GL_PROBE_APART

namespace {

// The child's whole life: what an accelerated renderer of a hidden window turns out to be, on `fd`.
[[noreturn]] void answerInChild(int fd) {
    std::string line;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) {
        GlAnswer a;
        if (SDL_Window* w = SDL_CreateWindow("", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, 16, 16,
                                             SDL_WINDOW_HIDDEN)) {
            if (SDL_Renderer* r = SDL_CreateRenderer(w, -1, SDL_RENDERER_ACCELERATED)) {
                SDL_RendererInfo info;
                if (SDL_GetRendererInfo(r, &info) == 0 && info.name) a.driver = info.name;
                a.gl = glRendererName(r);
            }
            line = formatGlAnswer("", a);
        }
    }
    // No window at all is no answer: the game's own attempt then tells what is wrong.
    for (size_t done = 0; done < line.size();) {
        const ssize_t n = write(fd, line.data() + done, line.size() - done);
        if (n <= 0) break;
        done += static_cast<size_t>(n);
    }
    // Nothing of the parent's (its buffers, its exit handlers, SDL's display) is the child's to close.
    _exit(0);
}

// What the child wrote until it closed its end, or nothing past the deadline.
std::optional<std::string> readUntilClosed(int fd, int timeoutMs) {
    std::string got;
    timespec start{};
    clock_gettime(CLOCK_MONOTONIC, &start);
    for (;;) {
        timespec now{};
        clock_gettime(CLOCK_MONOTONIC, &now);
        const long spent = (now.tv_sec - start.tv_sec) * 1000 + (now.tv_nsec - start.tv_nsec) / 1000000;
        if (spent >= timeoutMs) return std::nullopt;
        pollfd p{fd, POLLIN, 0};
        const int ready = poll(&p, 1, static_cast<int>(timeoutMs - spent));
        if (ready < 0 && errno == EINTR) continue;
        if (ready <= 0) return std::nullopt;
        char buf[512];
        const ssize_t n = read(fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return std::nullopt;
        if (n == 0) return got;
        got.append(buf, static_cast<size_t>(n));
        if (got.size() > kMaxAnswer) return std::nullopt;
    }
}

}  // namespace

std::optional<GlAnswer> probeGlApart(int timeoutMs) {
    // A forked SDL that had its display open would share the parent's connection to it.
    if (SDL_WasInit(SDL_INIT_VIDEO) != 0) return std::nullopt;
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) return std::nullopt;
    const pid_t pid = fork();
    if (pid < 0) {
        close(fds[0]);
        close(fds[1]);
        return std::nullopt;
    }
    if (pid == 0) {
        close(fds[0]);
        answerInChild(fds[1]);
    }
    close(fds[1]);
    const std::optional<std::string> text = readUntilClosed(fds[0], timeoutMs);
    close(fds[0]);
    if (!text) kill(pid, SIGKILL);
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    if (!text || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::nullopt;
    return parseGlAnswer(*text, "");
}

#else

std::optional<GlAnswer> probeGlApart(int timeoutMs) {
    (void)timeoutMs;
    return std::nullopt;
}

#endif

}  // namespace eng
