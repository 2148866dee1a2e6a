#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "src/core/db/db_accessible.h"
#include "src/curriculum/course_entity.h"
#include "src/curriculum/tree_item.h"

namespace zelvo {

// The textbook store: the editions of every subject ("course_table", loaded from the shipped
// textbook list at every launch) and the user's chosen edition per subject
// ("course_material_table"). Every statement takes its values as bound parameters. A query
// whose database does not open gives nothing or an empty list.
class CourseProxy : public DBAccessible {
 public:
  static CourseProxy& getInstance();

  // Adds every edition of the shipped list that is not stored yet, in one transaction.
  void initCourseTree();

  // The root id of the subject's first stored edition, or of its edition of that name.
  std::optional<std::string> getRootIdForCourse(const std::string& kemu,
                                                const std::optional<std::string>& material);
  // The names of every edition of the subjects with that Chinese name, in stored order.
  std::vector<std::string> getMaterialsForCourse(const std::string& chineseName);
  // The chosen edition of a subject key, or its default edition when none is chosen.
  std::optional<std::string> getCurrentMaterialNameByCourse(const std::string& kemu);
  // The chosen edition of a subject key; nothing when none is chosen.
  std::optional<std::string> getCurrentMaterialNameByCourseNullable(const std::string& kemu);
  // One record per stored edition, by subject key.
  std::vector<CourseEntity> getRootTree();

  // The chapter tree of an edition, read from its tree file; never null.
  std::shared_ptr<TreeItem> getTreeByRootId(const std::string& rootId);
  // Reads one children list of a tree file under the target node.
  void parseChild(const nlohmann::json& list, const std::shared_ptr<TreeItem>& target);

  // Stores the choice, replacing an earlier one, and when sync is set sends it to the server
  // (whose reply is not waited for). True exactly when the store succeeded.
  bool setMaterialName(const std::string& materialName, const std::string& kemu, bool sync);
  // Forgets every choice; the editions stay.
  bool deleteAll();

  std::uint64_t currentDBVersion() override { return 1; }
  std::string tableName() override { return "course_table"; }
  bool createDB(DatabaseHandle& db) override;
  // Reloads the editions at the next launch; the choices survive.
  bool upgradeDB(DatabaseHandle& db, std::uint64_t from, std::uint64_t to) override;

  // The edition a subject reads while none is chosen.
  static std::string defaultMaterialName(const std::string& kemu);

 private:
  void sendChoice(const std::string& materialName, const std::string& kemu);
};

}  // namespace zelvo
