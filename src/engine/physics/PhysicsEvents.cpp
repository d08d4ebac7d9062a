// Contact and trigger events: trigger pairs found by exact overlap each step (enter, stay every
// step, exit), collision enters from the simulation's contacts, and their delivery to the
// components of both objects. Pairs are tracked whoever listens, so that a listener added later
// sees what was already going on; only components that implement a hook are called.
#include "engine/physics/PhysicsWorldImpl.h"

#include <algorithm>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/RigidBody.h"

namespace engine {

using namespace physics_detail;

namespace {

// Every awakened, not dying component of an active object that implements `hook` gets `fn`
// (enabled or not); the others would only run the empty default. Walks by index: a hook may add
// components (the list may grow), and components are only deleted at the end of the frame,
// never while events are dispatched.
template <class F>
void deliver(GameObject& o, uint32_t hook, F&& fn) {
  if (!(o.hook_mask() & hook)) return;
  for (size_t i = 0; i < o.components().size(); ++i) {
    if (!o.active_in_hierarchy() || o.pending_destroy()) return;
    Component* c = o.components()[i].get();
    if (!(c->hooks() & hook) || !c->awakened() || c->pending_destroy()) continue;
    fn(*c);
  }
}

}  // namespace

void PhysicsWorld::Impl::test_trigger_pair(ColliderProxy* t, ColliderProxy* o) {
  if (t == o) return;
  Collider& tc = *t->collider;
  Collider& oc = *o->collider;
  if (&tc.game_object() == &oc.game_object()) return;
  if (o->placement == Placement::InBody && t->owner_body && o->body == t->owner_body) return;
  PairKey key = make_key(t->id, o->id);
  auto [it, inserted] = trigger_pairs.try_emplace(key);
  TriggerPair& e = it->second;
  if (inserted) {
    e.a = t->id < o->id ? Ref<Collider>(&tc) : Ref<Collider>(&oc);
    e.b = t->id < o->id ? Ref<Collider>(&oc) : Ref<Collider>(&tc);
  }
  if (e.seen_step == step) return;  // two triggers meet twice
  e.seen_step = step;
  ColliderProxy* pa = t->id < o->id ? t : o;
  ColliderProxy* pb = t->id < o->id ? o : t;
  uint64_t sa = pose_stamp(pa), sb = pose_stamp(pb);
  if (e.cached && e.stamp_a == sa && e.stamp_b == sb) return;
  e.overlapping = overlap_test(shape_of(t), shape_of(o));
  e.stamp_a = sa;
  e.stamp_b = sb;
  e.cached = true;
}

void PhysicsWorld::Impl::detect_triggers(std::vector<Event>& events) {
  // Past this many changed objects a fresh broadphase query of every trigger is cheaper.
  constexpr size_t kMaxIncremental = 256;
  // How much larger than a trigger's bounds its candidates' box is: metres, and a share of its size.
  constexpr float kQueryMargin = 0.25f;
  constexpr float kQueryGrowth = 0.1f;
  std::vector<btCollisionObject*>& changed = bounds_changed;
  std::sort(changed.begin(), changed.end());
  changed.erase(std::unique(changed.begin(), changed.end()), changed.end());
  const bool requery_all = candidates_stale || changed.size() > kMaxIncremental;
  // The changed objects' bounds by their low x, so that each trigger looks only at those that
  // can reach its box along x (`reach`: the widest of them).
  std::vector<ChangedBounds>& by_x = changed_by_x;
  by_x.clear();
  btScalar reach = 0;
  if (!requery_all) {
    for (btCollisionObject* o : changed) {
      const btBroadphaseProxy* h = o->getBroadphaseHandle();
      if (!h) continue;
      by_x.push_back({h->m_aabbMin, h->m_aabbMax, o});
      reach = std::max(reach, h->m_aabbMax.x() - h->m_aabbMin.x());
    }
    std::sort(by_x.begin(), by_x.end(), [](const ChangedBounds& a, const ChangedBounds& b) {
      return a.min.x() < b.min.x() || (a.min.x() == b.min.x() && a.object < b.object);
    });
  }
  Candidates found;
  for (size_t i = 0; i < triggers.size(); ++i) {
    ColliderProxy* t = triggers[i];
    btBroadphaseProxy* handle = t->object->getBroadphaseHandle();
    // The candidates hold every object whose bounds meet a box somewhat larger than the
    // trigger's (the broadphase's own answer may hold more): the exact tests below decide. A
    // trigger that moves or turns a little (a spinning pick-up, a walking villain's senses) stays
    // inside that box and keeps its candidates; one that leaves it asks the broadphase again.
    const bool inside = t->candidates_valid && TestAabbAgainstAabb2(handle->m_aabbMin, handle->m_aabbMin, t->query_min,
                                                                    t->query_max) &&
                        TestAabbAgainstAabb2(handle->m_aabbMax, handle->m_aabbMax, t->query_min, t->query_max);
    if (requery_all || !inside) {
      const btVector3 margin = btVector3(kQueryMargin, kQueryMargin, kQueryMargin) +
                               (handle->m_aabbMax - handle->m_aabbMin) * btScalar(kQueryGrowth);
      t->query_min = handle->m_aabbMin - margin;
      t->query_max = handle->m_aabbMax + margin;
      found.found.clear();
      broadphase.aabbTest(t->query_min, t->query_max, found);
      t->candidates.swap(found.found);
      std::sort(t->candidates.begin(), t->candidates.end());  // by address: only looked up, never ordered by
      t->candidates_valid = true;
    } else {
      // Nothing left or joined the simulation since, so every object in `changed` is still in it.
      // Candidates that moved away from the box leave; changed objects that reach it join.
      std::vector<btCollisionObject*>& cands = t->candidates;
      std::erase_if(cands, [&](btCollisionObject* o) {
        if (!std::binary_search(changed.begin(), changed.end(), o)) return false;
        const btBroadphaseProxy* h = o->getBroadphaseHandle();
        return !h || !TestAabbAgainstAabb2(h->m_aabbMin, h->m_aabbMax, t->query_min, t->query_max);
      });
      auto from = std::lower_bound(by_x.begin(), by_x.end(), t->query_min.x() - reach,
                                   [](const ChangedBounds& c, btScalar x) { return c.min.x() < x; });
      for (auto it = from; it != by_x.end() && it->min.x() <= t->query_max.x(); ++it) {
        if (it->object == t->object.get()) continue;
        if (!TestAabbAgainstAabb2(it->min, it->max, t->query_min, t->query_max)) continue;
        auto at = std::lower_bound(cands.begin(), cands.end(), it->object);
        if (at == cands.end() || *at != it->object) cands.insert(at, it->object);
      }
    }
    for (btCollisionObject* o : t->candidates) {
      if (o == t->object.get()) continue;
      if (o->getUserIndex() == kColliderTag) {
        // Shapes lie within their bounds: apart bounds cannot overlap (the pair is not seen).
        const btBroadphaseProxy* h = o->getBroadphaseHandle();
        if (!TestAabbAgainstAabb2(h->m_aabbMin, h->m_aabbMax, handle->m_aabbMin, handle->m_aabbMax)) continue;
        test_trigger_pair(t, static_cast<ColliderProxy*>(o->getUserPointer()));
      } else if (o->getUserIndex() == kBodyTag) {
        auto* b = static_cast<BodyProxy*>(o->getUserPointer());
        const btBroadphaseProxy* h = o->getBroadphaseHandle();
        if (!TestAabbAgainstAabb2(h->m_aabbMin, h->m_aabbMax, handle->m_aabbMin, handle->m_aabbMax)) continue;
        for (ColliderProxy* child : b->children) {
          btVector3 mn, mx;
          child->shape->getAabb(b->body->getWorldTransform() * child->local, mn, mx);
          if (!TestAabbAgainstAabb2(mn, mx, handle->m_aabbMin, handle->m_aabbMax)) continue;
          test_trigger_pair(t, child);
        }
      }
    }
  }
  changed.clear();
  candidates_stale = false;
  std::vector<Event>& enters = trigger_enters;
  std::vector<Event>& stays = trigger_stays;
  for (auto it = trigger_pairs.begin(); it != trigger_pairs.end();) {
    TriggerPair& e = it->second;
    bool now = e.seen_step == step && e.overlapping;
    if (now && !e.reported) {
      enters.push_back({Event::Enter, e.a, e.b});
      e.reported = true;
    }
    if (now) stays.push_back({Event::Stay, e.a, e.b});
    if (!now && e.reported) {
      events.push_back({Event::Exit, e.a, e.b});
      e.reported = false;
    }
    if (e.seen_step != step) {
      it = trigger_pairs.erase(it);
    } else {
      ++it;
    }
  }
  events.insert(events.end(), enters.begin(), enters.end());
  events.insert(events.end(), stays.begin(), stays.end());
  enters.clear();
  stays.clear();
}

Vec3 PhysicsWorld::Impl::velocity_of(ColliderProxy* p, const btCollisionObject* o) {
  if (o->getUserIndex() == kBodyTag) {
    auto* b = static_cast<const BodyProxy*>(o->getUserPointer());
    return to_vec(b->rb->is_kinematic() ? b->body->getLinearVelocity() : b->prev_velocity);
  }
  if (p && p->collider->kind() == Collider::Kind::Character) return p->collider->own_velocity();
  return Vec3(0.0f);
}

// Collision enters: the collider pairs touching in this step that were not touching in the last.
// The touching pairs come from the simulation's contact manifolds (where a dynamic body takes
// part), gathered into a sorted list that is compared with the last step's.
void PhysicsWorld::Impl::detect_collisions(std::vector<Event>& events) {
  touch_points.clear();
  int n = dispatcher.getNumManifolds();
  for (int i = 0; i < n; ++i) {
    btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
    int contacts = m->getNumContacts();
    if (contacts == 0) continue;
    const btCollisionObject* o0 = m->getBody0();
    const btCollisionObject* o1 = m->getBody1();
    auto dynamic = [](const btCollisionObject* o) {
      return o->getUserIndex() == kBodyTag && !static_cast<const BodyProxy*>(o->getUserPointer())->rb->is_kinematic();
    };
    if (!dynamic(o0) && !dynamic(o1)) continue;
    for (int j = 0; j < contacts; ++j) {
      const btManifoldPoint& pt = m->getContactPoint(j);
      // Points within the manifold's contact distance already take part in the solver (it
      // stops the bodies before they meet), so they count as touching.
      if (pt.getDistance() > m->getContactBreakingThreshold()) continue;
      ColliderProxy* a = proxy_of(o0, pt.m_index0);
      ColliderProxy* b = proxy_of(o1, pt.m_index1);
      if (!a || !b || a == b) continue;
      touch_points.push_back({make_key(a->id, b->id), m, j, static_cast<uint32_t>(touch_points.size())});
    }
  }
  // Props at rest keep their manifolds and points from step to step: when the step's pairs come
  // in the very order of the last step's, the touching pairs are the same and none is new.
  bool same_as_last = contact_pairs_current && touch_points.size() == last_touch_keys.size();
  for (size_t i = 0; same_as_last && i < touch_points.size(); ++i)
    same_as_last = touch_points[i].key == last_touch_keys[i];
  if (same_as_last) return;
  last_touch_keys.clear();
  for (const TouchPoint& t : touch_points) last_touch_keys.push_back(t.key);
  contact_pairs_current = true;
  // The points of a pair keep the order of the manifolds, which the averages below follow.
  std::sort(touch_points.begin(), touch_points.end(), [](const TouchPoint& x, const TouchPoint& y) {
    return x.key < y.key || (x.key == y.key && x.seq < y.seq);
  });
  touching.clear();
  for (size_t first = 0, end = 0; first < touch_points.size(); first = end) {
    const PairKey key = touch_points[first].key;
    for (end = first + 1; end < touch_points.size() && touch_points[end].key == key;) ++end;
    touching.push_back(key);
    if (std::binary_search(contact_pairs.begin(), contact_pairs.end(), key)) continue;  // touching already
    ColliderProxy* ta = nullptr;
    ColliderProxy* tb = nullptr;
    const btCollisionObject* oa = nullptr;
    const btCollisionObject* ob = nullptr;
    btVector3 point(0, 0, 0), normal(0, 0, 0);
    for (size_t i = first; i < end; ++i) {
      const btPersistentManifold* m = touch_points[i].manifold;
      const btManifoldPoint& pt = m->getContactPoint(touch_points[i].point);
      ColliderProxy* a = proxy_of(m->getBody0(), pt.m_index0);
      ColliderProxy* b = proxy_of(m->getBody1(), pt.m_index1);
      if (!ta) {
        bool a_first = a->id < b->id;
        ta = a_first ? a : b;
        tb = a_first ? b : a;
        oa = a_first ? m->getBody0() : m->getBody1();
        ob = a_first ? m->getBody1() : m->getBody0();
      }
      // The manifold normal points from body1 towards body0; store it from tb towards ta.
      btVector3 nrm = ta == a ? pt.m_normalWorldOnB : -pt.m_normalWorldOnB;
      point += (pt.getPositionWorldOnA() + pt.getPositionWorldOnB()) * 0.5f;
      normal += nrm;
    }
    Event e{Event::Collide, Ref<Collider>(ta->collider), Ref<Collider>(tb->collider)};
    e.point = to_vec(point / static_cast<btScalar>(end - first));
    e.normal = normal.length2() > 1e-12f ? to_vec(normal.normalized()) : Vec3(0.0f, 1.0f, 0.0f);
    e.velocity_a = velocity_of(ta, oa);
    e.velocity_b = velocity_of(tb, ob);
    events.push_back(e);
  }
  contact_pairs.swap(touching);
}

void PhysicsWorld::Impl::dispatch(const std::vector<Event>& events) {
  for (const Event& e : events) {
    Collider* a = e.a.get();
    Collider* b = e.b.get();
    if (!a || !b) continue;
    switch (e.type) {
      case Event::Enter:
        deliver(a->game_object(), kHookTriggerEnter, [&](Component& c) { c.on_trigger_enter(*b); });
        deliver(b->game_object(), kHookTriggerEnter, [&](Component& c) { c.on_trigger_enter(*a); });
        break;
      case Event::Stay:
        deliver(a->game_object(), kHookTriggerStay, [&](Component& c) { c.on_trigger_stay(*b); });
        deliver(b->game_object(), kHookTriggerStay, [&](Component& c) { c.on_trigger_stay(*a); });
        break;
      case Event::Exit:
        deliver(a->game_object(), kHookTriggerExit, [&](Component& c) { c.on_trigger_exit(*b); });
        deliver(b->game_object(), kHookTriggerExit, [&](Component& c) { c.on_trigger_exit(*a); });
        break;
      case Event::Collide: {
        // Each side hears about the other.
        Collision for_a{b, &b->game_object(), b->attached_rigidbody(), e.velocity_b - e.velocity_a, e.point, e.normal};
        deliver(a->game_object(), kHookCollisionEnter, [&](Component& c) {
          Collision copy = for_a;
          c.on_collision_enter(copy);
        });
        if (!e.a.get() || !e.b.get()) break;
        Collision for_b{a, &a->game_object(), a->attached_rigidbody(), e.velocity_a - e.velocity_b, e.point, -e.normal};
        deliver(b->game_object(), kHookCollisionEnter, [&](Component& c) {
          Collision copy = for_b;
          c.on_collision_enter(copy);
        });
        break;
      }
    }
  }
}

// A destroyed collider's overlaps end at once (its object is going away before the next step).
void PhysicsWorld::Impl::forget_pairs(ColliderProxy* p, bool raise_exits) {
  std::vector<Event> exits;
  for (auto it = trigger_pairs.begin(); it != trigger_pairs.end();) {
    if (it->first.a == p->id || it->first.b == p->id) {
      if (it->second.reported && raise_exits) exits.push_back({Event::Exit, it->second.a, it->second.b});
      it = trigger_pairs.erase(it);
    } else {
      ++it;
    }
  }
  std::erase_if(contact_pairs, [p](const PairKey& k) { return k.a == p->id || k.b == p->id; });
  contact_pairs_current = false;
  dispatch(exits);
}

}  // namespace engine
