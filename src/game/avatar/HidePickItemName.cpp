#include "game/avatar/HidePickItemName.h"
