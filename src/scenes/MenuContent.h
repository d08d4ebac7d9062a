#pragma once
// Content of the menu scenes made in code: the sounds (synthesised once per run) and the
// settings of the menus' links and scenes.
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/ui/Sprite.h"

namespace scenes {

// A short wooden click (the main menu's own speaker).
engine::ClipRef menu_click_clip();
// A softer tick for the UI-sound channel (options, Play).
engine::ClipRef menu_ui_clip();
// A slow, low drone with a few distant notes; loops.
engine::ClipRef menu_music_clip();

// The main menu's picture: a lone house under the moon, one window lit (drawn once per run).
engine::SpritePtr house_at_night_sprite();

// Links and scene names the menus use. The pages are empty until configured: an empty page
// opens nothing (one log line). Process-wide; tests reset them.
struct MenuSettings {
  std::string store_link_prefix = "market://details?id=";
  std::string developer_page_url;
  std::string privacy_policy_url;
  std::string free_mode_scene = "GamePlay";  // must be a registered scene, else "GamePlay"
};
MenuSettings& menu_settings();

}  // namespace scenes
