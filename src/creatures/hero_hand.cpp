/*
 * Defines the two hand pointers, both null at program start.
 */
#include "creatures/hero_hand.h"

Item* g_heldItem = nullptr;
Item* g_targetingItem = nullptr;
