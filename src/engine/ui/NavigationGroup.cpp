/*
 * Requests the UiNavigation service as soon as a group awakes.
 */
#include "engine/ui/NavigationGroup.h"

#include "engine/core/World.h"
#include "engine/ui/UiNavigation.h"

namespace engine {

void NavigationGroup::awake() { world().service<UiNavigation>(); }

}  // namespace engine
