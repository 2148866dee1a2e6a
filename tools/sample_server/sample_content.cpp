#include "tools/sample_server/sample_content.h"

#include <fstream>
#include <sstream>

#include "zelvo/build_paths.h"

namespace zelvo::sample {

namespace {

std::optional<nlohmann::json> readFile(const std::filesystem::path& path, std::string& error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = "cannot read " + path.string();
    return std::nullopt;
  }
  std::stringstream text;
  text << in.rdbuf();
  auto value = nlohmann::json::parse(text.str(), nullptr, false);
  if (value.is_discarded()) {
    error = path.string() + " is not JSON";
    return std::nullopt;
  }
  return value;
}

}  // namespace

std::optional<SampleContent> SampleContent::load(const std::filesystem::path& folder,
                                                 std::string& error) {
  SampleContent content;
  content.folder = folder;
  const std::pair<const char*, nlohmann::json*> files[] = {
      {"accounts.json", &content.accounts}, {"items.json", &content.items},
      {"knows.json", &content.knows},       {"daily.json", &content.daily},
      {"messages.json", &content.messages}, {"banners.json", &content.banners},
      {"schools.json", &content.schools},   {"talks.json", &content.talks},
      {"problems.json", &content.problems}};
  for (auto& [name, target] : files) {
    auto value = readFile(folder / name, error);
    if (!value) return std::nullopt;
    *target = std::move(*value);
  }
  return content;
}

std::filesystem::path SampleContent::defaultFolder() { return ZELVO_SAMPLE_CONTENT_DIR; }

std::filesystem::path SampleContent::drawnPicturesFolder() { return ZELVO_SAMPLE_PICTURES_DIR; }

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
