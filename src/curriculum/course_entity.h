#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace zelvo {

// One entry of a course or textbook tree: a chapter, a section, a course group or a whole
// textbook. Every text starts absent.
class CourseEntity {
 public:
  std::int32_t moduleType() const { return moduleType_; }
  void setModuleType(std::int32_t moduleType) { moduleType_ = moduleType; }
  // The key of the textbook's tree file; only on records made from the textbook table.
  const std::optional<std::string>& rootId() const { return rootId_; }
  void setRootId(std::optional<std::string> rootId) { rootId_ = std::move(rootId); }
  // The node's id in its textbook tree; "" on the built-in course groups.
  const std::optional<std::string>& qid() const { return qid_; }
  void setQid(std::optional<std::string> qid) { qid_ = std::move(qid); }
  const std::optional<std::string>& courseId() const { return courseId_; }
  void setCourseId(std::optional<std::string> courseId) { courseId_ = std::move(courseId); }
  const std::optional<std::string>& name() const { return name_; }
  void setName(std::optional<std::string> name) { name_ = std::move(name); }
  // Subject key, such as "gaozhongshuxue".
  const std::optional<std::string>& course() const { return course_; }
  void setCourse(std::optional<std::string> course) { course_ = std::move(course); }
  // Chinese subject name.
  const std::optional<std::string>& courseName() const { return courseName_; }
  void setCourseName(std::optional<std::string> courseName) { courseName_ = std::move(courseName); }

  std::shared_ptr<CourseEntity> copy() const { return std::make_shared<CourseEntity>(*this); }

  bool operator==(const CourseEntity&) const = default;

 private:
  std::int32_t moduleType_ = 0;
  std::optional<std::string> rootId_;
  std::optional<std::string> qid_;
  std::optional<std::string> courseId_;
  std::optional<std::string> name_;
  std::optional<std::string> course_;
  std::optional<std::string> courseName_;
};

}  // namespace zelvo
