#include "game/avatar/keyController.h"
