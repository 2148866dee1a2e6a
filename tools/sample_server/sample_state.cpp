#include "tools/sample_server/sample_state.h"

#include <algorithm>
#include <chrono>
#include <random>

namespace zelvo::sample {

namespace {

using nlohmann::json;

constexpr std::int64_t kDayMs = 24LL * 60 * 60 * 1000;

std::string collectionKey(const std::string& phone, const std::string& type) {
  return phone + " " + type;
}

}  // namespace

std::int64_t nowMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::system_clock::now().time_since_epoch())
      .count();
}

std::string randomHex(std::size_t bytes) {
  static const char digits[] = "0123456789abcdef";
  std::random_device device;
  std::string text;
  for (std::size_t i = 0; i < bytes; ++i) {
    const auto byte = static_cast<unsigned>(device()) & 0xFF;
    text += digits[byte >> 4];
    text += digits[byte & 0xF];
  }
  return text;
}

SampleState::SampleState(const SampleContent& content)
    : smsCode_(content.accounts.value("sms_code", "")),
      students_(content.accounts.value("students", json::array())),
      uploadToken_(randomHex(16)) {
  const std::int64_t now = nowMs();
  for (auto& student : students_) {
    const std::string phone = student.value("phone", "");
    // Older entries first, so their ids come before the newer ones.
    for (const char* type : {"favourites", "wrong_items"}) {
      auto entries = student.value(type, json::array());
      std::stable_sort(entries.begin(), entries.end(), [](const json& a, const json& b) {
        return a.value("days_ago", 0) > b.value("days_ago", 0);
      });
      for (auto& entry : entries) {
        addEntry(phone, type == std::string("favourites") ? "timu" : "wrong",
                 entry.value("kemu", ""), entry.value("qid", ""),
                 now - entry.value("days_ago", 0) * kDayMs);
      }
    }
  }
}

json* SampleState::findStudent(const std::string& phone) {
  for (auto& student : students_) {
    if (student.value("phone", "") == phone) return &student;
  }
  return nullptr;
}

const json* SampleState::findStudent(const std::string& phone) const {
  return const_cast<SampleState*>(this)->findStudent(phone);
}

bool SampleState::isRegistered(const std::string& phone) const {
  std::lock_guard lock(mutex_);
  return findStudent(phone) != nullptr;
}

bool SampleState::isSmsCode(const std::string& code) const {
  return !smsCode_.empty() && code == smsCode_;
}

bool SampleState::passwordMatches(const std::string& phone, const std::string& password) const {
  std::lock_guard lock(mutex_);
  const json* student = findStudent(phone);
  if (!student) return false;
  const std::string stored = student->value("password", "");
  return !stored.empty() && stored == password;
}

bool SampleState::setPassword(const std::string& phone, const std::string& password) {
  const bool made = ensureAccount(phone);
  updateStudent(phone, [&](json& student) { student["password"] = password; });
  return made;
}

bool SampleState::ensureAccount(const std::string& phone) {
  std::lock_guard lock(mutex_);
  if (findStudent(phone)) return false;
  // A new account has a code and a nickname; everything else is left for the app to set.
  const std::string tail = phone.size() > 4 ? phone.substr(phone.size() - 4) : phone;
  students_.push_back({{"phone", phone},
                       {"code", "zv2" + std::to_string(++nextAccount_) + tail},
                       {"nick", "泽沃同学" + tail},
                       {"targets", json::object()}});
  return true;
}

json SampleState::student(const std::string& phone) const {
  std::lock_guard lock(mutex_);
  const json* student = findStudent(phone);
  return student ? *student : json();
}

void SampleState::updateStudent(const std::string& phone,
                                const std::function<void(json&)>& change) {
  std::lock_guard lock(mutex_);
  if (json* student = findStudent(phone)) change(*student);
}

std::string SampleState::openSession(const std::string& phone) {
  std::string token = randomHex(16);
  std::lock_guard lock(mutex_);
  sessions_[token] = phone;
  return token;
}

void SampleState::closeSession(const std::string& token) {
  std::lock_guard lock(mutex_);
  sessions_.erase(token);
}

std::optional<std::string> SampleState::phoneOfSession(const std::string& token) const {
  std::lock_guard lock(mutex_);
  auto found = sessions_.find(token);
  if (found == sessions_.end()) return std::nullopt;
  return found->second;
}

void SampleState::addEntry(const std::string& phone, const std::string& type,
                           const std::string& kemu, const std::string& qid, std::int64_t timeMs) {
  auto& entries = collections_[collectionKey(phone, type)];
  std::erase_if(entries, [&](const CollectionEntry& entry) { return entry.qid == qid; });
  entries.push_back({++lastEntryId_, kemu, qid, timeMs});
}

void SampleState::addToCollection(const std::string& phone, const std::string& type,
                                  const std::string& kemu, const std::string& qid) {
  std::lock_guard lock(mutex_);
  addEntry(phone, type, kemu, qid, nowMs());
}

void SampleState::removeFromCollection(const std::string& phone, const std::string& type,
                                       const std::string& kemu, const std::string& qid) {
  std::lock_guard lock(mutex_);
  auto found = collections_.find(collectionKey(phone, type));
  if (found == collections_.end()) return;
  std::erase_if(found->second, [&](const CollectionEntry& entry) {
    return entry.qid == qid && (kemu.empty() || entry.kemu == kemu);
  });
}

