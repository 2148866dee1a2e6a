#pragma once

#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "tools/sample_server/sample_topics.h"

namespace zelvo::sample {

// What the sample server hands out, read once from the JSON files of its content folder:
//   accounts.json  the SMS code, the students (phone, password, profile, targets, favourites,
//                  wrong items, statistics) and the numbers that have no account
//   items/         one file a subject: the items in the question page's format, each with its
//                  subject and the topics it is on (textbook sections, comprehensive sections)
//   knows.json     knowledge points by id
//   daily.json     daily questions by stage, handed out from today on
//   messages.json, banners.json, schools.json, talks.json
//   problems.json  Q&A problems on the items, each with its answers and their comments
// and the folders pictures/ and pages/, served as they are; the banners and avatars are drawn at
// build time into a folder of their own, served after pictures/; and the topics of the app's
// resources.
struct SampleContent {
  std::filesystem::path folder;
  nlohmann::json accounts;
  nlohmann::json items;  // every file's items, the files in name order
  nlohmann::json knows;
  nlohmann::json daily;
  nlohmann::json messages;
  nlohmann::json banners;
  nlohmann::json schools;
  nlohmann::json talks;
  nlohmann::json problems;
  SampleTopics topics;

  // Nothing, with the reason in error, when a file is missing or is not JSON. The topics come
  // from the app's resources folder.
  static std::optional<SampleContent> load(const std::filesystem::path& folder, std::string& error);
  // The content folder of the source tree.
  static std::filesystem::path defaultFolder();
  // Where the build draws the banners and avatars.
  static std::filesystem::path drawnPicturesFolder();
  // The app's resources folder of the source tree.
  static std::filesystem::path resourcesFolder();

  // The item with that id (the question page's object), or nullptr.
  const nlohmann::json* item(const std::string& qid) const;
};

// A JSON file; nothing, with the reason in error, when it is missing or is not JSON.
std::optional<nlohmann::json> readJSONFile(const std::filesystem::path& path, std::string& error);

}  // namespace zelvo::sample
