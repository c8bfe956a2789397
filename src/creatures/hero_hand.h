#pragma once
// The hero's hand: the item he holds on the mouse cursor and the item readied to be thrown or
// used on a square. A new hero and a dead one hold nothing on the cursor; a new game deletes the
// held item and forgets the readied one; a deleted item lets go of both.

class Item;

// The item on the cursor; null while his hand is empty.
extern Item* g_heldItem;
// The item waiting for its target square (combat throws it; a readied skill item casts its
// spell there); null when none waits.
extern Item* g_targetingItem;
