/*
 * Loads the sample content from disk into one SampleContent and looks items up in it. Loading is
 * all or nothing: the first file that fails ends it, and its reason travels up through the shared
 * error string. The fixed files are read first, then the items folder, then the topics from the
 * app's resources.
 */
#include "tools/sample_server/sample_content.h"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <vector>

#include "zelvo/build_paths.h"

namespace zelvo::sample {

namespace {

// The items of every file of the folder, the files in name order.
std::optional<nlohmann::json> readItemFiles(const std::filesystem::path& folder, std::string& error) {
  std::error_code failure;
  std::vector<std::filesystem::path> files;
  for (const auto& file : std::filesystem::directory_iterator(folder, failure)) {
    if (file.path().extension() == ".json") files.push_back(file.path());
  }
  if (failure) {
    error = "cannot list " + folder.string();
    return std::nullopt;
  }
  // Directory order is unspecified; sorting keeps the item order the same from run to run, which
  // also decides which item wins when an id occurs twice.
  std::sort(files.begin(), files.end());
  nlohmann::json items = nlohmann::json::array();
  for (const auto& file : files) {
    auto value = readJSONFile(file, error);
    if (!value) return std::nullopt;
    if (!value->is_array()) {
      error = file.string() + " is not a list of items";
      return std::nullopt;
    }
    for (auto& entry : *value) items.push_back(std::move(entry));
  }
  return items;
}

}  // namespace

std::optional<nlohmann::json> readJSONFile(const std::filesystem::path& path, std::string& error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = "cannot read " + path.string();
    return std::nullopt;
  }
  std::stringstream text;
  text << in.rdbuf();
  // With exceptions turned off, bad input, an empty file included, comes back as a discarded value
  // instead of a throw.
  auto value = nlohmann::json::parse(text.str(), nullptr, false);
  if (value.is_discarded()) {
    error = path.string() + " is not JSON";
    return std::nullopt;
  }
  return value;
}

std::optional<SampleContent> SampleContent::load(const std::filesystem::path& folder,
                                                 std::string& error) {
  SampleContent content;
  content.folder = folder;
  // Pairs each file with the member it fills; the pointers refer to the local content, so it must
  // stay in place until the loop is done.
  const std::pair<const char*, nlohmann::json*> files[] = {
      {"accounts.json", &content.accounts}, {"knows.json", &content.knows},
      {"daily.json", &content.daily},
      {"messages.json", &content.messages}, {"banners.json", &content.banners},
      {"schools.json", &content.schools},   {"talks.json", &content.talks},
      {"problems.json", &content.problems}};
  for (auto& [name, target] : files) {
    auto value = readJSONFile(folder / name, error);
    if (!value) return std::nullopt;
    *target = std::move(*value);
  }
  auto items = readItemFiles(folder / "items", error);
  if (!items) return std::nullopt;
  content.items = std::move(*items);
  auto topics = SampleTopics::load(resourcesFolder(), error);
  if (!topics) return std::nullopt;
  content.topics = std::move(*topics);
  return content;
}

std::filesystem::path SampleContent::defaultFolder() { return ZELVO_SAMPLE_CONTENT_DIR; }

std::filesystem::path SampleContent::drawnPicturesFolder() { return ZELVO_SAMPLE_PICTURES_DIR; }

std::filesystem::path SampleContent::resourcesFolder() { return ZELVO_RESOURCES_DIR; }

// A linear search in which the first match wins. Entries without an "item" object are skipped, and
// a numeric id never equals the text qid. The pointer leads into items, so it holds only while
// this content lives and items is not changed.
const nlohmann::json* SampleContent::item(const std::string& qid) const {
  for (auto& entry : items) {
    auto item = entry.find("item");
    if (item == entry.end() || !item->is_object()) continue;
    auto id = item->find("id");
    if (id != item->end() && *id == qid) return &*item;
  }
  return nullptr;
}

}  // namespace zelvo::sample
