#pragma once
// A header of a low floor that includes one of the top floor: the include check must refuse it.
#include "shell/above.h"
