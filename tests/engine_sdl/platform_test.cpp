// The event pump of the headless platform: injected and raw SDL events in, InputEvents out.
#include "engine/platform/platform.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace eng {
namespace {

using T = InputEvent::Type;

// Opens a fresh headless platform for each test. The 720 x 1280 canvas fits the 450 x 900 window
// at 450 / 720 = 0.625, so it is 800 pixels tall with a bar of 50 above and below. The tests'
// expected positions follow from these numbers.
class PlatformTest : public ::testing::Test {
protected:
    void SetUp() override {
        PlatformOptions o;
        o.headless = true;
        o.windowWidth = 450;  // canvas scale 0.625: whole window pixels are 1.6 canvas units apart
        o.windowHeight = 900;
        std::string error;
        platform = createSdlPlatform(
            o, [](LogLevel, std::string_view) {}, &error);
        ASSERT_TRUE(platform) << error;
        // Left in the queue, those events would turn up in a test's first poll and upset its exact
        // counts.
        poll();  // whatever the window said on opening
    }

    // Starts from an empty vector each time, so the result holds just what this poll delivered.
    std::vector<InputEvent> poll() {
        std::vector<InputEvent> out;
        platform->pollEvents(out);
        return out;
    }

    // SDL_PushEvent returns 1 when the event was queued, 0 when a filter dropped it and a negative
    // value on error. SDL copies the event, so the caller may change and push the same one again.
    static void pushRaw(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); }

    // SDL gives finger positions as shares of the window from 0 to 1, not as pixels; the default
    // is the middle of the window.
    static SDL_Event finger(Uint32 type, SDL_TouchID touch, SDL_FingerID id, float x = 0.5f, float y = 0.5f) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.touchId = touch;
        e.tfinger.fingerId = id;
        e.tfinger.x = x;
        e.tfinger.y = y;
        return e;
    }

    // Keeps only the types, so that a whole sequence can be compared at once, its length and order
    // included.
    static std::vector<T> types(const std::vector<InputEvent>& evs) {
        std::vector<T> t;
        for (const InputEvent& e : evs) t.push_back(e.type);
        return t;
    }

    std::unique_ptr<Platform> platform;
};

TEST_F(PlatformTest, PushedPointersComeBackAtTheSameCanvasPosition) {
    const std::vector<std::pair<float, float>> points = {
        {0, 0}, {359.3f, 640.7f}, {719.5f, 1279.5f}, {123.4f, 987.6f}, {0.3f, 1.1f}};
    for (int pointer : {0, 1}) {
        for (auto [x, y] : points) {
            for (T t : {T::PointerDown, T::PointerMove, T::PointerUp}) {
                InputEvent e;
                e.type = t;
                e.pointer = pointer;
                e.x = x;
                e.y = y;
                platform->pushEvent(e);
            }
            const auto got = poll();
            ASSERT_EQ(types(got), (std::vector<T>{T::PointerDown, T::PointerMove, T::PointerUp}))
                << "pointer " << pointer;
            // A position rounded to whole window pixels can be off by up to 0.8 canvas units. The
            // tolerance of 0.5 is tighter than that, so a lost fraction can be noticed.
            for (const InputEvent& e : got) {
                EXPECT_EQ(e.pointer, pointer);
                EXPECT_NEAR(e.x, x, 0.5f) << "pointer " << pointer;
                EXPECT_NEAR(e.y, y, 0.5f) << "pointer " << pointer;
            }
        }
    }
}

TEST_F(PlatformTest, MouseWindowCoordinatesGoThroughTheLetterbox) {
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.which = 0;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = SDL_PRESSED;
    // 225 / 0.625 = 360, the middle of the canvas, and (50 - 50) / 0.625 = 0, its top edge.
    e.button.x = 225;
    e.button.y = 50;  // the top edge of the canvas, below the bar
    pushRaw(e);
    const auto got = poll();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].type, T::PointerDown);
    EXPECT_FLOAT_EQ(got[0].x, 360);
    EXPECT_FLOAT_EQ(got[0].y, 0);
}

// SDL can turn touches into mouse events and mouse events into touches, and marks both with
// special ids. If these were let through, one press would arrive as two pointers.
TEST_F(PlatformTest, EventsSdlSynthesisesFromTheOtherSourceAreDropped) {
    SDL_Event down{};
    down.type = SDL_MOUSEBUTTONDOWN;
    down.button.which = SDL_TOUCH_MOUSEID;
    down.button.button = SDL_BUTTON_LEFT;
    down.button.x = 100;
    down.button.y = 100;
    pushRaw(down);
    SDL_Event motion{};
    motion.type = SDL_MOUSEMOTION;
    motion.motion.which = SDL_TOUCH_MOUSEID;
    pushRaw(motion);
    pushRaw(finger(SDL_FINGERDOWN, SDL_MOUSE_TOUCHID, 0));
    pushRaw(finger(SDL_FINGERUP, SDL_MOUSE_TOUCHID, 0));
    SDL_Event right = down;  // the right button is not a pointer
    // The copy still carries the touch id, which alone would get it dropped. With that cleared,
    // the button is what decides.
    right.button.which = 0;
    right.button.button = SDL_BUTTON_RIGHT;
    pushRaw(right);
    EXPECT_TRUE(poll().empty());
}

