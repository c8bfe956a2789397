#pragma once
// The statistics log: event lines and named counts of what the player did. The log is never
// opened, so neither call records anything or has a visible effect; the game's operations call
// them where a record belongs.

#include <string>

// An event line for the log.
void logEvent(const std::string& text);
// Adds n to the named statistic of the log.
void addStatistic(const char* name, int n);
