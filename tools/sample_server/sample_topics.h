#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>

namespace zelvo::sample {

// The topics the study tab sends to "/exer/gaopin", arranged as the app's resources arrange them:
// the chapters and sections of every edition's textbook tree (jiaocai.json and textbooks/) and
// the groups and sections of the comprehensive lists (curriculum.json), by subject key. The app
// sends only a node's name, so a name stands for every node of that name in the subject's trees.
class SampleTopics {
 public:
  // Nothing, with the reason in error, when a file is missing or is not JSON.
  static std::optional<SampleTopics> load(const std::filesystem::path& resources, std::string& error);

  // The topic and every topic below it.
  std::set<std::string> within(const std::string& kemu, const std::string& topic) const;
  // The topics the topic is directly part of: a section's chapters or groups.
  std::set<std::string> above(const std::string& kemu, const std::string& topic) const;
  // Whether a tree of the subject has a node of that name.
  bool contains(const std::string& kemu, const std::string& topic) const;

  // Records that the part belongs to the whole.
  void addPart(const std::string& kemu, const std::string& whole, const std::string& part);
  // Records a topic that belongs to nothing, such as a top node.
  void addTopic(const std::string& kemu, const std::string& topic);

 private:
  struct Subject {
    std::map<std::string, std::set<std::string>> parts;
    std::map<std::string, std::set<std::string>> wholes;
  };
  std::map<std::string, Subject> subjects_;
};

}  // namespace zelvo::sample