TEST_F(PlatformTest, FingersGetSmallIdsInTheOrderTheyWentDown) {
    // SDL's own finger ids are arbitrary numbers. Here 1001 becomes 1 and 1002 becomes 2; lifting
    // 1001 frees 1 for 1003, while 1002 keeps 2 for as long as it is down.
    pushRaw(finger(SDL_FINGERDOWN, 7, 1001));
    pushRaw(finger(SDL_FINGERDOWN, 7, 1002));
    pushRaw(finger(SDL_FINGERUP, 7, 1001));
    pushRaw(finger(SDL_FINGERDOWN, 7, 1003));  // takes the id the first finger gave back
    pushRaw(finger(SDL_FINGERMOTION, 7, 1002, 0.25f, 0.75f));
    const auto got = poll();
    ASSERT_EQ(got.size(), 5u);
    EXPECT_EQ(got[0].pointer, 1);
    EXPECT_EQ(got[1].pointer, 2);
    EXPECT_EQ(got[2].type, T::PointerUp);
    EXPECT_EQ(got[2].pointer, 1);
    EXPECT_EQ(got[3].pointer, 1);
    EXPECT_EQ(got[4].type, T::PointerMove);
    EXPECT_EQ(got[4].pointer, 2);
    // x is 0.25 * 450 = 112.5 pixels, or 180 canvas units; y is 0.75 * 900 = 675 pixels, less the
    // bar of 50, or 1000 canvas units.
    EXPECT_NEAR(got[4].x, 180, 0.01f);
    EXPECT_NEAR(got[4].y, (0.75f * 900 - 50) / 0.625f, 0.01f);
}

TEST_F(PlatformTest, InjectedTouchesKeepTheirNumbers) {
    for (int id : {2, 5}) {
        InputEvent e;
        e.type = T::PointerDown;
        e.pointer = id;
        e.x = 100;
        e.y = 200;
        platform->pushEvent(e);
    }
    pushRaw(finger(SDL_FINGERDOWN, 7, 9000));  // a real finger takes the lowest free number
    const auto got = poll();
    ASSERT_EQ(got.size(), 3u);
    // Injected pointers 2 and 5 are not renumbered in order of arrival, and they hold their
    // numbers, so 1 is the lowest left for the real finger.
    EXPECT_EQ(got[0].pointer, 2);
    EXPECT_EQ(got[1].pointer, 5);
    EXPECT_EQ(got[2].pointer, 1);
}

TEST_F(PlatformTest, WithMultiTouchOffOnlyTheFirstFingerCounts) {
    platform->setMultiTouch(false);
    // Finger 1 is down first and is the only one reported. Finger 2 is ignored from its press to
    // its lift, even after finger 1 has gone, so a gesture is never taken over halfway. Finger 3
    // goes down on an empty screen and counts again.
    pushRaw(finger(SDL_FINGERDOWN, 7, 1));
    pushRaw(finger(SDL_FINGERDOWN, 7, 2));
    pushRaw(finger(SDL_FINGERMOTION, 7, 2));
    pushRaw(finger(SDL_FINGERMOTION, 7, 1));
    pushRaw(finger(SDL_FINGERUP, 7, 1));
    pushRaw(finger(SDL_FINGERMOTION, 7, 2));  // still the ignored one
    pushRaw(finger(SDL_FINGERUP, 7, 2));
    pushRaw(finger(SDL_FINGERDOWN, 7, 3));  // the screen is free again
    const auto got = poll();
    ASSERT_EQ(types(got), (std::vector<T>{T::PointerDown, T::PointerMove, T::PointerUp, T::PointerDown}));
    for (const InputEvent& e : got) EXPECT_EQ(e.pointer, 1);
}

