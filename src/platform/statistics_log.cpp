#include "platform/statistics_log.h"

// No log is ever opened: there is nowhere to write.
void logEvent(const std::string&) {}

void addStatistic(const char*, int) {}
