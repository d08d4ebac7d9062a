/*
 * Requests the storage permission as the object awakes and logs the returned state, with a fixed
 * line when granted and the state's name otherwise.
 */
#include "menus/Permission_Call.h"

#include <string>

#include "engine/kits/Permissions.h"

void Permission_Call::awake() {
  engine::PermissionState state = world().service<engine::Permissions>().request(kPermission);
  if (state == engine::PermissionState::Granted) {
    engine::log_info("We have permission to access external storage!");
  } else {
    engine::log_info(std::string("Permission state: ") + engine::permission_state_name(state));
  }
}
