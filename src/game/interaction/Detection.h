#pragma once
#include <array>
#include <string_view>

#include "engine/audio/AudioClip.h"
#include "engine/core/Engine.h"
#include "engine/ui/Sprite.h"

namespace engine {
class AudioSource;
class CharacterController;
class Collider;
class TouchControls;
}  // namespace engine

// What the targeting ray hit in the current frame. Handles, so that nothing dangles when the
// object is destroyed by the frame's own pick-up.
struct DetectionHit {
  engine::Ref<engine::Collider> collider;      // the collider the ray met
  engine::Ref<engine::GameObject> gameObject;  // the object of that collider
  engine::Vec3 point{0.0f};
  float distance = 0.0f;  // from the ray's origin, world units
};

// The player's interaction controller, one on the player object. Every frame it casts a ray
// through the centre of the screen, routes the hit by its tag (pick-ups of the fifteen carried
// items, item-use targets, buttons, interact-key targets), shows the matching prompts and serves
// the pick-up and drop requests that the on-screen buttons leave in `pickUp` and `dropObject`.
// At most one carried item is in hand at a time.
class Detection : public engine::Behaviour {
 public:
  // The Detection of the current game scene; empty outside one.
  static engine::Ref<Detection> Instance;

  // Carried items in item order: the order of every search over them, and the index of each
  // item's child in the item-name panel.
  enum Item : int {
    CrowBar, Vas, GasCan, SparkPlug, PadlockKey, BoatSteering, BoatKey, WeaponKey,
    TaserGun, SecurityKey, CuttingKey, ShotGun, SecurityCode, DoorWheel, Handle,
    kItemCount
  };
  // Item-use targets in dispatch order (the argument of UseItemOnTarget).
  enum UseTarget : int {
    StunGunBox, Padlock, BoatBreaker, BoatSteeringBar, BoatSparkPlugBar, OilBar, ChainLock,
    SecurityDoor, MainDoorPadlock, MainDoorChainLock, MainDoorPlanka, DegitalLock, JaliMainDoor,
    MainDoorHandle, kUseTargetCount
  };

  // ---- Targeting
  float Reach = 4.0f;  // longest targeting ray, world units
  engine::Ray ray;     // this frame's ray
  DetectionHit hit;    // this frame's hit (empty when the ray hit nothing)

  // ---- Requests and aim state
  bool pickUp = false;      // pick-up request (pick-up button); cleared by the action that uses it
  bool dropObject = false;  // drop request (drop button); cleared by the drop step
  bool upstairs = false;    // stairs request (stairs button); cleared on leaving a stairs volume
  bool buttonHit = false;   // the interact key E is held this frame
  bool objectHit = false;   // an interact-key target is in range: interact zone shown next frame
  bool aimAlert = false;    // crosshair green next frame

  // ---- Scene settings
  engine::Ref<engine::TouchControls> touchControll;  // owner of the interact zone (zone 5)
  engine::Template CrosshairTemplate;                // [opt] copied once at creation
  engine::Ref<engine::GameObject> CrosshairInstance;  // the copy; its child 0 shows the aim state
  engine::SpritePtr redAim;
  engine::SpritePtr greenAim;
  engine::Ref<engine::GameObject> PlayerPickItemNamePanel;  // child i names carried item i
  engine::Ref<engine::GameObject> ItemTellAboutRequiredKey;  // need/use prompts, in pairs
  engine::Ref<engine::GameObject> pickUpButton;
  engine::Ref<engine::GameObject> dropObjectButton;
  engine::Ref<engine::GameObject> dropPoint;  // placement of dropped items
  engine::Ref<engine::AudioSource> speaker;   // plays every clip of this component
  engine::ClipRef ObjectPickSound;
  engine::Ref<engine::CharacterController> charaCtrl;  // fetched at creation
  engine::Vec4 DebugRayColor{1.0f, 0.0f, 0.0f, 1.0f};
  float Opacity = 1.0f;  // becomes the alpha of DebugRayColor at creation
  int CurrentMode = 0;   // "CurrentMode" of the settings store, read at creation

