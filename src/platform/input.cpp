/*
 * Answers the game's reads of mouse, events, modifiers and time from SDL, or from a queued script
 * and a virtual clock while scripted mode is on. The script functions append steps to one queue;
 * flipScreen drives it, moving the clock on and releasing due steps into a second queue, which
 * pollEventLogged hands out one event at a time. Both queues, the clock and the tracked mouse live
 * in g_script, which begin and end replace as a whole. A loop that never flips therefore never
 * receives another scripted event.
 */
#include "platform/input.h"

#include "platform/termination.h"

#include <cstdio>
#include <cstdlib>
#include <deque>

namespace {

// The kind decides which field counts: event for Event, amount for the two waits (frames or
// milliseconds), mod for Modifiers.
struct ScriptStep {
    enum Kind { Event, WaitFrames, WaitMs, Modifiers } kind = Event;
    SDL_Event event{};
    Uint32 amount = 0;
    SDLMod mod = KMOD_NONE;
};

struct ScriptState {
    bool active = false;
    Uint32 clock = 0;
    Uint32 frameMs = 16;
    int mouseX = 0;
    int mouseY = 0;
    Uint8 buttons = 0;
    SDLMod mod = KMOD_NONE;
    std::deque<ScriptStep> steps;
    std::deque<SDL_Event> pending;
    // The wait at the front of the script, once it has started.
    bool waitStarted = false;
    // Both start marks mean something only while waitStarted is true.
    Uint32 waitStartClock = 0;
    int waitStartFrame = 0;
    int frames = 0;
    // Frames in a row that ended with both queues empty.
    int dryFrames = 0;
    int exhaustedAfter = 20000;
    std::function<void()> exhaustedHandler;
};

ScriptState g_script;
// Kept outside ScriptState, so begin and end leave an installed hook in place.
void (*g_frameHook)() = nullptr;

void reportExhaustedScript() {
    std::fprintf(stderr, "scripted input ran out: the game kept waiting for input after the script ended\n");
    std::fflush(stderr);
    std::abort();
}

// What SDL does to its own mouse and key state when it takes an event into its queue.
void trackState(const SDL_Event& e) {
    // Runs when an event is released, not when it is read, so getMouseStateLogged can be ahead of
    // the events still in pending.
    switch (e.type) {
    case SDL_MOUSEMOTION:
        g_script.mouseX = e.motion.x;
        g_script.mouseY = e.motion.y;
        break;
    case SDL_MOUSEBUTTONDOWN:
        g_script.mouseX = e.button.x;
        g_script.mouseY = e.button.y;
        // SDL_BUTTON turns a button number into its bit: button 3 becomes 1 << 2, which is 4.
        g_script.buttons |= SDL_BUTTON(e.button.button);
        break;
    case SDL_MOUSEBUTTONUP:
        g_script.mouseX = e.button.x;
        g_script.mouseY = e.button.y;
        g_script.buttons &= ~SDL_BUTTON(e.button.button);
        break;
    default:
        break;
    }
}

void startFrontWait() {
    if (!g_script.waitStarted) {
        g_script.waitStarted = true;
        g_script.waitStartClock = g_script.clock;
        g_script.waitStartFrame = g_script.frames;
    }
}

// Starts the wait on first sight, so it counts from then: 3 frames begun at frame 10 are over at
// frame 13.
bool frontWaitIsOver() {
    ScriptStep& step = g_script.steps.front();
    startFrontWait();
    if (step.kind == ScriptStep::WaitFrames) {
        return g_script.frames - g_script.waitStartFrame >= static_cast<int>(step.amount);
    }
    // Unsigned subtraction stays right when the clock wraps: from 0xFFFFFFF0 to 0x10 is 32 ms.
    return g_script.clock - g_script.waitStartClock >= step.amount;
}

// Releases the events up to the next wait that has not run out yet.
void releaseDueSteps() {
    bool releasedEvent = false;
    while (!g_script.steps.empty()) {
        ScriptStep& step = g_script.steps.front();
        if (step.kind == ScriptStep::WaitFrames || step.kind == ScriptStep::WaitMs) {
            // A wait starts counting from the frame that released the events before it.
            if (releasedEvent) {
                // Returning here makes even a wait of 0 split the script: events after it come one
                // frame later than those before it.
                startFrontWait();
                return;
            }
            if (!frontWaitIsOver()) {
                return;
            }
            // Cleared so that a following wait records its own start. It does so in this same
            // frame, so waits of 2 and 3 frames add up to 5.
            g_script.waitStarted = false;
            g_script.steps.pop_front();
            continue;
        }
        if (step.kind == ScriptStep::Modifiers) {
            // Takes effect at once, so it is already visible while earlier events of the same
            // batch are still unread.
            g_script.mod = step.mod;
        } else {
            trackState(step.event);
            g_script.pending.push_back(step.event);
            releasedEvent = true;
        }
        g_script.steps.pop_front();
    }
}

void countDryFrame() {
    if (!g_script.steps.empty() || !g_script.pending.empty()) {
        g_script.dryFrames = 0;
        return;
    }
    if (++g_script.dryFrames >= g_script.exhaustedAfter) {
        // Reset before the handler runs, so a handler that returns gets a full new count before
        // its next call.
        g_script.dryFrames = 0;
        if (g_script.exhaustedHandler) {
            g_script.exhaustedHandler();
        } else {
            reportExhaustedScript();
        }
    }
}

void pushStep(const ScriptStep& step) { g_script.steps.push_back(step); }

SDL_Event makeMouseButton(Uint8 type, int x, int y, Uint8 button) {
    SDL_Event e{};
    e.type = type;
    e.button.type = type;
    e.button.button = button;
    e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.button.x = static_cast<Uint16>(x);
    e.button.y = static_cast<Uint16>(y);
    return e;
}

// The mod given here travels in the event alone; getModStateLogged changes only through a
// setModifiers step.
SDL_Event makeKey(Uint8 type, SDLKey key, Uint16 unicode, SDLMod mod) {
    SDL_Event e{};
    e.type = type;
    e.key.type = type;
    e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.sym = key;
    e.key.keysym.mod = mod;
    e.key.keysym.unicode = unicode;
    return e;
}

}  // namespace

