#pragma once
// The rule of the event tunes (the monster zoo's, the shop's, the thief's): a tune overrides the
// dungeon rotation while its cause lasts, and when the cause ends (the zoo emptied, the shop
// left, the alarm over with the level left) the rotation resumes at once, unless another cause
// still holds the music. A dead hero's tune is never replaced.

// A cause has ended: back to the dungeon rotation when nothing else holds the music.
void endEventTune();
