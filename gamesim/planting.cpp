#include "gamesim/planting.h"

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "gamesim/game_space.h"
#include "gamesim/recorder.h"
#include "installer/util/bytes.h"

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

// push ecx; push point; mov eax, recorder; call eax; add esp, 8; mov eax, result; ret
std::vector<std::uint8_t> RoutineStandIn(int point) {
  quillon::ByteWriter code;
  code.U8(0x51);
  code.U8(0x68);
  code.U32(static_cast<std::uint32_t>(point));
  code.U8(0xB8);
  code.U32(static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(&gamesim_routine_called)));
  code.U8(0xFF);
  code.U8(0xD0);
  code.U8(0x83);
  code.U8(0xC4);
  code.U8(0x08);
  code.U8(0xB8);
  code.U32(RoutineResult(point));
  code.U8(kRet);
  return code.bytes();
}

// call routine; ret. At a jump site the call stands for the rest of the member routine; the
// patch turns its first byte into a jump.
std::vector<std::uint8_t> SiteCode(const GameSite& site) {
  const std::uint32_t at = InstructionAddress(site);
  quillon::ByteWriter code;
  code.U8(kCall);
  code.U32(site.routine - (at + 5));
  code.U8(kRet);
  return code.bytes();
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
