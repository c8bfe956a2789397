/*
 * Fills every slot with an empty function, so callers need no null test.
 */
#include "engine/frame_port.h"

namespace {

void noFrame() {}
void noInput() {}

}  // namespace

FramePort g_framePort = {noFrame, noFrame, noInput};
