/*
 * Turns a placement rule into text for log messages; a value outside the enumeration gives
 * "Unknown".
 */
#include "ads/AdLocation.h"

const char* AdLocationName(AdLocation location) {
  switch (location) {
    case AdLocation::MainMenu: return "MainMenu";
    case AdLocation::Selection: return "Selection";
    case AdLocation::Pause: return "Pause";
    case AdLocation::GameEnd: return "GameEnd";
  }
  return "Unknown";
}
