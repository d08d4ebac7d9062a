#pragma once
#include <array>
#include <string_view>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Engine.h"
#include "engine/ui/Sprite.h"
#include "game/avatar/PlayerRequests.h"

namespace engine {
class Animator;
class AudioSource;
class CharacterController;
class Collider;
class TouchControls;
}  // namespace engine

class DoorLockController;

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
class Detection : public PlayerRequests {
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
  bool dropObject = false;  // drop request (drop button); cleared by the drop step or offFullInjection
  bool upstairs = false;    // stairs request (stairs button); cleared on leaving a stairs volume
  bool buttonHit = false;   // the input button "Interact" (E unless rebound) is held this frame
  bool objectHit = false;   // an interact-key target is in range: interact zone shown next frame
  bool aimAlert = false;    // crosshair green next frame

  // The buttons' requests and the fuel gauge's news, as the avatar's components hand them over.
  void RequestPickUp() override { pickUp = true; }
  void RequestDrop() override { dropObject = true; }
  void RequestUpstairs() override { upstairs = true; }
  void BoatOilFilled() override { IsBoatOilFilledAttached = true; }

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

  // ---- Weapons: one shot per pick-up of the shotgun or the taser gun, through the shot button.
  engine::Ref<engine::GameObject> ShotGun_BulletPoint;  // muzzle: placement of every projectile
  engine::Template Bullet;       // the shotgun's projectile, with a rigid body
  engine::Template TaserBullet;  // the taser's dart, with a rigid body
  engine::ClipRef ShotGunSound;
  engine::ClipRef TaserBulletSound;
  engine::Ref<engine::GameObject> injectionGun;  // the injection gun in the player's hand
  bool injectionPick = false;                    // the injection gun has been taken
  static constexpr float kShotSpeed = 10.0f;      // m/s along the muzzle's forward axis
  static constexpr float kProjectileLife = 32.0f;  // seconds of game time from the shot to its removal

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

  // ---- Boat assembly: set by using the parts on the boat (the fuel by the fuel gauge); never
  // cleared. All four start the boat escape.
  bool IsBoatSteeringAttached = false;
  bool IsBoatSparkPlugAttached = false;
  bool IsBoatOilFilledAttached = false;  // set by the fuel gauge once it is full
  bool IsBoatKeyAttached = false;

  // ---- Main-door assembly: never cleared. The code and the chain are needed in mode 0 only.
  bool IsMainDoorPadLockUnlocked = false;
  bool IsMainDoorPlankaUnlocked = false;
  bool IsMainDoorHandleAttached = false;
  bool IsMainDoorJaliUnlocked = false;
  bool IsMainDoorCodeAttached = false;
  bool IsMainDoorCahinUnlocked = false;

  // ---- Lock, door and exit settings of the scene
  engine::Ref<DoorLockController> doorController;  // [opt] the indexed keys and locks
  // Keys[i]: the in-hand view of the key of lock i, shown from its pick-up until it opens its lock.
  std::vector<engine::Ref<engine::GameObject>> Keys;
  engine::Ref<engine::GameObject> Boat_Breaker_LockerDoor;  // its Animator is enabled by the "padlock"
  engine::Ref<engine::GameObject> WoodenboxLockVindPivot;   // its Animator is enabled by the "ChainLock"
  // Its AudioSource is enabled by the boat key, its Animator by the boat escape.
  engine::Ref<engine::GameObject> BoatFrontGateLock;
  engine::Ref<engine::GameObject> Boat_OilFill_Panel;  // fuel gauge, shown when the gas can is used
  engine::Ref<engine::GameObject> GPButtons;           // the gameplay buttons
  engine::Ref<engine::GameObject> PlayerStick;         // the movement stick
  engine::Ref<engine::GameObject> Running_Boat;        // carries a BoatRun, disabled until the escape
  engine::Ref<engine::GameObject> MainCamera;          // the player's camera object
  engine::Ref<engine::GameObject> BoatLevelComCutScene;
  engine::Ref<engine::GameObject> KantaDoorParent;  // children 0 and 1: the door's parts, each with an Animation
  engine::Ref<engine::GameObject> KantaDoorAlertPoint;  // placement of the alert copy
  engine::Template KantaDoorAlertObject;                // [opt] copied on each press, removed 3 s later
  engine::Ref<engine::GameObject> MianDoorJaliLock;     // the main door's grille lock
  engine::Ref<engine::GameObject> RotatingDoorWheel;    // the wheel that replaces the grille lock
  engine::Ref<engine::GameObject> MainDoorAttachedHandle;
  engine::Ref<engine::GameObject> MainDoorLocked;
  engine::Ref<engine::GameObject> MainDoorUnlocked;
  engine::Ref<engine::GameObject> StunBoxdropButton;  // hidden by most item uses; never shown here
  engine::ClipRef GenericOpen;    // every item use but the fuel
  engine::ClipRef KantaDoorSound;
  engine::ClipRef doorOpenSound;
  engine::ClipRef DrawOpenSound;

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
  // Shows the name of carried item `index` and hides every other name: the other item names and
  // the key labels of the door lock controller.
  void ShowNameOfPickItem(int index);
  void HideNameOfPickItem();
  void HideItemTellRequiredKey();

  // Plays `clip` once on `speaker`, only if the speaker is silent now; otherwise skipped.
  void PlayIfSilent(const engine::ClipRef& clip);

