#include "platform/crash_handler.h"
#include "shell/startup.h"

// Installed before main, so that start-up itself is covered.
CrashHandler g_crashHandler;

int main(int argc, char** argv) { return gameMain(argc, argv); }
