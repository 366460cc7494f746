#include "gamesim/planting.h"

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "gamesim/game_space.h"
#include "gamesim/recorder.h"
#include "common/bytes/little_endian.h"

namespace gamesim {
namespace {

constexpr std::uint8_t kCall = 0xE8;
constexpr std::uint8_t kRet = 0xC3;

struct Piece {
  std::uint32_t begin;
  std::uint32_t end;
};

std::uint32_t InstructionAddress(const GameSite& site) {
  return site.kind == SiteKind::kCall ? site.spot - 1 : site.spot;
}

std::vector<std::uint8_t> RoutineStandIn(int point) {
  std::vector<std::uint8_t> code = {
      0x51,                          // push ecx
      0x68, 0, 0, 0, 0,              // push point
      0xB8, 0, 0, 0, 0,              // mov eax, gamesim_routine_called
      0xFF, 0xD0,                    // call eax
      0x83, 0xC4, 0x08,              // add esp, 8
      0xB8, 0, 0, 0, 0,              // mov eax, result
      kRet,
  };
  quillon::StoreU32(&code[2], static_cast<std::uint32_t>(point));
  quillon::StoreU32(&code[7], static_cast<std::uint32_t>(
                                  reinterpret_cast<std::uintptr_t>(&gamesim_routine_called)));
  quillon::StoreU32(&code[17], RoutineResult(point));
  return code;
}

// call routine; ret. At a jump site the call stands for the rest of the member routine; the
// patch turns its first byte into a jump.
std::vector<std::uint8_t> SiteCode(const GameSite& site) {
  const std::uint32_t at = InstructionAddress(site);
  std::vector<std::uint8_t> code = {kCall, 0, 0, 0, 0, kRet};
  quillon::StoreU32(&code[1], site.routine - (at + 5));
  return code;
}

}  // namespace

bool PlantSites(const GameBuildLayout& layout, std::string* error) {
  std::vector<Piece> pieces{{kProbeAddress, kProbeAddress + 4}};
  std::vector<std::pair<std::uint32_t, std::vector<std::uint8_t>>> writes;
  for (const GameSite& site : layout.sites) {
    writes.emplace_back(InstructionAddress(site), SiteCode(site));
    writes.emplace_back(site.routine, RoutineStandIn(site.point));
  }
  for (const auto& [address, code] : writes) {
    pieces.push_back({address, address + static_cast<std::uint32_t>(code.size())});
  }
  std::sort(pieces.begin(), pieces.end(),
            [](const Piece& a, const Piece& b) { return a.begin < b.begin; });
  for (std::size_t i = 0; i < pieces.size(); ++i) {
    if (pieces[i].begin < kGameSpaceBegin || pieces[i].end > kGameSpaceEnd ||
        (i > 0 && pieces[i].begin < pieces[i - 1].end)) {
      *error = "planted code at " + Hex(pieces[i].begin) + " overlaps or leaves the game range";
      return false;
    }
  }
  for (const auto& [address, code] : writes) Poke(address, code.data(), code.size());
  return true;
}

void WriteProbe(std::uint32_t value) { Poke(kProbeAddress, &value, sizeof value); }

void PlantRecordedCall(std::uint32_t call_at, std::uint32_t routine, int id) {
  std::vector<std::uint8_t> call = {kCall, 0, 0, 0, 0, kRet};
  quillon::StoreU32(&call[1], routine - (call_at + 5));
  Poke(call_at, call.data(), call.size());
  const std::vector<std::uint8_t> stand_in = RoutineStandIn(id);
  Poke(routine, stand_in.data(), stand_in.size());
}

void PlantJump(std::uint32_t at, const void* target) {
  std::uint8_t jump[5] = {0xE9};
  const auto to = static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(target));
  quillon::StoreU32(&jump[1], to - (at + 5));
  Poke(at, jump, sizeof jump);
}

std::uint32_t SiteEntry(const GameSite& site) { return InstructionAddress(site); }

SiteBytes ReadSite(const GameSite& site) {
  SiteBytes bytes;
  Peek(InstructionAddress(site), bytes.bytes, kSiteInstructionSize);
  return bytes;
}

std::uint32_t SiteTarget(const GameSite& site, const SiteBytes& bytes) {
  return InstructionAddress(site) + 5 + quillon::LoadU32(bytes.bytes + 1);
}

std::string HexBytes(const SiteBytes& bytes) {
  std::string text;
  for (std::uint8_t b : bytes.bytes) {
    char part[4];
    std::snprintf(part, sizeof part, "%s%02X", text.empty() ? "" : " ", b);
    text += part;
  }
  return text;
}

}  // namespace gamesim
