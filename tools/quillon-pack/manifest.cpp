#include "tools/quillon-pack/manifest.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <initializer_list>
#include <iterator>
#include <limits>
#include <memory>

#include "installer/platform/whole_file.h"
#include "installer/util/path.h"
#include "installer/util/text.h"

namespace quillon::pack {
namespace {

using nlohmann::json;

Status FieldError(const std::string& field, const std::string& problem) {
  return Status::InvalidArgument("manifest: " + field + " " + problem);
}

std::string Index(const std::string& name, std::size_t i) {
  return name + "[" + std::to_string(i) + "]";
}

Status OnlyKnownFields(const json& object, const std::string& field,
                       std::initializer_list<const char*> known) {
  if (!object.is_object()) return FieldError(field, "must be an object");
  for (const auto& [key, value] : object.items()) {
    bool ok = false;
    for (const char* k : known) ok = ok || key == k;
    if (!ok) {
      return Status::InvalidArgument("manifest: unknown field " + (field.empty() ? key : field + "." + key));
    }
  }
  return Status::Ok();
}

Status GetText(const json& object, const char* key, const std::string& field, std::string* out) {
  auto it = object.find(key);
  if (it == object.end()) return Status::Ok();
  if (!it->is_string()) return FieldError(field, "must be a text");
  *out = it->get<std::string>();
  return Status::Ok();
}

Status GetU32(const json& object, const char* key, const std::string& field, std::uint32_t* out) {
  auto it = object.find(key);
  if (it == object.end()) return Status::Ok();
  if (!it->is_number_unsigned() ||
      it->get<std::uint64_t>() > std::numeric_limits<std::uint32_t>::max()) {
    return FieldError(field, "must be a whole number from 0 to 4294967295");
  }
  *out = static_cast<std::uint32_t>(it->get<std::uint64_t>());
  return Status::Ok();
}

Status GetArray(const json& object, const char* key, const std::string& field, const json** out) {
  *out = nullptr;
  auto it = object.find(key);
  if (it == object.end()) return Status::Ok();
  if (!it->is_array()) return FieldError(field, "must be a list");
  *out = &*it;
  return Status::Ok();
}

bool IsAbsolute(const std::string& file) {
  return (!file.empty() && path::IsSeparator(file[0])) || (file.size() >= 2 && file[1] == ':');
}

std::string Resolve(const std::string& base, const std::string& file) {
  if (base.empty() || IsAbsolute(file)) return file;
  return path::Join(base, file);
}

Status GetSource(const json& object, const std::string& field, const std::string& base,
                 std::string* relative, std::string* resolved) {
  if (Status s = GetText(object, "source", field, relative); !s) return s;
  if (relative->empty()) return FieldError(field, "must name a file");
  *resolved = Resolve(base, *relative);
  return Status::Ok();
}

Status ParseMod(const json& mod, ModDescription* out) {
  if (Status s = OnlyKnownFields(mod, "mod", {"name", "type", "number", "game", "default_path",
                                              "published", "description"});
      !s) {
    return s;
  }
  if (!mod.contains("name")) return Status::InvalidArgument("manifest: mod.name is missing");
  if (Status s = GetText(mod, "name", "mod.name", &out->name); !s) return s;
  if (out->name.empty()) return FieldError("mod.name", "must not be empty");
  if (Status s = GetU32(mod, "type", "mod.type", &out->type); !s) return s;
  if (Status s = GetU32(mod, "number", "mod.number", &out->number); !s) return s;
  if (Status s = GetU32(mod, "game", "mod.game", &out->game); !s) return s;
  if (Status s = GetText(mod, "default_path", "mod.default_path", &out->default_path); !s) return s;
  if (Status s = GetText(mod, "description", "mod.description", &out->description); !s) return s;
  if (auto it = mod.find("published"); it != mod.end()) {
    if (!it->is_boolean()) return FieldError("mod.published", "must be true or false");
    out->published = it->get<bool>();
  }
  return Status::Ok();
}

Status ParseScreenshots(const json& list, const std::string& base, std::vector<Screenshot>* out) {
  for (std::size_t i = 0; i < list.size(); ++i) {
    const std::string field = Index("screenshots", i);
    if (!list[i].is_string() || list[i].get<std::string>().empty()) {
      return FieldError(field, "must name a picture file");
    }
    const std::string file = list[i].get<std::string>();
    const std::string name = LowerCase(path::FileName(file));
    const auto ends = [&](const char* ext) {
      const std::string e(ext);
      return name.size() > e.size() && name.compare(name.size() - e.size(), e.size(), e) == 0;
    };
    Screenshot shot;
    if (ends(".png")) shot.kind = format::kPng;
    else if (ends(".jpg") || ends(".jpeg")) shot.kind = format::kJpeg;
    else if (ends(".bmp")) shot.kind = format::kBmp;
    else if (ends(".gif")) shot.kind = format::kGif;
    else return FieldError(field, "\"" + file + "\" is not a .png, .jpg, .jpeg, .bmp or .gif file");
    shot.source = Resolve(base, file);
    out->push_back(shot);
  }
  return Status::Ok();
}

Status ParseTags(const json& list, std::vector<Tag>* out) {
  for (std::size_t i = 0; i < list.size(); ++i) {
    const std::string field = Index("tags", i);
    if (Status s = OnlyKnownFields(list[i], field, {"number", "value", "text"}); !s) return s;
    if (!list[i].contains("number")) return Status::InvalidArgument("manifest: " + field + ".number is missing");
    Tag tag;
    if (Status s = GetU32(list[i], "number", field + ".number", &tag.number); !s) return s;
    if (Status s = GetU32(list[i], "value", field + ".value", &tag.value); !s) return s;
    if (Status s = GetText(list[i], "text", field + ".text", &tag.text); !s) return s;
    out->push_back(tag);
  }
  return Status::Ok();
}

Status ParseCopy(const json& list, const std::string& field, const std::string& base,
                 CopyAction* out) {
  for (std::size_t i = 0; i < list.size(); ++i) {
    const std::string at = Index(field, i);
    if (Status s = OnlyKnownFields(list[i], at, {"source", "path", "folder"}); !s) return s;
    CopyEntry entry;
    std::string relative;
    if (Status s = GetSource(list[i], at + ".source", base, &relative, &entry.source); !s) return s;
    entry.path = relative;
    if (Status s = GetText(list[i], "path", at + ".path", &entry.path); !s) return s;
    if (Status s = GetText(list[i], "folder", at + ".folder", &entry.folder); !s) return s;
    out->files.push_back(entry);
  }
  return Status::Ok();
}

Status ParseDelete(const json& list, const std::string& field, DeleteAction* out) {
  for (std::size_t i = 0; i < list.size(); ++i) {
    const std::string at = Index(field, i);
    if (Status s = OnlyKnownFields(list[i], at, {"path", "folder"}); !s) return s;
    if (!list[i].contains("path")) return Status::InvalidArgument("manifest: " + at + ".path is missing");
    DeleteEntry entry;
    if (Status s = GetText(list[i], "path", at + ".path", &entry.path); !s) return s;
    if (Status s = GetText(list[i], "folder", at + ".folder", &entry.folder); !s) return s;
    out->files.push_back(entry);
  }
  return Status::Ok();
}

// A type given as its number or its word ("equals", "insert_after").
Status GetType(const json& object, const char* key, const std::string& field,
               std::initializer_list<const char*> words, std::uint32_t* out) {
  auto it = object.find(key);
  if (it == object.end()) return Status::Ok();
  if (it->is_string()) {
    std::uint32_t n = 0;
    for (const char* word : words) {
      if (it->get<std::string>() == word) {
        *out = n;
        return Status::Ok();
      }
      ++n;
    }
  } else if (it->is_number_unsigned() && it->get<std::uint64_t>() < words.size()) {
    *out = static_cast<std::uint32_t>(it->get<std::uint64_t>());
    return Status::Ok();
  }
  std::string known;
  for (const char* word : words) known += std::string(known.empty() ? "" : ", ") + "\"" + word + "\"";
  return FieldError(field, "must be one of " + known + " or its number");
}

Status GetBool(const json& object, const char* key, const std::string& field, bool* out) {
  auto it = object.find(key);
  if (it == object.end()) return Status::Ok();
  if (!it->is_boolean()) return FieldError(field, "must be true or false");
  *out = it->get<bool>();
  return Status::Ok();
}

Status Require(const json& object, const char* key, const std::string& at) {
  if (object.contains(key)) return Status::Ok();
  return Status::InvalidArgument("manifest: " + at + "." + key + " is missing");
}

Status ParseReplaceString(const json& list, const std::string& field, ReplaceStringAction* out) {
  for (std::size_t i = 0; i < list.size(); ++i) {
    const std::string at = Index(field, i);
    const json& e = list[i];
    if (Status s = OnlyKnownFields(e, at, {"path", "folder", "search", "replacement",
                                           "search_type", "replace_type", "inserting"});
        !s) {
      return s;
    }
    for (const char* key : {"path", "search"}) {
      if (Status s = Require(e, key, at); !s) return s;
    }
    ReplaceStringEntry entry;
    entry.search_type = 1;
    entry.inserting = true;
    if (Status s = GetText(e, "path", at + ".path", &entry.path); !s) return s;
    if (Status s = GetText(e, "folder", at + ".folder", &entry.folder); !s) return s;
    if (Status s = GetText(e, "search", at + ".search", &entry.search); !s) return s;
    if (Status s = GetText(e, "replacement", at + ".replacement", &entry.replacement); !s) return s;
    if (Status s = GetType(e, "search_type", at + ".search_type",
                           {"begins", "equals", "contains"}, &entry.search_type);
        !s) {
      return s;
    }
    if (Status s = GetType(e, "replace_type", at + ".replace_type",
                           {"replace", "insert_before", "insert_after", "delete"},
                           &entry.replace_type);
        !s) {
      return s;
    }
    if (Status s = GetBool(e, "inserting", at + ".inserting", &entry.inserting); !s) return s;
    out->entries.push_back(entry);
  }
  return Status::Ok();
}

Status ParseSettings(const json& list, const std::string& field, SettingsAction* out) {
  for (std::size_t i = 0; i < list.size(); ++i) {
    const std::string at = Index(field, i);
    const json& e = list[i];
    if (Status s = OnlyKnownFields(e, at, {"path", "key", "values", "key_index"}); !s) return s;
    for (const char* key : {"path", "key"}) {
      if (Status s = Require(e, key, at); !s) return s;
    }
    SettingsEntry entry;
    std::uint32_t key_index = 0;
    if (Status s = GetText(e, "path", at + ".path", &entry.path); !s) return s;
    if (Status s = GetText(e, "key", at + ".key", &entry.key); !s) return s;
    if (Status s = GetText(e, "values", at + ".values", &entry.values); !s) return s;
    if (Status s = GetU32(e, "key_index", at + ".key_index", &key_index); !s) return s;
    if (key_index > 255) return FieldError(at + ".key_index", "must be a whole number from 0 to 255");
    entry.key_index = static_cast<std::uint8_t>(key_index);
    out->entries.push_back(entry);
  }
  return Status::Ok();
}

Status ParseRegistry(const json& list, const std::string& field, RegistryAction* out) {
  for (std::size_t i = 0; i < list.size(); ++i) {
    const std::string at = Index(field, i);
    const json& e = list[i];
    if (Status s = OnlyKnownFields(e, at, {"model", "mod_id", "name"}); !s) return s;
    if (Status s = Require(e, "model", at); !s) return s;
    RegistryEntry entry;
    if (Status s = GetU32(e, "model", at + ".model", &entry.model); !s) return s;
    if (Status s = GetU32(e, "mod_id", at + ".mod_id", &entry.mod_id); !s) return s;
    if (Status s = GetText(e, "name", at + ".name", &entry.name); !s) return s;
    out->entries.push_back(entry);
  }
  return Status::Ok();
}

Status ParseImport(const json& list, const std::string& field, const std::string& base,
                   ArchiveImportAction* out) {
  for (std::size_t i = 0; i < list.size(); ++i) {
    const std::string at = Index(field, i);
    if (Status s = OnlyKnownFields(list[i], at, {"source", "archive", "name"}); !s) return s;
    if (Status s = Require(list[i], "archive", at); !s) return s;
    ArchiveImportEntry entry;
    std::string relative;
    if (Status s = GetSource(list[i], at + ".source", base, &relative, &entry.source); !s) return s;
    entry.name = path::FileName(relative);
    if (Status s = GetText(list[i], "archive", at + ".archive", &entry.archive); !s) return s;
    if (Status s = GetText(list[i], "name", at + ".name", &entry.name); !s) return s;
    out->files.push_back(entry);
  }
  return Status::Ok();
}

Status ParseArchiveDelete(const json& list, const std::string& field, ArchiveDeleteAction* out) {
  for (std::size_t i = 0; i < list.size(); ++i) {
    const std::string at = Index(field, i);
    if (Status s = OnlyKnownFields(list[i], at, {"archive", "name"}); !s) return s;
    for (const char* key : {"archive", "name"}) {
      if (Status s = Require(list[i], key, at); !s) return s;
    }
    ArchiveDeleteEntry entry;
    if (Status s = GetText(list[i], "archive", at + ".archive", &entry.archive); !s) return s;
    if (Status s = GetText(list[i], "name", at + ".name", &entry.name); !s) return s;
    out->files.push_back(entry);
  }
  return Status::Ok();
}

// Text that goes into a line of an ini text: no line breaks; a key also no "=" and a section
// name no "]".
Status CheckIniText(const std::string& text, const std::string& field, const char* forbidden) {
  if (text.find_first_of(std::string("\r\n") + forbidden) != std::string::npos) {
    return FieldError(field, std::string("must not contain line breaks") +
                                 (*forbidden ? std::string(" or \"") + forbidden + "\"" : ""));
  }
  return Status::Ok();
}

// {"en": "text", ...} as ini lines "en=text".
Status IniLines(const json& object, const std::string& field, std::string* out) {
  if (!object.is_object()) return FieldError(field, "must be an object of texts");
  for (const auto& [key, value] : object.items()) {
    const std::string at = field + "." + key;
    if (key.empty()) return FieldError(field, "must not have an empty key");
    if (Status s = CheckIniText(key, at, "="); !s) return s;
    if (!value.is_string()) return FieldError(at, "must be a text");
    if (Status s = CheckIniText(value.get<std::string>(), at, ""); !s) return s;
    *out += key + "=" + value.get<std::string>() + "\r\n";
  }
  return Status::Ok();
}

// The model sheet: [number] with the names, [N3] with the files, then the further sections.
Status ParseModel(const json& model, const std::string& at, const std::string& base,
                  ReplaceableModel* out) {
  if (Status s = OnlyKnownFields(model, at, {"number", "picture", "names", "files", "sections"});
      !s) {
    return s;
  }
  for (const char* key : {"number", "picture", "names", "files"}) {
    if (Status s = Require(model, key, at); !s) return s;
  }
  if (Status s = GetU32(model, "number", at + ".number", &out->number); !s) return s;
  std::string picture;
  if (Status s = GetText(model, "picture", at + ".picture", &picture); !s) return s;
  const std::string lower = LowerCase(path::FileName(picture));
  if (lower.size() <= 4 || lower.compare(lower.size() - 4, 4, ".png") != 0) {
    return FieldError(at + ".picture", "must name a .png file");
  }
  out->picture = Resolve(base, picture);
  std::string& sheet = out->sheet;
  sheet = "[" + std::to_string(out->number) + "]\r\n";
  if (Status s = IniLines(model["names"], at + ".names", &sheet); !s) return s;
  const json& files = model["files"];
  if (!files.is_array()) return FieldError(at + ".files", "must be a list");
  sheet += "[N3]\r\n";
  for (std::size_t i = 0; i < files.size(); ++i) {
    const std::string field = Index(at + ".files", i);
    if (!files[i].is_string()) return FieldError(field, "must be a text");
    if (Status s = CheckIniText(files[i].get<std::string>(), field, ""); !s) return s;
    sheet += std::to_string(i) + "=" + files[i].get<std::string>() + "\r\n";
  }
  if (auto it = model.find("sections"); it != model.end()) {
    if (!it->is_object()) return FieldError(at + ".sections", "must be an object of sections");
    for (const auto& [name, keys] : it->items()) {
      const std::string field = at + ".sections." + name;
      if (name.empty()) return FieldError(at + ".sections", "must not have an empty name");
      if (Status s = CheckIniText(name, field, "]"); !s) return s;
      sheet += "[" + name + "]\r\n";
      if (Status s = IniLines(keys, field, &sheet); !s) return s;
    }
  }
  return Status::Ok();
}

Status ParseModels(const json& models, const std::string& base, ModelCatalogue* out) {
  if (Status s = OnlyKnownFields(models, "models", {"changeable", "pages"}); !s) return s;
  if (Status s = GetBool(models, "changeable", "models.changeable", &out->changeable); !s) return s;
  const json* pages = nullptr;
  if (Status s = GetArray(models, "pages", "models.pages", &pages); !s) return s;
  if (!pages || pages->empty()) return FieldError("models.pages", "must list at least one page");
  for (std::size_t i = 0; i < pages->size(); ++i) {
    const std::string at = Index("models.pages", i);
    const json& p = (*pages)[i];
    if (Status s = OnlyKnownFields(p, at, {"kind", "captions", "models"}); !s) return s;
    ModelPage page;
    std::uint32_t kind = 1;
    if (Status s = GetU32(p, "kind", at + ".kind", &kind); !s) return s;
    if (kind > 0xFFFF) return FieldError(at + ".kind", "must be a whole number from 0 to 65535");
    page.kind = static_cast<std::uint16_t>(kind);
    page.text = "[" + std::to_string(kind) + "]\r\n";
    if (auto it = p.find("captions"); it != p.end()) {
      if (Status s = IniLines(*it, at + ".captions", &page.text); !s) return s;
    }
    const json* list = nullptr;
    if (Status s = GetArray(p, "models", at + ".models", &list); !s) return s;
    for (std::size_t j = 0; list && j < list->size(); ++j) {
      ReplaceableModel model;
      if (Status s = ParseModel((*list)[j], Index(at + ".models", j), base, &model); !s) return s;
      page.models.push_back(std::move(model));
    }
    out->pages.push_back(std::move(page));
  }
  return Status::Ok();
}

// The catalogue selects the model the mod was built for by tag 10; without it the installer
// stops reading the catalogue after its first model.
Status CheckBuiltForModel(const PackageContents& contents) {
  const Tag* built_for = nullptr;
  for (const Tag& tag : contents.tags) {
    if (tag.number == 10) built_for = &tag;
  }
  if (built_for) {
    for (const ModelPage& page : contents.models->pages) {
      for (const ReplaceableModel& model : page.models) {
        if (model.number == built_for->value && model.number != 0) return Status::Ok();
      }
    }
  }
  return Status::InvalidArgument(
      "manifest: models needs a tag {\"number\": 10, \"value\": N} where N is the number of "
      "the catalogue's model that the mod was built for");
}

Status ParseActions(const json& list, const std::string& base, std::vector<PackageAction>* out) {
  for (std::size_t i = 0; i < list.size(); ++i) {
    const std::string at = Index("actions", i);
    const json& action = list[i];
    if (!action.is_object() || action.size() != 1) {
      return FieldError(at, "must be an object with one field naming the action");
    }
    const std::string kind = action.begin().key();
    const json& entries = action.begin().value();
    const std::string field = at + "." + kind;
    if (kind != "copy" && kind != "delete" && kind != "replace_string" && kind != "settings" &&
        kind != "registry" && kind != "import" && kind != "delete_from_archive") {
      return Status::InvalidArgument("manifest: unknown action " + field +
                           " (use \"copy\", \"delete\", \"replace_string\", \"settings\", "
                           "\"registry\", \"import\" or \"delete_from_archive\")");
    }
    if (!entries.is_array()) return FieldError(field, "must be a list");
    if (kind == "copy") {
      CopyAction copy;
      if (Status s = ParseCopy(entries, field, base, &copy); !s) return s;
      out->push_back(std::move(copy));
    } else if (kind == "delete") {
      DeleteAction del;
      if (Status s = ParseDelete(entries, field, &del); !s) return s;
      out->push_back(std::move(del));
    } else if (kind == "replace_string") {
      ReplaceStringAction edits;
      if (Status s = ParseReplaceString(entries, field, &edits); !s) return s;
      out->push_back(std::move(edits));
    } else if (kind == "import") {
      ArchiveImportAction import;
      if (Status s = ParseImport(entries, field, base, &import); !s) return s;
      out->push_back(std::move(import));
    } else if (kind == "delete_from_archive") {
      ArchiveDeleteAction removal;
      if (Status s = ParseArchiveDelete(entries, field, &removal); !s) return s;
      out->push_back(std::move(removal));
    } else if (kind == "settings") {
      SettingsAction settings;
      if (Status s = ParseSettings(entries, field, &settings); !s) return s;
      out->push_back(std::move(settings));
    } else {
      RegistryAction registry;
      if (Status s = ParseRegistry(entries, field, &registry); !s) return s;
      out->push_back(std::move(registry));
    }
  }
  return Status::Ok();
}

// "skin": {"atlas": "skin.png", "document": "skin.json"}, both paths beside the manifest.
Status ParseSkin(const json& skin, const std::string& base, SkinFiles* out) {
  if (Status s = OnlyKnownFields(skin, "skin", {"atlas", "document"}); !s) return s;
  for (const char* key : {"atlas", "document"}) {
    if (Status s = Require(skin, key, "skin"); !s) return s;
  }
  std::string atlas, document;
  if (Status s = GetText(skin, "atlas", "skin.atlas", &atlas); !s) return s;
  if (Status s = GetText(skin, "document", "skin.document", &document); !s) return s;
  const std::string lower = LowerCase(path::FileName(atlas));
  if (lower.size() <= 4 || lower.compare(lower.size() - 4, 4, ".png") != 0) {
    return FieldError("skin.atlas", "must name a .png file");
  }
  out->atlas = Resolve(base, atlas);
  out->document = Resolve(base, document);
  return Status::Ok();
}

// nlohmann's messages start with "[json.exception.parse_error.101] "; the rest is for people.
std::string ParseErrorText(const std::string& what) {
  const std::size_t end = what.find("] ");
  return what.rfind("[json.", 0) == 0 && end != std::string::npos ? what.substr(end + 2) : what;
}

}  // namespace

Status ParseManifest(std::string_view text, const std::string& base_folder, PackageContents* contents) {
  json root;
  try {
    root = json::parse(text);
  } catch (const json::exception& e) {
    return Status::InvalidArgument("manifest is not valid JSON: " + ParseErrorText(e.what()));
  }
  *contents = PackageContents{};
  if (Status s = OnlyKnownFields(root, "", {"mod", "screenshots", "tags", "actions", "models", "skin"});
      !s) {
    return root.is_object() ? s : Status::InvalidArgument("manifest: must be a JSON object");
  }
  if (!root.contains("mod")) return Status::InvalidArgument("manifest: mod is missing");
  if (Status s = ParseMod(root["mod"], &contents->mod); !s) return s;
  const json* list = nullptr;
  if (Status s = GetArray(root, "screenshots", "screenshots", &list); !s) return s;
  if (list) {
    if (Status s = ParseScreenshots(*list, base_folder, &contents->screenshots); !s) return s;
  }
  if (Status s = GetArray(root, "tags", "tags", &list); !s) return s;
  if (list) {
    if (Status s = ParseTags(*list, &contents->tags); !s) return s;
  }
  if (Status s = GetArray(root, "actions", "actions", &list); !s) return s;
  if (list) {
    if (Status s = ParseActions(*list, base_folder, &contents->actions); !s) return s;
  }
  if (root.contains("models")) {
    contents->models.emplace();
    if (Status s = ParseModels(root["models"], base_folder, &*contents->models); !s) return s;
    if (Status s = CheckBuiltForModel(*contents); !s) return s;
  }
  if (root.contains("skin")) {
    contents->skin.emplace();
    if (Status s = ParseSkin(root["skin"], base_folder, &*contents->skin); !s) return s;
  }
  return Status::Ok();
}

namespace {

// The model picker lays its pictures on frames of this size; a larger picture would be cut.
constexpr std::uint32_t kModelPictureWidth = 128;
constexpr std::uint32_t kModelPictureHeight = 96;

Status CheckModelPictures(FileSystem& fs, const ModelCatalogue& models) {
  for (std::size_t i = 0; i < models.pages.size(); ++i) {
    for (std::size_t j = 0; j < models.pages[i].models.size(); ++j) {
      const std::string field =
          Index(Index("models.pages", i) + ".models", j) + ".picture";
      std::vector<std::uint8_t> png;
      if (Status s = ReadWholeFile(fs, models.pages[i].models[j].picture, &png); !s) {
        return s.Within(field);
      }
      // The PNG signature, then the IHDR chunk: its width and height, big-endian.
      static constexpr std::uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
      if (png.size() < 24 || !std::equal(std::begin(kSignature), std::end(kSignature), png.begin()) ||
          std::string(png.begin() + 12, png.begin() + 16) != "IHDR") {
        return FieldError(field, "is not a PNG picture");
      }
      const auto big_endian = [&png](std::size_t at) {
        return std::uint32_t{png[at]} << 24 | std::uint32_t{png[at + 1]} << 16 |
               std::uint32_t{png[at + 2]} << 8 | png[at + 3];
      };
      const std::uint32_t width = big_endian(16);
      const std::uint32_t height = big_endian(20);
      if (width > kModelPictureWidth || height > kModelPictureHeight) {
        return FieldError(field, "is " + std::to_string(width) + " x " + std::to_string(height) +
                                     " pixels; the model picker shows pictures of at most " +
                                     std::to_string(kModelPictureWidth) + " x " +
                                     std::to_string(kModelPictureHeight));
      }
    }
  }
  return Status::Ok();
}

}  // namespace

Status PackInstaller(FileSystem& fs, const std::string& manifest_path, const std::string& stub_path,
                     const std::string& out_path, const SkinCheck& check_skin) {
  std::string text;
  if (Status s = ReadWholeFile(fs, manifest_path, &text); !s) return s.Within("manifest");

  PackageContents contents;
  if (Status s = ParseManifest(text, path::Directory(manifest_path), &contents); !s) return s;
  if (contents.skin && check_skin) {
    // A skin the installer would refuse is refused here, where the modder can mend it.
    std::vector<std::uint8_t> atlas;
    std::string document;
    if (Status s = ReadWholeFile(fs, contents.skin->atlas, &atlas); !s) {
      return s.Within("skin.atlas");
    }
    if (Status s = ReadWholeFile(fs, contents.skin->document, &document); !s) {
      return s.Within("skin.document");
    }
    if (Status s = check_skin(atlas, document); !s) {
      return Status::InvalidArgument("skin " + contents.skin->document + ": " + s.message());
    }
  }
  if (contents.models) {
    if (Status s = CheckModelPictures(fs, *contents.models); !s) return s;
  }
  return WriteInstallerFile(fs, stub_path, contents, out_path);
}

}  // namespace quillon::pack
