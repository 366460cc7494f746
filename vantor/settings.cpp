#include "vantor/settings.h"

#include <cstring>

namespace vantor {
namespace {

constexpr std::uint8_t kFileVersion = 1;

bool IsZero(const Vector& v) { return v.x == 0 && v.y == 0 && v.z == 0; }

template <typename T>
void Put(std::string* out, T value) {
  char bytes[sizeof(T)];
  std::memcpy(bytes, &value, sizeof(T));
  out->append(bytes, sizeof(T));
}

template <typename T>
void PutAt(std::string* out, std::size_t at, T value) {
  std::memcpy(out->data() + at, &value, sizeof(T));
}

// Reads little-endian fields from a byte string; every read after the end fails.
class Reader {
 public:
  explicit Reader(const std::string& bytes) : bytes_(bytes) {}
  template <typename T>
  bool Get(T* value) {
    if (bytes_.size() - position_ < sizeof(T)) return false;
    std::memcpy(value, bytes_.data() + position_, sizeof(T));
    position_ += sizeof(T);
    return true;
  }
  bool GetVector(Vector* v) { return Get(&v->x) && Get(&v->y) && Get(&v->z); }

 private:
  const std::string& bytes_;
  std::size_t position_ = 0;
};

// Writes the non-zero entries of a table behind their count.
void PutEntries(std::string* out, const Vector* table, int size) {
  const std::size_t count_at = out->size();
  Put<std::int32_t>(out, 0);
  std::int32_t count = 0;
  for (int i = 0; i < size; ++i) {
    if (IsZero(table[i])) continue;
    Put<std::int32_t>(out, i);
    Put(out, table[i].x);
    Put(out, table[i].y);
    Put(out, table[i].z);
    ++count;
  }
  PutAt(out, count_at, count);
}

// Reads a count and its entries into `table`; false once the bytes end.
bool GetEntries(Reader* reader, Vector* table, int size) {
  std::int32_t count = 0;
  if (!reader->Get(&count)) return false;
  for (std::int32_t i = 0; i < count; ++i) {
    std::int32_t number = 0;
    Vector offsets{};
    if (!reader->Get(&number) || !reader->GetVector(&offsets)) return false;
    if (number >= 0 && number < size) table[number] = offsets;
  }
  return true;
}

}  // namespace

void Settings::SetDefaults() {
  std::memset(character_offsets, 0, sizeof(character_offsets));
  std::memset(vehicle_offsets, 0, sizeof(vehicle_offsets));
  near_clip = 0.03f;
  field_of_view = 100.0f;
  sensitivity = 1.0f;
  flags[0] = 1;
  flags[1] = 0;
  flags[2] = 1;
  flags[3] = 0;
}

Vector* Settings::CharacterOffsets(int model) {
  if (model < 0 || model >= kCharacterEntries) return nullptr;
  return &character_offsets[model];
}

Vector* Settings::VehicleOffsets(int model) {
  const int entry = model - kFirstVehicleModel;
  if (entry < 0 || entry >= kVehicleEntries) return nullptr;
  return &vehicle_offsets[entry];
}

std::string SerializeSettings(const Settings& settings) {
  std::string out;
  Put(&out, kFileVersion);
  PutEntries(&out, settings.character_offsets, Settings::kCharacterEntries);
  PutEntries(&out, settings.vehicle_offsets, Settings::kVehicleEntries);
  Put(&out, settings.near_clip);
  Put(&out, settings.field_of_view);
  Put(&out, settings.sensitivity);
  for (std::uint8_t flag : settings.flags) Put(&out, flag);
  return out;
}

bool ParseSettings(const std::string& bytes, Settings* settings) {
  Reader reader(bytes);
  std::uint8_t version = 0;
  if (!reader.Get(&version) || version != kFileVersion) return false;
  settings->SetDefaults();
  if (!GetEntries(&reader, settings->character_offsets, Settings::kCharacterEntries)) return true;
  if (!GetEntries(&reader, settings->vehicle_offsets, Settings::kVehicleEntries)) return true;
  if (!reader.Get(&settings->near_clip) || !reader.Get(&settings->field_of_view) ||
      !reader.Get(&settings->sensitivity)) {
    return true;
  }
  for (std::uint8_t& flag : settings->flags) {
    if (!reader.Get(&flag)) break;
  }
  return true;
}

}  // namespace vantor
