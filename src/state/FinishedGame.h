#pragma once
// Whether the saved nights ("days", "leftdays") belong to a game that has ended: the last capture
// (game over) or an escape (main door or boat). Without it the nights of a finished game look
// like its last night, and a game scene started on its own would replay that night.
//
// The mark lives under a key of its own ("game.finished", see SavedKeys.h) and is cleared by the
// next write of the nights (Preferences::Days or CurrentDays): every way a new game starts (the
// menus, a demo, the game scene's own new game) writes them, and the only write of a running
// game, a capture, happens while no mark is set. A world must exist while it is used.
class FinishedGame {
 public:
  // True when the saved nights are a finished game's.
  static bool Marked();
  // Marks the saved nights as a finished game's and flushes, so that quitting now keeps it.
  static void Mark();
  // Removes the mark (not flushed here: Preferences flushes right after). No-op without one.
  static void Clear();
};