std::vector<CollectionEntry> SampleState::collectionAfter(const std::string& phone,
                                                          const std::string& type,
                                                          const std::string& kemu,
                                                          std::int64_t lastId) const {
  std::lock_guard lock(mutex_);
  std::vector<CollectionEntry> found;
  auto entries = collections_.find(collectionKey(phone, type));
  if (entries == collections_.end()) return found;
  for (auto& entry : entries->second) {
    if (entry.kemu == kemu && entry.id > lastId) found.push_back(entry);
  }
  return found;
}

void SampleState::recordAnswer(const std::string& phone, const std::string& kemu, bool correct) {
  std::lock_guard lock(mutex_);
  json* student = findStudent(phone);
  if (!student || kemu.empty()) return;
  json& stats = (*student)["stats"][kemu];
  stats["total_num"] = stats.value("total_num", 0) + 1;
  stats["right_num"] = stats.value("right_num", 0) + (correct ? 1 : 0);
}

void SampleState::storeFile(const std::string& key, StoredFile file) {
  std::lock_guard lock(mutex_);
  files_[key] = std::move(file);
}

std::optional<StoredFile> SampleState::file(const std::string& key) const {
  std::lock_guard lock(mutex_);
  auto found = files_.find(key);
  if (found == files_.end()) return std::nullopt;
  return found->second;
}

void SampleState::setLike(const std::string& phone, const std::string& solutionId, bool liked) {
  std::lock_guard lock(mutex_);
  if (liked) {
    likes_.emplace(phone, solutionId);
  } else {
    likes_.erase({phone, solutionId});
  }
}

bool SampleState::likes(const std::string& phone, const std::string& solutionId) const {
  std::lock_guard lock(mutex_);
  return likes_.count({phone, solutionId}) > 0;
}

std::int64_t SampleState::likeCount(const std::string& solutionId) const {
  std::lock_guard lock(mutex_);
  return std::count_if(likes_.begin(), likes_.end(), [&](const auto& like) { return like.second == solutionId; });
}

void SampleState::removeRecord(const std::string& id) {
  std::lock_guard lock(mutex_);
  removed_.insert(id);
}

bool SampleState::isRemoved(const std::string& id) const {
  std::lock_guard lock(mutex_);
  return removed_.count(id) > 0;
}

void SampleState::accept(const std::string& solutionId) {
  std::lock_guard lock(mutex_);
  accepted_.insert(solutionId);
}

bool SampleState::isAccepted(const std::string& solutionId) const {
  std::lock_guard lock(mutex_);
  return accepted_.count(solutionId) > 0;
}

void SampleState::addReport(json report) {
  std::lock_guard lock(mutex_);
  reports_.push_back(std::move(report));
}

json SampleState::reports() const {
  std::lock_guard lock(mutex_);
  return reports_;
}

json SampleState::addProblem(json problem) {
  std::lock_guard lock(mutex_);
  problem["problem_id"] = "p" + std::to_string(++lastPostedId_);
  raisedProblems_.push_back(problem);
  return problem;
}

json SampleState::raisedProblems() const {
  std::lock_guard lock(mutex_);
  return raisedProblems_;
}

json SampleState::raisedProblem(const std::string& id) const {
  std::lock_guard lock(mutex_);
  for (const auto& problem : raisedProblems_) {
    if (problem.value("problem_id", "") == id) return problem;
  }
  return nullptr;
}

std::string SampleState::addPostedSolution(const std::string& problemId, json solution) {
  std::lock_guard lock(mutex_);
  const std::string id = "s" + std::to_string(++lastPostedId_);
  solution["solution_id"] = id;
  auto& list = postedSolutions_[problemId];
  if (!list.is_array()) list = json::array();
  list.push_back(std::move(solution));
  return id;
}

std::string SampleState::addPostedComment(const std::string& solutionId, json comment) {
  std::lock_guard lock(mutex_);
  const std::string id = "c" + std::to_string(++lastPostedId_);
  comment["comment_id"] = id;
  auto& list = postedComments_[solutionId];
  if (!list.is_array()) list = json::array();
  list.push_back(std::move(comment));
  return id;
}

void SampleState::editSolution(const std::string& solutionId, const json& changes) {
  std::lock_guard lock(mutex_);
  auto& edits = solutionEdits_[solutionId];
  if (!edits.is_object()) edits = json::object();
  edits.update(changes);
}

json SampleState::postedSolutions(const std::string& problemId) const {
  std::lock_guard lock(mutex_);
  const auto it = postedSolutions_.find(problemId);
  return it == postedSolutions_.end() ? json::array() : it->second;
}

json SampleState::postedComments(const std::string& solutionId) const {
  std::lock_guard lock(mutex_);
  const auto it = postedComments_.find(solutionId);
  return it == postedComments_.end() ? json::array() : it->second;
}

json SampleState::solutionEdits(const std::string& solutionId) const {
  std::lock_guard lock(mutex_);
  const auto it = solutionEdits_.find(solutionId);
  return it == solutionEdits_.end() ? json::object() : it->second;
}

}  // namespace zelvo::sample
