/*
 * The first contact with a "Player" object sets sparked_ before anything is spawned, so further
 * contacts during this object's last 3 seconds do nothing.
 */
#include "game/villain/collisionWithEnemyDetection.h"

#include "engine/physics/Collision.h"

void collisionWithEnemyDetection::on_collision_enter(engine::Collision& collision) {
  if (sparked_ || !collision.game_object || !collision.game_object->compare_tag("Player")) return;
  sparked_ = true;
  if (Spark) {
    engine::GameObject& spark = world().instantiate(Spark, transform().position(), transform().rotation());
    engine::destroy(spark, kSparkLife);
  } else {
    engine::log_error("collisionWithEnemyDetection on '" + name() + "': no spark template");
  }
  // The object is removed with or without a spark template.
  engine::destroy(game_object(), kObjectLife);
}
