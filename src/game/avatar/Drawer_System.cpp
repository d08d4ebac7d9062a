#include "game/avatar/Drawer_System.h"
