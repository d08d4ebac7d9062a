#include "game/flow/PlayerCapture.h"

#include "engine/core/Statics.h"

bool PlayerCapture::playerDead = false;
bool (*PlayerCapture::GameOverCutScene)() = nullptr;

// The hook is a registration, not state: only the flag goes back at a reset.
HE_STATICS_RESET({ PlayerCapture::playerDead = false; });
