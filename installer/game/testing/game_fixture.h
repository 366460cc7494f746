#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "installer/util/bytes.h"

// Small archives and package records made by code, for the archive and model tests.
namespace quillon::gametest {

struct FixtureEntry {
  std::string name;
  std::uint32_t offset = 0;  // sectors
  std::string data;          // padded to whole sectors by the builder; size from it
  std::uint32_t size = 0;    // sectors; 0 = from the data
};

// A San Andreas archive: header "VER2", the directory, each entry's data at its offset.
std::string SaArchiveBytes(const std::vector<FixtureEntry>& entries);
// Entry data of `n` bytes made from a seed, so each entry is recognisable.
std::string Pattern(std::size_t n, char seed);

// What a reader of the archive sees: each entry's name and its size x 2048 bytes, in directory
// order. Empty on a malformed archive.
std::vector<std::pair<std::string, std::string>> ReaderView(const std::string& archive);

// One IMG file record (1178 bytes) with `data` following when `with_data`.
std::vector<std::uint8_t> ImgRecord(const std::string& archive_path, const std::string& name,
                                    const std::string& data, bool with_data = true);

struct CatalogueModel {
  std::uint32_t number = 0;
  std::string picture;
  std::string sheet;
};
struct CataloguePage {
  std::uint16_t kind = 1;
  std::string text;
  std::vector<CatalogueModel> models;
};
std::vector<std::uint8_t> V6Payload(std::uint32_t flags, const std::vector<CataloguePage>& pages);

// A model sheet naming the model and listing its archive file names under "N3".
std::string Sheet(std::uint32_t number, const std::string& en_name,
                  const std::vector<std::string>& files);

}  // namespace quillon::gametest
