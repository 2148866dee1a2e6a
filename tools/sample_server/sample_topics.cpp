/*
 * Builds a graph of topic names for each subject key from the JSON resources and answers what lies
 * below or directly above a name. Loading walks the textbook trees first and the curriculum lists
 * second, and both feed the same two maps through addTopic and addPart; the queries only read
 * those maps. Nodes are merged by name, so one name can have several wholes, and the links need
 * not form a tree.
 */
#include "tools/sample_server/sample_topics.h"

#include <vector>

#include "tools/sample_server/sample_content.h"

namespace zelvo::sample {

namespace {

using nlohmann::json;

// A missing key, a non-string value and a non-object all give an empty string, so callers need
// only test for emptiness.
std::string memberText(const json& object, const char* key) {
  if (!object.is_object()) return "";
  auto found = object.find(key);
  return found != object.end() && found->is_string() ? found->get<std::string>() : "";
}

// The result refers into the object or to one shared empty array, so the object must outlive the
// loop over it.
const json& memberList(const json& object, const char* key) {
  static const json empty = json::array();
  if (!object.is_object()) return empty;
  auto found = object.find(key);
  return found != object.end() && found->is_array() ? *found : empty;
}

// A textbook node and everything below it; a node without a name stands for nothing.
void addTextbookTree(SampleTopics& topics, const std::string& kemu, const json& node) {
  const std::string name = memberText(node, "name");
  // The children of a nameless node are still walked, but get no link to a whole from it.
  if (!name.empty()) topics.addTopic(kemu, name);
  for (const json& child : memberList(node, "children")) {
    const std::string part = memberText(child, "name");
    if (!name.empty() && !part.empty()) topics.addPart(kemu, name, part);
    addTextbookTree(topics, kemu, child);
  }
}

// A comprehensive list: groups ("subject_title") of sections ("subject_sections").
void addComprehensiveGroups(SampleTopics& topics, const std::string& kemu, const json& groups) {
  if (!groups.is_array()) return;
  for (const json& group : groups) {
    const std::string name = memberText(group, "subject_title");
    if (name.empty()) continue;
    topics.addTopic(kemu, name);
    for (const json& section : memberList(group, "subject_sections")) {
      if (section.is_string() && !section.get<std::string>().empty()) {
        topics.addPart(kemu, name, section.get<std::string>());
      }
    }
  }
}

}  // namespace

std::optional<SampleTopics> SampleTopics::load(const std::filesystem::path& resources, std::string& error) {
  SampleTopics topics;
  auto textbooks = readJSONFile(resources / "jiaocai.json", error);
  if (!textbooks) return std::nullopt;
  for (const json& textbook : memberList(*textbooks, "results")) {
    const std::string kemu = memberText(textbook, "kemu");
    const std::string root = memberText(textbook, "root_id");
    // The root id becomes a file name, so one with a slash is skipped like an incomplete entry; a
    // tree file that cannot be read ends the whole load instead.
    if (kemu.empty() || root.empty() || root.find('/') != std::string::npos) continue;
    auto tree = readJSONFile(resources / "textbooks" / (root + ".json"), error);
    if (!tree) return std::nullopt;
    if (tree->is_object() && tree->contains("tree")) addTextbookTree(topics, kemu, (*tree)["tree"]);
  }

  auto curriculum = readJSONFile(resources / "curriculum.json", error);
  if (!curriculum) return std::nullopt;
  // A subject's key is its stage's word and its icon name ("gaozhong" + "shuxue").
  for (const auto& [stage, word] : {std::pair{"junior", "chuzhong"}, std::pair{"senior", "gaozhong"}}) {
    for (const json& subject : memberList(*curriculum, stage)) {
      const std::string icon = memberText(subject, "kemu_icon");
      if (!icon.empty()) addComprehensiveGroups(topics, word + icon, memberList(subject, "kemu_subject"));
    }
  }
  // The arts stream's own mathematics.
  addComprehensiveGroups(topics, "gaozhongshuxue", memberList(*curriculum, "senior_arts_shuxue"));
  return topics;
}

// Keeps both directions in step: for whole A and part B, parts becomes {A: {B}, B: {}} and wholes
// {B: {A}}. The empty entry for B matters because contains looks only at the keys of parts.
void SampleTopics::addPart(const std::string& kemu, const std::string& whole, const std::string& part) {
  Subject& subject = subjects_[kemu];
  subject.parts[whole].insert(part);
  subject.wholes[part].insert(whole);
  subject.parts.try_emplace(part);
}

// A topic already present keeps its parts.
void SampleTopics::addTopic(const std::string& kemu, const std::string& topic) {
  subjects_[kemu].parts.try_emplace(topic);
}

// The result includes the topic itself, even when the subject or topic is unknown.
std::set<std::string> SampleTopics::within(const std::string& kemu, const std::string& topic) const {
  std::set<std::string> found = {topic};
  auto subject = subjects_.find(kemu);
  if (subject == subjects_.end()) return found;
  // Names shared between trees could make a loop; each name is visited once.
  std::vector<std::string> open = {topic};
  while (!open.empty()) {
    const std::string name = std::move(open.back());
    open.pop_back();
    auto parts = subject->second.parts.find(name);
    if (parts == subject->second.parts.end()) continue;
    for (const std::string& part : parts->second) {
      // Only a name new to the result is queued, which ends loops: with A and B each part of the
      // other, starting at A adds B, then finds A already there and stops at {A, B}.
      if (found.insert(part).second) open.push_back(part);
    }
  }
  return found;
}

// Goes up one step only; top nodes and unknown names give an empty set.
std::set<std::string> SampleTopics::above(const std::string& kemu, const std::string& topic) const {
  auto subject = subjects_.find(kemu);
  if (subject == subjects_.end()) return {};
  auto wholes = subject->second.wholes.find(topic);
  return wholes == subject->second.wholes.end() ? std::set<std::string>{} : wholes->second;
}

bool SampleTopics::contains(const std::string& kemu, const std::string& topic) const {
  auto subject = subjects_.find(kemu);
  return subject != subjects_.end() && subject->second.parts.count(topic) > 0;
}

}  // namespace zelvo::sample
