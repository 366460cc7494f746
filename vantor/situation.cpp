#include "vantor/situation.h"

namespace vantor {
namespace {

// The animations that decide the situation, by name, in the order they are checked.
// Skydiving, parachuting and climbing.
constexpr const char* kSteered[] = {
    "FALL_SKYDIVE", "FALL_SKYDIVE_R", "FALL_SKYDIVE_L", "FALL_SKYDIVE_ACCEL", "PARA_OPEN",
    "PARA_STEERR", "PARA_STEERL", "PARA_DECEL", "PARA_FLOAT", "CLIMB_IDLE",
};
// A crouch-roll.
constexpr const char* kCrouchRolls[] = {
    "Crouch_Roll_R", "Crouch_Roll_L",
};
// Falling onto the floor.
constexpr const char* kFloorHit[] = {
    "Floor_hit", "Floor_hit_f",
};
// Fighting, melee weapons, firing and reloading.
constexpr const char* kArmed[] = {
    "Fight2Idle", "FightIdle", "FightA_1", "FightA_2", "FightA_3", "FightA_Block", "FightA_G",
    "FightA_M", "FightB_1", "FightB_2", "FightB_3", "FightB_Block", "FightB_G", "FightB_M",
    "FightB_IDLE", "FightC_1", "FightC_2", "FightC_3", "FightC_Block", "FightC_G", "FightC_M",
    "FightC_IDLE", "FightD_1", "FightD_2", "FightD_3", "FightD_Block", "FightD_G", "FightD_M",
    "FightD_IDLE", "FightKick", "FightKick_B", "FightShF", "FightSh_BWD", "FightSh_FWD",
    "FightSh_Left", "FightSh_Right", "FightShB", "Idle_armed", "Gun_2_Idle", "Gun_Butt",
    "Gun_Butt_crouch", "Gun_stand", "GunMove_BWD", "GunMove_FWD", "GunMove_L", "GunMove_R",
    "Weapon_Crouch", "Bat_1", "Bat_2", "Bat_3", "Bat_4", "Bat_Block", "Bat_Hit_1", "Bat_Hit_2",
    "Bat_Hit_3", "Bat_IDLE", "Bat_M", "Bat_Part", "Sword_1", "Sword_2", "Sword_3", "Sword_4",
    "Sword_Block", "Sword_Hit_1", "Sword_Hit_2", "Sword_Hit_3", "Sword_IDLE", "Sword_Part",
    "CSAW_1", "CSAW_2", "CSAW_3", "CSAW_G", "CSAW_Hit_1", "CSAW_Hit_2", "CSAW_Hit_3", "IDLE_CSAW",
    "CSAW_Part", "Weapon_CSAW", "Weapon_CSAWlo", "Dildo_1", "Dildo_2", "Dildo_3", "Dildo_G",
    "Dildo_Hit_1", "Dildo_Hit_2", "Dildo_Hit_3", "Dildo_IDLE", "Knife_1", "Knife_2", "Knife_3",
    "Knife_4", "Knife_G", "Knife_Hit_1", "Knife_Hit_2", "KILL_Partial", "Knife_Hit_3",
    "Knife_IDLE", "Knife_block", "Knife_part", "Weapon_KnifeIdle", "KILL_Knife_Ped_Damage",
    "KILL_Knife_Ped_Die", "KILL_Knife_Player", "Flower_attack", "Flower_attack_M", "Flower_Hit",
    "Weapon_start_throw", "Weapon_throw", "Weapon_throwu", "2guns_crouchfire", "colt45_crouchfire",
    "colt45_crouchreload", "colt45_fire", "colt45_fire_2hands", "colt45_reload", "sawnoff_reload",
    "silencecrouchfire", "crouchreload", "silence_fire", "silence_reload", "pyton_crouchfire",
    "pyton_crouchreload", "pyton_fire", "pyton_fire_poor", "pyton_reload", "Shotgun_crouchfire",
    "Shotgun_fire", "Shotgun_fire_poor", "Buddy_crouchfire", "Buddy_crouchreload", "Buddy_fire",
    "Buddy_fire_poor", "Buddy_reload", "UZI_crouchfire", "UZI_crouchreload", "UZI_fire",
    "UZI_fire_poor", "UZI_reload", "Rifle_crouchfire", "Rifle_crouchload", "Rifle_fire",
    "Rifle_fire_poor", "Rifle_load",
};

template <std::size_t N>
bool AnyRunning(CameraGame& game, const char* const (&names)[N]) {
  for (const char* name : names) {
    if (game.AnimationRunning(name)) return true;
  }
  return false;
}

}  // namespace

bool CharacterInVehicle(CameraGame& game) {
  return game.CharacterHasVehicle() && (game.CharacterFlags() & 0x100) != 0 &&
         game.CharacterState() != 1;
}

SituationResult FindSituation(CameraGame& game) {
  if (game.CharacterTest() && (game.PadWord270() & 0x20) == 0) {
    const Vector from = game.CharacterMatrix().position;
    const Vector to{from.x, from.y, from.z - 1.5f};
    return {game.VerticalLineHits(from, to) ? Situation::kOnFoot : Situation::kFalling, false};
  }
  if (AnyRunning(game, kSteered)) return {Situation::kSteered, false};
  if (AnyRunning(game, kCrouchRolls)) return {Situation::kSteered, true};
  if (AnyRunning(game, kFloorHit)) return {Situation::kArmed, false};
  if (AnyRunning(game, kArmed)) return {Situation::kArmed, false};
  if (game.WeaponTest()) return {Situation::kArmed, false};
  if (game.CharacterByte65() == 1 || game.CharacterVirtualTest48()) {
    return {Situation::kOnFoot, false};
  }
  return {Situation::kFalling, false};
}

const char* const* SituationAnimations(int group, std::size_t* count) {
  switch (group) {
    case 0: *count = std::size(kSteered); return kSteered;
    case 1: *count = std::size(kCrouchRolls); return kCrouchRolls;
    case 2: *count = std::size(kFloorHit); return kFloorHit;
    default: *count = std::size(kArmed); return kArmed;
  }
}

}  // namespace vantor
