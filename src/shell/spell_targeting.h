#pragma once
// A click that casts the selected spell: the square under the pointer becomes its target, and
// the hero casts when the spell is ready and may be cast there.

class Item;

// Casts g_selectedSpell at the map square under screen point (x, y) when it may be cast there:
// the spell must be rested, the square a valid target and, unless the spell is cast on the
// caster, an item or through walls, in view and not a wall. An adjacent spell aimed too far says
// so.
// An item spell works on `item`, the belt or pack item under the pointer.
void useAbilityAtTarget(int x, int y, Item* item = nullptr);
