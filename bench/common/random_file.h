// Writes scratch files of pseudo-random bytes for the benchmarks: incompressible, and the same
// bytes for the same seed in every run.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>

namespace quillon::bench {

void WriteRandomFile(const std::filesystem::path& path, std::size_t size, std::uint64_t seed);

}  // namespace quillon::bench