Uint8 getMouseStateLogged(int* x, int* y) {
    if (!g_script.active) {
        return SDL_GetMouseState(x, y);
    }
    if (x) *x = g_script.mouseX;
    if (y) *y = g_script.mouseY;
    return g_script.buttons;
}

int pollEventLogged(SDL_Event* event) {
    // Every loop of the game reads input here, so a termination ends it within a frame.
    endProcessIfTerminationRequested();
    if (!g_script.active) {
        return SDL_PollEvent(event);
    }
    // 0 until the next flipScreen releases more, which lets a loop that drains events come to its
    // end.
    if (g_script.pending.empty()) {
        return 0;
    }
    *event = g_script.pending.front();
    g_script.pending.pop_front();
    return 1;
}

SDLMod getModStateLogged() {
    if (!g_script.active) {
        return SDL_GetModState();
    }
    return g_script.mod;
}

// The virtual clock stands still between calls: only delayLogged, flipScreen and advanceClock move
// it.
Uint32 getTicksLogged() {
    if (!g_script.active) {
        return SDL_GetTicks();
    }
    return g_script.clock;
}

void pumpEventsLogged() {
    if (!g_script.active) SDL_PumpEvents();
}

void delayLogged(Uint32 ms) {
    if (!g_script.active) {
        SDL_Delay(ms);
        return;
    }
    g_script.clock += ms;
}

