#pragma once
// On a fatal signal, writes a crash report (signal, faulting address, backtrace) beside the
// executable, named after the local time the program started, then dies as the signal would.
// The report is a file it creates: anything already at that path (a file, a link) is never
// written through.

// Formats the report's path from the executable's path (default: /proc/self/exe) and the
// current local time, and installs the handlers. Call once, before start-up.
void installCrashHandler(const char* executablePath = nullptr);
// Puts the previous handlers back.
void restoreCrashHandler();
// "" when no report can be written (no executable path).
const char* crashDumpPath();

// Installs the handler for the life of the object; the executable holds one global instance.
struct CrashHandler {
    CrashHandler() { installCrashHandler(); }
    ~CrashHandler() { restoreCrashHandler(); }
};
