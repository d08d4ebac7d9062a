#include "game/avatar/levelManager.h"
