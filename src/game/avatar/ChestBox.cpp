#include "game/avatar/ChestBox.h"
