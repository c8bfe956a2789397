#pragma once
// Peers of the rules floor include each other: the include check lets both pass.
#include "magic/peer.h"
