/*
 * Prepares everything a crash report needs while the program is healthy, then writes the report
 * from inside a signal handler. installCrashHandler fixes the report's path, loads the unwinder
 * and sets up the alternate stack before it registers the handler. When a fatal signal comes, the
 * handler only reads that prepared state, writes through raw file descriptors and lets the signal
 * kill the process.
 */
#include "platform/crash_handler.h"

#include <execinfo.h>
#include <fcntl.h>
#include <limits.h>
#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <ctime>

namespace {

const int kSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
constexpr int kSignalCount = sizeof kSignals / sizeof kSignals[0];

// Filled at installation, because formatting a local time is not allowed in a signal handler.
// Empty means no report. The 32 extra bytes hold the slash, the 23-character file name and the
// terminator.
char g_dumpPath[PATH_MAX + 32] = "";
struct sigaction g_previous[kSignalCount];
bool g_installed = false;
// The handler runs on its own stack, so a stack overflow can still be reported.
char g_alternateStack[64 * 1024];

// Async-signal-safe output: no allocation, no stdio.
void writeText(int fd, const char* text) {
    size_t length = std::strlen(text);
    while (length > 0) {
        // write may take only part of the text, so the loop carries on from where it stopped.
        ssize_t n = write(fd, text, length);
        if (n <= 0) return;
        text += n;
        length -= static_cast<size_t>(n);
    }
}

void writeHex(int fd, unsigned long value) {
    // Room for "0x", two digits per byte and the terminator. Digits are filled in from the end,
    // lowest first, so 255 becomes "0xff"; the do loop makes zero print as "0x0".
    char buffer[2 + sizeof(unsigned long) * 2 + 1];
    char* p = buffer + sizeof buffer - 1;
    *p = '\0';
    do {
        *--p = "0123456789abcdef"[value & 0xF];
        value >>= 4;
    } while (value != 0);
    *--p = 'x';
    *--p = '0';
    writeText(fd, p);
}

void writeDecimal(int fd, int value) {
    char buffer[16];
    char* p = buffer + sizeof buffer - 1;
    *p = '\0';
    unsigned v = value < 0 ? static_cast<unsigned>(-value) : static_cast<unsigned>(value);
    do {
        *--p = static_cast<char>('0' + v % 10);
        v /= 10;
    } while (v != 0);
    if (value < 0) *--p = '-';
    writeText(fd, p);
}

const char* signalName(int sig) {
    switch (sig) {
    case SIGSEGV: return "SIGSEGV (invalid memory access)";
    case SIGBUS: return "SIGBUS (bus error)";
    case SIGFPE: return "SIGFPE (arithmetic fault)";
    case SIGILL: return "SIGILL (illegal instruction)";
    case SIGABRT: return "SIGABRT (abort)";
    default: return "fatal signal";
    }
}

void writeCrashReport(int sig, siginfo_t* info) {
    // A new file only: whatever already stands at the path, a planted link above all, is left alone.
    int fd = open(g_dumpPath, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    // Without a file the report is skipped, but onFatalSignal still goes on to end the process.
    if (fd < 0) {
        return;
    }
    writeText(fd, "Murkdelve crash report\nsignal ");
    writeDecimal(fd, sig);
    writeText(fd, " ");
    writeText(fd, signalName(sig));
    writeText(fd, "\naddress ");
    writeHex(fd, info ? reinterpret_cast<unsigned long>(info->si_addr) : 0UL);
    writeText(fd, "\nbacktrace:\n");
    void* frames[64];
    int count = backtrace(frames, 64);
    // Writes straight to the descriptor, whereas backtrace_symbols would allocate memory, which
    // may be what just broke.
    backtrace_symbols_fd(frames, count, fd);
    close(fd);
}

void onFatalSignal(int sig, siginfo_t* info, void*) {
    if (g_dumpPath[0] != '\0') {
        writeCrashReport(sig, info);
    }
    // Die as the signal would have killed us.
    signal(sig, SIG_DFL);
    // The signal is blocked while its own handler runs, so this one stays pending and kills the
    // process when the handler returns.
    raise(sig);
}

void formatDumpPath(const char* executablePath) {
    // Cleared first, so that each early return below leaves reports switched off.
    g_dumpPath[0] = '\0';
    char exe[PATH_MAX];
    if (executablePath) {
        std::snprintf(exe, sizeof exe, "%s", executablePath);
    } else {
        // readlink adds no terminator, hence the byte held back and the one written after it.
        ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
        if (n <= 0) return;
        exe[n] = '\0';
    }
    const char* slash = std::strrchr(exe, '/');
    // Without a folder and a file name of some length there is no safe place beside the executable.
    if (!slash || std::strlen(slash + 1) < 3) {
        return;
    }
    std::time_t now = std::time(nullptr);
    std::tm local;
    localtime_r(&now, &local);
    char name[64];
    std::snprintf(name, sizeof name, "%04d-%02d-%02d_%02d-%02d-%02d.dmp", local.tm_year + 1900, local.tm_mon + 1,
                  local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec);
    // Only the part before the last slash is copied: "/opt/game/run" gives "/opt/game/" and the
    // dated name.
    std::snprintf(g_dumpPath, sizeof g_dumpPath, "%.*s/%s", static_cast<int>(slash - exe), exe, name);
}

}  // namespace

void installCrashHandler(const char* executablePath) {
    formatDumpPath(executablePath);
    // backtrace() loads its unwinder on first use, which is not safe inside a signal handler.
    void* warmUp[2];
    backtrace(warmUp, 2);

    stack_t stack{};
    stack.ss_sp = g_alternateStack;
    stack.ss_size = sizeof g_alternateStack;
    sigaltstack(&stack, nullptr);

    struct sigaction action{};
    action.sa_sigaction = onFatalSignal;
    action.sa_flags = SA_SIGINFO | SA_ONSTACK;
    sigemptyset(&action.sa_mask);
    for (int i = 0; i < kSignalCount; ++i) {
        // A repeated installation must not save again: it would record our own handler as the
        // previous one, and restoreCrashHandler would then put that back.
        sigaction(kSignals[i], &action, g_installed ? nullptr : &g_previous[i]);
    }
    g_installed = true;
}

void restoreCrashHandler() {
    if (!g_installed) return;
    for (int i = 0; i < kSignalCount; ++i) {
        sigaction(kSignals[i], &g_previous[i], nullptr);
    }
    // Lets a later installation save the previous handlers afresh.
    g_installed = false;
}

const char* crashDumpPath() { return g_dumpPath; }
