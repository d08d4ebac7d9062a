#pragma once

// The kind of place an ad placement panel is: the rule its AdsCaller_Zentor applies.
enum class AdLocation { MainMenu = 0, Selection = 1, Pause = 2, GameEnd = 3 };

const char* AdLocationName(AdLocation location);