  // Weapon objects that picking up and dropping the guns switch.
  engine::Ref<engine::GameObject> BtnShotPlayer;       // the shot button
  engine::Ref<engine::GameObject> TaserBullet_Loaded;  // the dart shown on the loaded taser

  // ---- Carried items: flag (carried), in-hand object, world template of a dropped copy.
  bool Havecrowbar = false;
  bool Havevas = false;
  bool Havegascan = false;
  bool Havesparkplug = false;
  bool Havepadlockkey = false;
  bool Haveboatsteering = false;
  bool Haveboatkey = false;
  bool Haveweaponkey = false;
  bool Havetasergun = false;
  bool Havesecuritykey = false;
  bool Havecuttingkey = false;
  bool Haveshotgun = false;
  bool Havesecuritycode = false;
  bool Havedoorwheel = false;
  bool Havehandle = false;

  engine::Ref<engine::GameObject> InHandCrowBar, InHandVas, InHandGasCan, InHandSparkPlug,
      InHandPadlockKey, InHandBoatSteering, InHandBoatKey, InHandWeaponKey, InHandTaserGun,
      InHandSecurityKey, InHandCuttingKey, InHandShotGun, InHandSecurityCode, InHandDoorWheel,
      InHandHandle;

  engine::Template NewCrowBar, NewVas, NewGasCan, NewSparkPlug, NewPadLockKey, NewBoatSteering,
      NewBoatKey, NewWeaponKey, NewTaserGun, NewSecurityKey, NewCuttingKey, NewShotGun,
      NewSecurityCode, NewDoorWheel, NewHandle;

  // ---- Carried-item table
  struct CarriedItem {
    std::string_view tag;  // tag of the item's objects in the house
    bool Detection::*flag;
    engine::Ref<engine::GameObject> Detection::*inHand;
    engine::Template Detection::*worldTemplate;
    void (Detection::*onPickUp)();  // [opt] extra step after the item is taken in hand
    void (Detection::*onDrop)();    // [opt] extra step after the item left the hand
  };
  static const std::array<CarriedItem, kItemCount>& Items();

  bool IsCarried(int item) const { return this->*Items()[item].flag; }
  // The first carried item in item order, or -1.
  int CarriedItemIndex() const;
  // The carried item `item` is spent on a target: it leaves the hand and, since nothing is
  // carried any more, the drop button hides. No copy is dropped.
  void UseUpItem(int item);

  // ---- Operations of the frame step
  // Shows the interact zone and lets it emulate E while objectHit; hides and stops it otherwise.
  void DoorButtonController();
  // Crosshair image: greenAim while aimAlert, else redAim.
  void AimAlertController();
  // Serves a pending drop request.
  void DropObjectDetector();
  // Escape checks of the boat and the main door.
  void CheckBoatPartsBool();
  void ShowNameOfPickItem(int index);
  void HideNameOfPickItem();
  void HideItemTellRequiredKey();

  // Plays `clip` once on `speaker`, only if the speaker is silent now; otherwise skipped.
  void PlayIfSilent(const engine::ClipRef& clip);

  // ---- Lock, door and weapon targets of the dispatch
  // Each handles a hit on its tag and ends the dispatch.
  void UseItemOnTarget(int target);  // the item-use targets, by UseTarget
  void HitKantaDoorButton();
  void HitLock();
  void HitChest();
  void HitMainDoor();  // only while Unlock_all_Lock() holds
  void HitDoor();
  void HitKey();
  void HitDrawer();
  void HitInjectionGun();
  // True when the door lock controller has at least one lock and every lock is open.
  bool Unlock_all_Lock() const;

  // ---- Engine hooks
  void awake() override;
  void update() override;
  void on_destroy() override;

 private:
  struct TagRoute;
  static const std::array<TagRoute, 37>& Routes();

  void Dispatch(engine::GameObject& target);
  void ResetPrompts();
  void PickUpItem(int item);
  void DropItem(int item);
  void SetNameChild(int index, bool active);

  void ArmTaserGun();
  void ArmShotGun();
  void DisarmShotGun();
};