void flipScreen(SDL_Surface* screen) {
    // A null screen skips the flip, but the frame still counts.
    if (screen) {
        SDL_Flip(screen);
    }
    delayLogged(2);
    if (g_frameHook) {
        g_frameHook();
    }
    if (!g_script.active) {
        return;
    }
    // The pause above already gave 2 ms, so the default 16 adds 14 here. A setting below 2 still
    // costs 2 ms.
    if (g_script.frameMs > 2) {
        g_script.clock += g_script.frameMs - 2;
    }
    ++g_script.frames;
    // Whatever the real queue holds (window manager noise) is not part of the script.
    SDL_Event ignored;
    // The check for video lets scripts run without any SDL window system started.
    while (SDL_WasInit(SDL_INIT_VIDEO) && SDL_PollEvent(&ignored)) {
    }
    // Comes after the clock and frame count have moved, so waits include this frame, and before
    // the dry count, so a frame that releases events is not dry.
    releaseDueSteps();
    countDryFrame();
}

void setFrameHook(void (*hook)()) { g_frameHook = hook; }

void discardPendingEvents() {
    if (g_script.active) {
        // Steps still held back stay in the script, and the tracked mouse keeps what the dropped
        // events did to it.
        g_script.pending.clear();
        return;
    }
    SDL_Event ignored;
    while (SDL_PollEvent(&ignored)) {
    }
}

namespace script {

void begin(Uint32 startTicks) {
    // Resets the frame length and the exhausted handler too, so setFrameMs and setExhaustedHandler
    // belong after begin.
    g_script = ScriptState{};
    g_script.active = true;
    g_script.clock = startTicks;
}

void end() { g_script = ScriptState{}; }

bool active() { return g_script.active; }

void pushEvent(const SDL_Event& event) {
    ScriptStep step;
    step.kind = ScriptStep::Event;
    step.event = event;
    pushStep(step);
}

void keyDown(SDLKey key, Uint16 unicode, SDLMod mod) { pushEvent(makeKey(SDL_KEYDOWN, key, unicode, mod)); }

void keyUp(SDLKey key, SDLMod mod) { pushEvent(makeKey(SDL_KEYUP, key, 0, mod)); }

void key(SDLKey k, Uint16 unicode, SDLMod mod) {
    keyDown(k, unicode, mod);
    keyUp(k, mod);
}

void mouseMove(int x, int y) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.type = SDL_MOUSEMOTION;
    e.motion.x = static_cast<Uint16>(x);
    e.motion.y = static_cast<Uint16>(y);
    pushEvent(e);
}

void mouseDown(int x, int y, Uint8 button) { pushEvent(makeMouseButton(SDL_MOUSEBUTTONDOWN, x, y, button)); }

void mouseUp(int x, int y, Uint8 button) { pushEvent(makeMouseButton(SDL_MOUSEBUTTONUP, x, y, button)); }

// All three land in one batch, so the tracked button is up again before the game looks. Code that
// reads the button state needs mouseDown, a wait, then mouseUp.
void click(int x, int y, Uint8 button) {
    mouseMove(x, y);
    mouseDown(x, y, button);
    mouseUp(x, y, button);
}

void quitEvent() {
    SDL_Event e{};
    e.type = SDL_QUIT;
    e.quit.type = SDL_QUIT;
    pushEvent(e);
}

void waitFrames(int frames) {
    ScriptStep step;
    step.kind = ScriptStep::WaitFrames;
    step.amount = frames > 0 ? static_cast<Uint32>(frames) : 0;
    pushStep(step);
}

void waitMs(Uint32 ms) {
    ScriptStep step;
    step.kind = ScriptStep::WaitMs;
    step.amount = ms;
    pushStep(step);
}

void setModifiers(SDLMod mod) {
    ScriptStep step;
    step.kind = ScriptStep::Modifiers;
    step.mod = mod;
    pushStep(step);
}

// Acts at once, as advanceClock does; neither is queued among the steps.
void setFrameMs(Uint32 ms) { g_script.frameMs = ms; }

void advanceClock(Uint32 ms) { g_script.clock += ms; }

// Waits and modifier steps count as well.
size_t remaining() { return g_script.steps.size() + g_script.pending.size(); }

int framesSeen() { return g_script.frames; }

void setExhaustedHandler(std::function<void()> handler, int frames) {
    g_script.exhaustedHandler = std::move(handler);
    // Anything below 1 becomes 1, which calls the handler at every dry frame.
    g_script.exhaustedAfter = frames > 0 ? frames : 1;
}

}  // namespace script
