#pragma once
// The vending window of a dispenser: its twelve slots on the kind's background, each good with
// its price and its tooltip under the mouse. A click on a good the hero can pay for buys it (onto
// his cursor) and closes the window; the close button or Escape closes it too.

class Dispenser;

// The slot whose icon box holds (x, y) in a window at (bx, by), stocked or not; -1 for none.
int vendingSlotAt(int bx, int by, int x, int y);
void runVendingWindow(Dispenser& dispenser);
