#pragma once
// A header of the levels that includes one of the rules floor above it: the include check must
// refuse it.
#include "creatures/peer.h"