  // ---- Lock, door and weapon targets of the dispatch
  // Each handles a hit on its tag and ends the dispatch.
  void UseItemOnTarget(int target);  // the item-use targets, by UseTarget
  // Whether an item has been used on target `target` (UseTarget) in this scene. The uses that set
  // no flag of their own (the stun-gun box, the boat-shed padlock, the chain lock, the security
  // door) are known to be done only from this.
  bool TargetUsed(int target) const { return target >= 0 && target < kUseTargetCount && used_[target]; }
  void HitKantaDoorButton();
  void HitLock();
  void HitChest();
  void HitMainDoor();  // only while Unlock_all_Lock() holds
  void HitDoor();
  void HitKey();
  void HitDrawer();
  void HitInjectionGun();
  // The shot button: fires the carried shotgun (tested first) or taser gun once and hides the
  // button; with neither carried nothing happens. `inj` is not read.
  void ShotPlayer(engine::GameObject* inj);
  // Cancels a pending drop request.
  void offFullInjection();
  // True when the door lock controller has at least one lock and every lock is open.
  bool Unlock_all_Lock() const;
  // The "Key" action on `key`, the key of lock `index`: its label shows (alone, like an item
  // name); while E is held it is taken (hidden, marked picked, its in-hand view shown) and its
  // label hides. `index` must be a lock index (HitKey checks it).
  void KeyController(engine::GameObject& key, int index);
  // Open or close the hit door while E is held; the interact zone shows within 1.0.
  void DoorOpen_Close();
  // True when the drawer's machine is in its state "Drawer_Open".
  bool DrawerOpen(const engine::Animator& machine) const;
  // Opens a drawer: its sound, then "off" := false and "on" := true.
  void Drawer_Open(engine::Animator& machine);
  // Enables `buttonCollider` (the Kanta door button) again after 3 s of game time. A delayed
  // call, not a routine: hiding switches the player object off, which would end a routine and
  // leave the button dead for good.
  void KantaDoorButtonColOff(engine::Ref<engine::Collider> buttonCollider);

  // ---- Trigger volumes and the end-of-game hooks (DetectionTriggers.cpp)
  // Entering "Com" sets GameManager::isLevelComplete; entering "MainDoorEscape" starts the
  // escape: fade, escape sound, controls and PlayerParent away, game music off, and the escape
  // cutscene 4 s later with the level-complete panel 8 s after that. Each entry runs it again.
  // In an "upstair" volume the stairs button shows; once `upstairs` is set the controller
  // climbs 2 units a second until the player leaves, which clears the request and moves the
  // player one unit along world x.
  engine::Ref<engine::GameObject> UpStairButtons;  // the stairs button
  engine::Vec3 moveDirection{0.0f};                // the climb, (0, 2, 0) once climbing
  engine::ClipRef UpStairsSound;
  engine::ClipRef RunAwaySound;                    // the escape's sound
  engine::Ref<engine::GameObject> PlayerParent;    // hidden by both hooks; must not hold this object
  engine::Ref<engine::GameObject> BloodScreen;     // hidden by the capture hook
  engine::Ref<engine::GameObject> CutSceneMainDoorLevelComplete;
  engine::Ref<engine::GameObject> CutSceneGameOver;
  engine::Ref<engine::GameObject> HorrorMan, HorrorMan1, HorrorMan2, HorrorMan3;  // hidden by HorrorManOff

  // The final capture's hook: fade, controls, PlayerParent and the blood overlay away, game
  // music and fog off, and the game-over cutscene 4 s later.
  void GameOverCutSceneFun();
  // Waiting routines, run on this component in game time (time scale 0 holds them).
  engine::Routine CutSceneActive();          // 4 s: escape cutscene, then levelComplete(8)
  engine::Routine GameOverCutSceneActive();  // 4 s: game-over cutscene
  engine::Routine HorrorManOff();            // 2 s: the four HorrorMan objects off (scene events)

  // ---- Engine hooks
  void awake() override;
  void update() override;
  void hash_state(engine::StateHasher& h) const override;
  void on_destroy() override;
  void on_trigger_enter(engine::Collider& other) override;
  void on_trigger_stay(engine::Collider& other) override;
  void on_trigger_exit(engine::Collider& other) override;

 private:
  struct TagRoute;
  static const std::array<TagRoute, 37>& Routes();

  void Dispatch(engine::GameObject& target);
  void ResetPrompts();
  void PickUpItem(int item);
  void DropItem(int item);
  // A world copy of `item` at the drop point (the flags and views stay as they are).
  void DropCopy(int item);
  void SetNameChild(int index, bool active);
  // The label of the key of lock `index`, shown alone: item names and other key labels hide.
  void ShowNameOfKey(int index);
  void HideNameOfKey();

  // The lock index named by the hit "Key" or "Lock" object, or -1 after logging the bad name.
  int LockIndexOf(engine::GameObject& object);
  engine::Ref<engine::GameObject> badLockName_;  // the last misnamed key or lock logged
  std::array<bool, kUseTargetCount> used_{};     // by UseTarget: an item was used on it

  // Both end hooks: the controls, PlayerParent and children 4 and 7 away, background sound and
  // music off.
  void TakeAwayControls();
  void MainDoorEscape();

  void ArmTaserGun();
  void ArmShotGun();
  void DisarmShotGun();
};
