// Start-up: from the call of gameMain to the first frame of the title screen, with the game's own
// data in a working folder of its own and a home of its own (the real documents are never
// touched), headless, the configuration window's Start pressed through the scripted input. Prints
// the milliseconds and the peak resident memory at that frame, then quits through the title menu.
#include "support/test_support.h"
#include "support/title_fixture.h"

#include "engine/screen.h"
#include "engine/screen_layout.h"
#include "engine/dialog_images.h"
#include "engine/modal_dialog.h"
#include "platform/input.h"
#include "shell/startup.h"
#include "shell/title_menu.h"

#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

using Clock = std::chrono::steady_clock;

Clock::time_point g_started;
bool g_titleReached = false;
int g_dryFramesAfterTitle = 0;

double peakResidentMiB() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024.0;  // kilobytes on Linux
}

// Past the title painting, Quit on the main menu, Quit on the confirmation.
void scriptQuitFromTitle() {
    script::key(SDLK_SPACE, ' ');
    script::waitFrames(2);
    testsupport::scriptMainMenuChoice(kMenuQuit, g_screenWidth, g_screenHeight);
    ImageButton quit;
    quit.load("ui/dialog_but_quit");
    const int alertW = g_dialogAlertSurface ? g_dialogAlertSurface->w : 0;
    const int alertH = g_dialogAlertSurface ? g_dialogAlertSurface->h : 0;
    script::waitFrames(3);
    script::click(g_screenCentreX - alertW / 2 + alertW / 4, g_screenCentreY + alertH / 2 - 16 - quit.height() / 2);
    quit.release();
}

// The script runs dry first at the title's first frame: the configuration window read its last
// events and the title screen flipped.
void onScriptDry(const std::string& figuresFile) {
    if (!g_titleReached) {
        g_titleReached = true;
        const double ms = std::chrono::duration<double, std::milli>(Clock::now() - g_started).count();
        if (FILE* out = std::fopen(figuresFile.c_str(), "w")) {
            std::fprintf(out, "startup_to_title_ms %.1f\nstartup_peak_rss_mib %.1f\n", ms, peakResidentMiB());
            std::fclose(out);
        }
        scriptQuitFromTitle();
        return;
    }
    if (++g_dryFramesAfterTitle > 2000) {
        std::fprintf(stderr, "the title menu did not quit\n");
        std::_Exit(3);
    }
}

}  // namespace

int main() {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    testsupport::TempDir home;
    setenv("HOME", home.path().c_str(), 1);
    unsetenv("XDG_DOCUMENTS_DIR");
    testsupport::GameWorkingFolder folder;
    const std::string figures = folder.file("startup_figures.txt");
    const int code = testsupport::runInChildProcess(
        [&figures] {
            testsupport::scriptConfigWindowStart();
            script::setExhaustedHandler([&figures] { onScriptDry(figures); }, 1);
            char name[] = "murkdelve";
            char* argv[] = {name, nullptr};
            g_started = Clock::now();
            return gameMain(1, argv);
        },
        folder.file("output.txt"));
    const std::string printed = testsupport::readFile(figures);
    if (code != 0 || printed.empty()) {
        std::fprintf(stderr, "the game did not reach its title and quit (exit %d):\n%s\n", code,
                     testsupport::readFile(folder.file("output.txt")).c_str());
        return 1;
    }
    std::fputs(printed.c_str(), stdout);
    return 0;
}
