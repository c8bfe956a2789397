#pragma once
// The hover tooltip of a creature: its title, subtitle, a coloured line (how hurt it looks), a
// body, and a row for each buff on it with the buff's icon and name.

#include <SDL.h>

#include "engine/tooltip_frame.h"

class Hittable;

// Nothing is drawn for an empty title; subtitle, line and body may be null to leave them out.
TooltipBox showCreatureTooltip(const Hittable& creature, const char* title, SDL_Color lineColour, const char* subtitle,
                               const char* line, const char* body);