TEST_F(PlatformTest, KeysMapToGameKeysWithoutRepeats) {
    struct Case {
        SDL_Keycode sym;
        Key key;
    };
    for (const Case& c :
         {Case{SDLK_ESCAPE, Key::Escape}, Case{SDLK_AC_BACK, Key::Escape}, Case{SDLK_a, Key::A},
          Case{SDLK_z, Key::Z}, Case{SDLK_7, Key::Num7}, Case{SDLK_RETURN, Key::Enter},
          Case{SDLK_SPACE, Key::Space}, Case{SDLK_DOWN, Key::Down}}) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.sym = c.sym;
        pushRaw(e);
        // SDL sets repeat on the key-downs it sends while a key is held. Three events go in, and
        // the repeated one must vanish, leaving one down and one up.
        e.key.repeat = 1;
        pushRaw(e);
        e.type = SDL_KEYUP;
        e.key.repeat = 0;
        pushRaw(e);
        const auto got = poll();
        ASSERT_EQ(types(got), (std::vector<T>{T::KeyDown, T::KeyUp})) << keyName(c.key);
        EXPECT_EQ(got[0].key, c.key);
        EXPECT_EQ(got[1].key, c.key);
    }
    SDL_Event f5{};
    f5.type = SDL_KEYDOWN;
    f5.key.keysym.sym = SDLK_F5;  // not a key the game knows
    pushRaw(f5);
    // A key without a match produces no event at all, rather than one carrying Key::Unknown.
    EXPECT_TRUE(poll().empty());

    InputEvent back;
    back.type = T::KeyDown;
    back.key = Key::Escape;
    platform->pushEvent(back);
    const auto got = poll();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].key, Key::Escape);
}

TEST_F(PlatformTest, GoingAwayPausesOnceAndComingBackResumesOnce) {
    auto window = [](Uint8 what) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = what;
        return e;
    };
    // Three notices that the game is going away give two events: being minimised and then sent to
    // the background must not pause twice. The way back is checked the same way, with a single
    // Resume.
    pushRaw(window(SDL_WINDOWEVENT_FOCUS_LOST));
    pushRaw(window(SDL_WINDOWEVENT_MINIMIZED));
    SDL_Event bg{};
    bg.type = SDL_APP_WILLENTERBACKGROUND;
    pushRaw(bg);
    EXPECT_EQ(types(poll()), (std::vector<T>{T::FocusLost, T::Pause}));
    pushRaw(window(SDL_WINDOWEVENT_RESTORED));
    pushRaw(window(SDL_WINDOWEVENT_FOCUS_GAINED));
    EXPECT_EQ(types(poll()), (std::vector<T>{T::Resume, T::FocusGained}));

    SDL_Event quit{};
    quit.type = SDL_QUIT;
    pushRaw(quit);
    quit.type = SDL_APP_TERMINATING;
    pushRaw(quit);
    // Quit requests are not merged as pauses are: each of the two raw events gives its own Quit.
    EXPECT_EQ(types(poll()), (std::vector<T>{T::Quit, T::Quit}));
}

TEST_F(PlatformTest, PushedNoticesTakeThePlayersPath) {
    // Each away notice comes before its counterpart, so none repeats the state already reached,
    // and all five must come back in the order pushed.
    for (T t : {T::FocusLost, T::Pause, T::FocusGained, T::Resume, T::Quit})
        platform->pushEvent(InputEvent{t});
    EXPECT_EQ(types(poll()), (std::vector<T>{T::FocusLost, T::Pause, T::FocusGained, T::Resume, T::Quit}));
}

TEST(PlatformSetup, HeadlessPlaysSilentlyAndSavesHaveAHome) {
    PlatformOptions o;
    o.headless = true;
    o.windowWidth = 0;  // nonsense sizes are clamped, not fatal
    o.windowHeight = -5;
    std::string error;
    // No log sink is passed, and the platform must open without one.
    auto p = createSdlPlatform(o, nullptr, &error);
    ASSERT_TRUE(p) << error;
    EXPECT_TRUE(p->headless());
    auto* silent = dynamic_cast<SilentAudio*>(&p->audio());
    ASSERT_NE(silent, nullptr);
    p->audio().playEffect("Coin");
    EXPECT_EQ(p->audio().effectsPlayed(), 1u);
    p->renderer().drawFrame({}, {}, rgb(0x000000));  // a 1 x 1 output still draws
}

TEST(PlatformSetup, SavesLiveInTheUsersDataFolder) {
    const char* old = std::getenv("XDG_DATA_HOME");
    // Copied into a string because the pointer from getenv may not survive the setenv below.
    const std::string keep = old ? old : "";
    const std::string home = ::testing::TempDir() + "/vx_data_home";
    setenv("XDG_DATA_HOME", home.c_str(), 1);
    // The folder must be asked for while the test value is set; the user's own value is put back
    // before anything is checked.
    const std::string dir = defaultSaveDir();
    if (old) {
        setenv("XDG_DATA_HOME", keep.c_str(), 1);
    } else {
        unsetenv("XDG_DATA_HOME");
    }
    // rfind with position 0 can match only at the start, so this asks whether the folder begins
    // with the chosen home.
    EXPECT_EQ(dir.rfind(home, 0), 0u) << dir;
    EXPECT_NE(dir.find("Vantorix"), std::string::npos) << dir;
}

}  // namespace
}  // namespace eng
