#include "installer/game/img/archive_seal.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "installer/util/byte_reader.h"
#include "installer/util/bytes.h"

namespace quillon::img {
namespace {

constexpr std::size_t kChunk = 1 << 20;

// Appends the digest of each 1 MiB piece of `range`: the seal's digest is taken over these, so
// a large range is read once in pieces and never held whole.
Status DigestPieces(File& file, ByteRange range, std::vector<std::uint8_t>* pieces) {
  std::vector<std::uint8_t> chunk(
      static_cast<std::size_t>(std::min<std::uint64_t>(range.size(), kChunk)));
  for (std::uint64_t at = range.start; at < range.end;) {
    const std::size_t n = static_cast<std::size_t>(std::min<std::uint64_t>(range.end - at, kChunk));
    if (Status s = ReadAt(file, at, chunk.data(), n); !s) return s;
    const Md5Digest d = ComputeMd5(chunk.data(), n);
    pieces->insert(pieces->end(), d.begin(), d.end());
    at += n;
  }
  return Status::Ok();
}

}  // namespace

void ArchiveSeal::Pack(std::uint8_t* out) const {
  StoreU32(out, sealed ? 1 : 0);
  StoreU64(out + 4, original_length);
  StoreU64(out + 12, sealed_length);
  StoreU64(out + 20, hashed_prefix);
  std::memcpy(out + 28, digest.data(), digest.size());
}

bool ArchiveSeal::Parse(ByteReader in, ArchiveSeal* seal) {
  const std::uint32_t state = in.U32();
  ArchiveSeal read;
  read.sealed = state == 1;
  read.original_length = in.U64();
  read.sealed_length = in.U64();
  read.hashed_prefix = in.U64();
  const std::uint8_t* digest = in.Bytes(read.digest.size());
  if (!in.ok() || in.remaining() != 0 || state > 1 || read.hashed_prefix > read.sealed_length) {
    return false;
  }
  std::memcpy(read.digest.data(), digest, read.digest.size());
  *seal = read;
  return true;
}

Status SealOf(File& file, std::uint64_t original_length, std::uint64_t hashed_prefix,
              ArchiveSeal* seal) {
  std::uint64_t length = 0;
  if (ErrorCode e = file.Size(&length)) return IoError("cannot read the archive", e);
  const std::uint64_t prefix = std::min(hashed_prefix, length);
  std::vector<std::uint8_t> pieces(24);
  StoreU64(pieces.data(), original_length);
  StoreU64(pieces.data() + 8, length);
  StoreU64(pieces.data() + 16, prefix);
  if (Status s = DigestPieces(file, {0, prefix}, &pieces); !s) return s;
  const std::uint64_t appended = std::max(original_length, prefix);
  if (appended < length) {
    if (Status s = DigestPieces(file, {appended, length}, &pieces); !s) return s;
  }
  seal->sealed = true;
  seal->original_length = original_length;
  seal->sealed_length = length;
  seal->hashed_prefix = prefix;
  seal->digest = ComputeMd5(pieces.data(), pieces.size());
  return Status::Ok();
}

}  // namespace quillon::img
