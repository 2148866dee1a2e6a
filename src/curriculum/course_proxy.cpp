/*
 * Keeps textbook editions and the user's choice among them in two database tables and answers
 * queries on both. initCourseTree fills the editions from the "jiaocai" resource, so edition
 * queries find nothing until it has run once on a new database. A choice is tied to a subject key
 * and holds an edition's name, which getRootIdForCourse can turn into a root id and
 * getTreeByRootId into a chapter tree. Storing a choice may also send it to the server.
 */
#include "src/curriculum/course_proxy.h"

#include "platform/foundation/json_values.h"
#include "platform/foundation/shared_instance.h"
#include "src/core/db/zelvo_db.h"
#include "src/core/model/zelvo_tool.h"
#include "src/core/net/network_request.h"
#include "src/curriculum/course_tree_reader.h"
#include "src/curriculum/resource_json.h"
#include "src/curriculum/zelvo_kemu.h"

namespace zelvo {

ZELVO_DB_OWNER(CourseProxy)

namespace {

using nlohmann::json;

// A failed query and one without rows both give nothing, so callers can't tell them apart.
std::optional<std::string> firstString(DatabaseHandle& db, const char* sql,
                                       const SqlArguments& arguments) {
  auto rows = db.executeQuery(sql, arguments);
  if (!rows || !rows->next()) {
    return std::nullopt;
  }
  return rows->stringForColumnIndex(0);
}

}  // namespace

CourseProxy& CourseProxy::getInstance() {
  static platform::SharedInstance<CourseProxy> shared;
  return shared.get();
}

// getRootIdForCourse matches names exactly, so the name given here finds an edition only when
// course_table holds it in the same spelling.
std::string CourseProxy::defaultMaterialName(const std::string& kemu) {
  return kemu == "gaozhongshuxue" ? "人教A版" : "人教版";
}

// Each result has its own variable, so the second table is attempted even when the first fails.
bool CourseProxy::createDB(DatabaseHandle& db) {
  bool editions = db.executeUpdate(
      "CREATE TABLE IF NOT EXISTS course_table ('course_root_id' TEXT UNIQUE, 'course_kemu' "
      "TEXT, 'course_name' TEXT, 'course_kemu_name' TEXT)");
  // Here course_name holds the subject key, not an edition's name as in course_table; UNIQUE on it
  // keeps one choice per subject.
  bool choices = db.executeUpdate(
      "CREATE TABLE IF NOT EXISTS course_material_table ('course_name' TEXT UNIQUE, "
      "'current_material' TEXT)");
  return editions && choices;
}

bool CourseProxy::upgradeDB(DatabaseHandle& db, std::uint64_t, std::uint64_t) {
  // The drop must come first, because createDB leaves an existing table as it is; for the same
  // reason the choices table passes through unchanged.
  bool dropped = db.executeUpdate("DROP TABLE IF EXISTS course_table");
  bool created = createDB(db);
  return dropped && created;
}

void CourseProxy::initCourseTree() {
  auto list = readJsonResource("jiaocai");
  if (!list) return;
  const json& results = platform::fieldOf(*list, "results");
  if (!results.is_array()) return;
  ZelvoDB::dbTransaction([&](DatabaseHandle& db) {
    for (const auto& entry : results) {
      auto rootId = stringMember(entry, "root_id");
      auto kemu = stringMember(entry, "kemu");
      auto name = stringMember(entry, "name");
      // An entry without its three texts would be stored anew at every launch.
      if (!rootId || !kemu || !name) {
        continue;
      }
      // The UNIQUE root id makes OR IGNORE skip an edition already stored, so a name changed in
      // the shipped list reaches the table only after upgradeDB has dropped it.
      db.executeUpdate(
          "INSERT OR IGNORE INTO course_table (course_root_id, course_kemu, course_name, "
          "course_kemu_name) VALUES (?, ?, ?, ?)",
          {*rootId, *kemu, *name, ZelvoKemu::getChineseKemu(ZelvoKemu::getIntKemu(*kemu))});
    }
  });
}

std::optional<std::string> CourseProxy::getRootIdForCourse(
    const std::string& kemu, const std::optional<std::string>& material) {
  std::optional<std::string> rootId;
  ZelvoDB::accessDB([&](DatabaseHandle& db) {
    rootId = material ? firstString(db,
                                    "SELECT course_root_id FROM course_table WHERE course_kemu = ? "
                                    "AND course_name = ? ORDER BY rowid LIMIT 1",
                                    {kemu, *material})
                      : firstString(db,
                                    "SELECT course_root_id FROM course_table WHERE course_kemu = ? "
                                    "ORDER BY rowid LIMIT 1",
                                    {kemu});
  });
  return rootId;
}

std::vector<std::string> CourseProxy::getMaterialsForCourse(const std::string& chineseName) {
  std::vector<std::string> names;
  ZelvoDB::accessDB([&](DatabaseHandle& db) {
    auto rows = db.executeQuery(
        "SELECT course_name FROM course_table WHERE course_kemu_name = ? ORDER BY rowid",
        {chineseName});
    // Subject keys that share a Chinese name have their editions merged here, and a NULL name
    // becomes an empty string, so the list has one item per row.
    while (rows && rows->next()) {
      names.push_back(rows->stringForColumnIndex(0).value_or(std::string()));
    }
  });
  return names;
}

std::optional<std::string> CourseProxy::getCurrentMaterialNameByCourseNullable(
    const std::string& kemu) {
  std::optional<std::string> material;
  ZelvoDB::accessDB([&](DatabaseHandle& db) {
    material = firstString(
        db, "SELECT current_material FROM course_material_table WHERE course_name = ?", {kemu});
  });
  return material;
}

std::optional<std::string> CourseProxy::getCurrentMaterialNameByCourse(const std::string& kemu) {
  std::optional<std::string> material;
  ZelvoDB::accessDB([&](DatabaseHandle& db) {
    auto rows = db.executeQuery(
        "SELECT current_material FROM course_material_table WHERE course_name = ?", {kemu});
    // The default is chosen inside the callback: it covers a missing row or a failed query, but
    // when the database doesn't open, the answer stays empty.
    material = rows && rows->next() ? rows->stringForColumnIndex(0) : defaultMaterialName(kemu);
  });
  return material;
}

std::vector<CourseEntity> CourseProxy::getRootTree() {
  std::vector<CourseEntity> editions;
  ZelvoDB::accessDB([&](DatabaseHandle& db) {
    auto rows = db.executeQuery(
        "SELECT course_root_id, course_kemu, course_name, course_kemu_name FROM course_table "
        "ORDER BY course_kemu ASC, rowid ASC");
    while (rows && rows->next()) {
      // Qid, course id and module type stay at their initial values, since the table has no
      // columns for them.
      CourseEntity edition;
      edition.setCourse(rows->stringForColumn("course_kemu"));
      edition.setRootId(rows->stringForColumn("course_root_id"));
      edition.setName(rows->stringForColumn("course_name"));
      edition.setCourseName(rows->stringForColumn("course_kemu_name"));
      editions.push_back(std::move(edition));
    }
  });
  return editions;
}

std::shared_ptr<TreeItem> CourseProxy::getTreeByRootId(const std::string& rootId) {
  return readCourseTree(rootId);
}

void CourseProxy::parseChild(const json& list, const std::shared_ptr<TreeItem>& target) {
  parseCourseChildren(list, target);
}

bool CourseProxy::deleteAll() {
  bool deleted = false;
  ZelvoDB::accessDB(
      [&](DatabaseHandle& db) { deleted = db.executeUpdate("DELETE FROM course_material_table"); });
  return deleted;
}

bool CourseProxy::setMaterialName(const std::string& materialName, const std::string& kemu,
                                  bool sync) {
  bool stored = false;
  ZelvoDB::accessDB([&](DatabaseHandle& db) {
    // REPLACE depends on the UNIQUE course_name: a second choice for the same subject takes the
    // place of the first row.
    stored = db.executeUpdate(
        "INSERT OR REPLACE INTO course_material_table (course_name, current_material) "
        "VALUES (?, ?)",
        {kemu, materialName});
  });
  // The server hears of a choice only after it is stored here, and a failed send doesn't change
  // the result.
  if (stored && sync) {
    sendChoice(materialName, kemu);
  }
  return stored;
}

// The server takes the choice as the JSON text {"<kemu>":"<edition>"}, under the senior stage
// whatever the subject's own; the reply is not looked at.
void CourseProxy::sendChoice(const std::string& materialName, const std::string& kemu) {
  // For "gaozhongshuxue" and "人教A版" the text is {"gaozhongshuxue":"人教A版"}, passed whole as the
  // value of the jiaocai parameter.
  json choice = json::object();
  choice[kemu] = materialName;
  auto jiaocai = ZelvoTool::parseObjectToJSONString(choice);
  if (!jiaocai) {
    return;
  }
  NetworkRequest::defaultRequest().weirdPost(
      ZVUrl::api("/users/math/target",
                 {{"stage", "gaozhong"}, {"jiaocai", *jiaocai}, {"_method", "PUT"}}),
      NetworkHandler::block([](const json&, std::int64_t, const auto&) {}));
}

}  // namespace zelvo
