#pragma once

#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

namespace zelvo::sample {

// What the sample server hands out, read once from the JSON files of its content folder:
//   accounts.json  the SMS code, the students (phone, password, profile, targets, favourites,
//                  wrong items, statistics) and the numbers that have no account
//   items.json     items in the question page's format, each with its subject, chapter and topic
//   knows.json     knowledge points by id
//   daily.json     daily questions by stage, handed out from today on
//   messages.json, banners.json, schools.json, talks.json
//   problems.json  Q&A problems on the items, each with its answers and their comments
// and the folders pictures/ and pages/, served as they are; the banners and avatars are drawn at
// build time into a folder of their own, served after pictures/.
struct SampleContent {
  std::filesystem::path folder;
  nlohmann::json accounts;
  nlohmann::json items;
  nlohmann::json knows;
  nlohmann::json daily;
  nlohmann::json messages;
  nlohmann::json banners;
  nlohmann::json schools;
  nlohmann::json talks;
  nlohmann::json problems;

  // Nothing, with the reason in error, when a file is missing or is not JSON.
  static std::optional<SampleContent> load(const std::filesystem::path& folder, std::string& error);
  // The content folder of the source tree.
  static std::filesystem::path defaultFolder();
  // Where the build draws the banners and avatars.
  static std::filesystem::path drawnPicturesFolder();

  // The item with that id (the question page's object), or nullptr.
  const nlohmann::json* item(const std::string& qid) const;
};

}  // namespace zelvo::sample
