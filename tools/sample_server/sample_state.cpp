/*
 * Keeps the server's changeable data in memory behind one mutex and, given a folder, mirrors it to
 * disk. Construction fills the members either from the content or from a saved state, then writes
 * a first state. After that a change follows one pattern: take the lock, alter the members, call
 * save(), which rewrites the state file as a whole. Readers return copies, so nothing they hand
 * out depends on the lock afterwards. The mutex is not recursive: the private helpers expect it
 * held, and a public method that takes it must not call another that does.
 */
#include "tools/sample_server/sample_state.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <system_error>

#include "platform/foundation/digest.h"
#include "platform/foundation/file_locations.h"
#include "platform/foundation/json_values.h"
#include "platform/foundation/random_text.h"
#include "tools/sample_server/json_fields.h"
#include "tools/sample_server/password_hash.h"
#include "tools/sample_server/sample_call.h"

namespace zelvo::sample {

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

constexpr std::int64_t kDayMs = 24LL * 60 * 60 * 1000;
// restore() accepts only this exact number. A state with another one is set aside and the content
// is used instead.
constexpr std::int64_t kStateVersion = 1;
constexpr const char* kStateFile = "state.json";
constexpr const char* kFilesFolder = "files";
// What only the server and its user may read: sessions, password digests, uploads.
constexpr auto kPrivateFile = fs::perms::owner_read | fs::perms::owner_write;

// save() splits this key at its last space, so the type must not contain one: "555 timu" comes
// apart as "555" and "timu".
std::string collectionKey(const std::string& phone, const std::string& type) {
  return phone + " " + type;
}

// The texts of an array, leaving out what is not one.
std::set<std::string> textsIn(const json& values) {
  std::set<std::string> texts;
  for (const auto& value : values) {
    if (value.is_string() && !textOf(value).empty()) texts.insert(textOf(value));
  }
  return texts;
}

// The objects of an array, leaving out what is not one.
json objectsIn(const json& values) {
  json objects = json::array();
  for (const auto& value : values) {
    if (value.is_object()) objects.push_back(value);
  }
  // Always an array, even when nothing was kept, so callers can append to the result.
  return objects;
}

// A stored file's name is a number the server gave it; anything else is not one of its files.
bool isKeptFileName(const std::string& name) {
  // Digits alone cannot form a separator or "..", so the name joined to the folder stays a direct
  // child of "files/". Eighteen digits also fit a signed 64-bit number, as lastFile_ is. "12"
  // passes; "", "../x" and "1a" do not.
  return !name.empty() && name.size() <= 18 &&
         std::all_of(name.begin(), name.end(), [](unsigned char c) { return c >= '0' && c <= '9'; });
}

void say(const std::string& line) { std::fprintf(stderr, "sample_server: %s\n", line.c_str()); }

}  // namespace

// Wall-clock time, because session ends and entry times are written to disk and must still mean
// the same after a restart; a steady clock would not carry over.
std::int64_t nowMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::system_clock::now().time_since_epoch())
      .count();
}

// The loading below runs without the lock, as no other thread can have the object yet. The SMS
// code comes from the content at each start and is not part of the saved state.
SampleState::SampleState(const SampleContent& content, fs::path folder)
    : folder_(std::move(folder)), smsCode_(textAt(content.accounts, "sms_code")) {
  if (folder_.empty()) {
    startFromContent(content);
    return;
  }
  const fs::path file = folder_ / kStateFile;
  std::error_code error;
  if (!fs::exists(file, error)) {
    say("no saved state in " + file.string() + "; starting from the content");
    startFromContent(content);
  } else {
    // With exceptions turned off, broken or empty text gives a discarded value instead of
    // throwing, and restore() decides what to do with it.
    const json saved = json::parse(platform::readFile(file).value_or(""), nullptr, false);
    if (!restore(saved)) {
      // The old file has to move before the save() at the end of the constructor, which writes to
      // the same path and would replace it.
      const fs::path aside = file.string() + ".bad";
      fs::rename(file, aside, error);
      say("the saved state " + file.string() + " cannot be read; starting from the content" +
          (error ? std::string() : ", the old file kept as " + aside.string()));
      startFromContent(content);
    }
  }
  std::lock_guard lock(mutex_);
  // Written even when nothing changed since loading, so the folder holds a state from the first
  // moment, without the sessions and entries that restore() dropped.
  save();
}

// Resets each saved member before reading the students, so nothing of an earlier state mixes with
// the content. The counters start below the first id they give: entries and files begin at 1,
// posted records at 9001.
void SampleState::startFromContent(const SampleContent& content) {
  students_ = json::array();
  sessions_.clear();
  collections_.clear();
  files_.clear();
  likes_.clear();
  removed_.clear();
  accepted_.clear();
  reports_ = json::array();
  raisedProblems_ = json::array();
  postedSolutions_.clear();
  postedComments_.clear();
  solutionEdits_.clear();
  lastEntryId_ = 0;
  lastFile_ = 0;
  lastPostedId_ = 9000;
  nextAccount_ = 0;
  port_ = 0;
  uploadToken_ = platform::randomHex(16);

  const std::int64_t now = nowMs();
  for (json student : arrayAt(content.accounts, "students")) {
    const std::string phone = textAt(student, "phone");
    // A student without a phone cannot be looked up, and of two with the same phone the first one
    // stays.
    if (phone.empty() || findStudent(phone)) continue;
    // Older entries first, so their ids come before the newer ones.
    for (const char* type : {"favourites", "wrong_items"}) {
      json entries = objectsIn(arrayAt(student, type));
      // Entries of the same age keep the content's order. With days_ago 2 and 5 the five-day-old
      // entry goes first and gets id 1, the other id 2, and the times lie 5 and 2 times 86,400,000
      // ms before now.
      std::stable_sort(entries.begin(), entries.end(), [](const json& a, const json& b) {
        return integerAt(a, "days_ago") > integerAt(b, "days_ago");
      });
      for (const auto& entry : entries) {
        addEntry(phone, type == std::string("favourites") ? "timu" : "wrong", textAt(entry, "kemu"),
                 textAt(entry, "qid"), now - integerAt(entry, "days_ago") * kDayMs);
      }
      // From here on collections_ holds the entries; a copy left in the record would go stale with
      // the first change.
      student.erase(type);
    }
    // A state that is written keeps no password in the clear.
    if (!folder_.empty() && student.contains("password")) {
      // An empty password gets no hash, which leaves an account no password matches until
      // setPassword() gives it one.
      if (const std::string password = textAt(student, "password"); !password.empty()) {
        student["password_hash"] = hashPassword(password);
      }
      student.erase("password");
    }
    students_.push_back(std::move(student));
  }
}

// Fills the members from a parsed state, skipping single records that do not hold together instead
// of refusing the whole. The version and student checks come before any member is touched.
// Students must be read first, because the sessions are checked against them.
bool SampleState::restore(const json& saved) {
  // A state names its version and its students; the rest may be missing.
  const json* students = fieldOf(saved, "students");
  if (integerAt(saved, "version") != kStateVersion || !students || !students->is_array()) return false;
  students_ = json::array();
  for (const auto& student : arrayAt(saved, "students")) {
    const std::string phone = textAt(student, "phone");
    if (!phone.empty() && !findStudent(phone)) students_.push_back(student);
  }
  nextAccount_ = std::max<std::int64_t>(integerAt(saved, "next_account"), 0);

  const std::int64_t now = nowMs();
  for (const auto& session : arrayAt(saved, "sessions")) {
    const std::string digest = textAt(session, "digest");
    const std::string phone = textAt(session, "phone");
    const std::int64_t end = integerAt(session, "ends");
    // A session survives a restart only if its student is still there and its end lies ahead; the
    // others are left out of the next saved state.
    if (!digest.empty() && findStudent(phone) && end > now) sessions_[digest] = {phone, end};
  }

  for (const auto& entry : arrayAt(saved, "collections")) {
    const std::string phone = textAt(entry, "phone");
    const std::string type = textAt(entry, "type");
    const std::string qid = textAt(entry, "qid");
    const std::int64_t id = integerAt(entry, "id");
    if (phone.empty() || (type != "timu" && type != "wrong") || qid.empty() || id <= 0) continue;
    // Appending in saved order keeps each list in ascending id order, as save() wrote it.
    collections_[collectionKey(phone, type)].push_back({id, textAt(entry, "kemu"), qid, integerAt(entry, "time")});
    lastEntryId_ = std::max(lastEntryId_, id);
  }
  // The counter ends at the highest id seen, whether stored or in use: with a stored 7 and an
  // entry 12 the next add gets 13. A lower start would hand out ids that a client's last_id has
  // already passed.
  lastEntryId_ = std::max(lastEntryId_, integerAt(saved, "last_entry_id"));

  lastFile_ = std::max<std::int64_t>(integerAt(saved, "last_file"), 0);
  for (const auto& kept : arrayAt(saved, "files")) {
    const std::string key = textAt(kept, "key");
    const std::string name = textAt(kept, "name");
    if (key.empty() || !isKeptFileName(name)) continue;
    auto content = platform::readFile(folder_ / kFilesFolder / name);
    // An entry whose file cannot be read is dropped, so file() finds nothing for that key instead
    // of empty content.
    if (!content) continue;
    std::string type = textAt(kept, "type");
    if (type.empty()) type = "application/octet-stream";
    files_[key] = {name, {type, std::move(*content)}};
  }

  for (const auto& like : arrayAt(saved, "likes")) {
    const std::string phone = textAt(like, "phone");
    const std::string solution = textAt(like, "solution_id");
    if (!phone.empty() && !solution.empty()) likes_.emplace(phone, solution);
  }
  removed_ = textsIn(arrayAt(saved, "removed"));
  accepted_ = textsIn(arrayAt(saved, "accepted"));
  reports_ = objectsIn(arrayAt(saved, "reports"));
  raisedProblems_ = objectsIn(arrayAt(saved, "raised_problems"));
  for (const auto& [id, solutions] : objectAt(saved, "posted_solutions").items()) {
    // A value that is not an array of objects still ends as an array, so the add methods can push
    // to it.
    postedSolutions_[id] = objectsIn(solutions);
  }
  for (const auto& [id, comments] : objectAt(saved, "posted_comments").items()) {
    postedComments_[id] = objectsIn(comments);
  }
  for (const auto& [id, edits] : objectAt(saved, "solution_edits").items()) {
    if (edits.is_object()) solutionEdits_[id] = edits;
  }
  // Never below 9000, so a state without the counter still numbers posted records from 9001.
  lastPostedId_ = std::max<std::int64_t>(integerAt(saved, "last_posted_id"), 9000);

  uploadToken_ = textAt(saved, "upload_token");
  if (uploadToken_.empty()) uploadToken_ = platform::randomHex(16);
  const std::int64_t port = integerAt(saved, "port");
  // Only 1 to 65535 can be listened on. Anything else becomes 0, which the server takes as no
  // remembered port.
  port_ = port > 0 && port < 65536 ? static_cast<int>(port) : 0;
  return true;
}

// Builds one JSON document from all members, with the maps flattened into arrays of records that
// restore() reads back. File contents are not in it, only their key, type and name; storeFile()
// writes the bytes itself. Without a folder it does nothing, so callers need not ask.
void SampleState::save() const {
  if (folder_.empty()) return;
  json sessions = json::array();
  for (const auto& [digest, session] : sessions_) {
    sessions.push_back({{"digest", digest}, {"phone", session.phone}, {"ends", session.endMs}});
  }
  json collections = json::array();
  for (const auto& [key, entries] : collections_) {
    // The last space is the one collectionKey() put in, so even a phone with a space in it comes
    // back whole.
    const auto space = key.rfind(' ');
    for (const auto& entry : entries) {
      collections.push_back({{"phone", key.substr(0, space)}, {"type", key.substr(space + 1)}, {"id", entry.id},
                             {"kemu", entry.kemu}, {"qid", entry.qid}, {"time", entry.timeMs}});
    }
  }
  json files = json::array();
  for (const auto& [key, kept] : files_) {
    files.push_back({{"key", key}, {"type", kept.file.contentType}, {"name", kept.name}});
  }
  json likes = json::array();
  for (const auto& [phone, solution] : likes_) likes.push_back({{"phone", phone}, {"solution_id", solution}});
  const json saved = {{"version", kStateVersion},
                      {"port", port_},
                      {"upload_token", uploadToken_},
                      {"students", students_},
                      {"next_account", nextAccount_},
                      {"sessions", sessions},
                      {"collections", collections},
                      {"last_entry_id", lastEntryId_},
                      {"files", files},
                      {"last_file", lastFile_},
                      {"likes", likes},
                      {"removed", removed_},
                      {"accepted", accepted_},
                      {"reports", reports_},
                      {"raised_problems", raisedProblems_},
                      {"posted_solutions", postedSolutions_},
                      {"posted_comments", postedComments_},
                      {"solution_edits", solutionEdits_},
                      {"last_posted_id", lastPostedId_}};
  std::error_code error;
  fs::create_directories(folder_, error);
  // Errors of these two folder steps are not looked at here. A folder that cannot be used shows
  // itself when the write below fails.
  fs::permissions(folder_, fs::perms::owner_all, error);
  const fs::path file = folder_ / kStateFile;
  // A failed write is reported but not thrown: the change stands in memory, and the next
  // successful save() carries it to disk.
  if (!platform::writeFileAtomically(file, platform::jsonText(saved, 1), kPrivateFile)) {
    say("cannot write the state to " + file.string() + "; this change lasts only while the server runs");
  }
}

// Scans the array and returns a pointer into it. The pointer holds only while the mutex is held
// and nothing is added to students_, since push_back may move the records. Called with the mutex
// held, except during construction.
json* SampleState::findStudent(const std::string& phone) {
  for (auto& student : students_) {
    if (textAt(student, "phone") == phone) return &student;
  }
  return nullptr;
}

const json* SampleState::findStudent(const std::string& phone) const {
  // The cast lets both overloads share one search; the non-const one modifies nothing itself.
  return const_cast<SampleState*>(this)->findStudent(phone);
}

bool SampleState::isRegistered(const std::string& phone) const {
  std::lock_guard lock(mutex_);
  return findStudent(phone) != nullptr;
}

// No lock, because smsCode_ is set in the constructor and not changed later. Content without a
// code leaves it empty, and then no code is accepted, not even an empty one.
bool SampleState::isSmsCode(const std::string& code) const {
  return !smsCode_.empty() && code == smsCode_;
}

// Copies the stored values under the lock and compares after releasing it, so other threads do not
// wait for the hashing. A hash takes precedence over a clear password, and an empty password never
// matches.
bool SampleState::passwordMatches(const std::string& phone, const std::string& password) const {
  std::string hashed, clear;
  {
    std::lock_guard lock(mutex_);
    const json* student = findStudent(phone);
    if (!student || password.empty()) return false;
    hashed = textAt(*student, "password_hash");
    clear = textAt(*student, "password");
  }
  // The content's own password stands in the clear until a state is written.
  if (!hashed.empty()) return passwordMatchesHash(password, hashed);
  return !clear.empty() && clear == password;
}

// Holds no lock itself, since ensureAccount() and updateStudent() each take it. The hash is made
// between the two, outside the lock. A new account is therefore saved twice, first without and
// then with its password.
bool SampleState::setPassword(const std::string& phone, const std::string& password) {
  const bool made = ensureAccount(phone);
  const std::string hashed = hashPassword(password);
  updateStudent(phone, [&](json& student) {
    student.erase("password");
    student["password_hash"] = hashed;
  });
  return made;
}

bool SampleState::ensureAccount(const std::string& phone) {
  std::lock_guard lock(mutex_);
  if (findStudent(phone)) return false;
  // A new account has a code, a nickname and the default avatar; everything else is left for
  // the app to set.
  const std::string tail = phone.size() > 4 ? phone.substr(phone.size() - 4) : phone;
  // The first account made, for 5550001234, gets the code "zv211234": the prefix, the counter 1
  // and the last four digits. The counter keeps apart two numbers with the same ending. A phone of
  // four characters or fewer is used whole.
  students_.push_back({{"phone", phone},
                       {"code", "zv2" + std::to_string(++nextAccount_) + tail},
                       {"nick", "泽沃同学" + tail},
                       {"head", "avatar_default.png"},
                       {"targets", json::object()}});
  save();
  return true;
}

json SampleState::student(const std::string& phone) const {
  std::lock_guard lock(mutex_);
  const json* student = findStudent(phone);
  return student ? *student : json();
}

// The callback runs with the mutex held, so it must not call a method of this class that locks, or
// the thread would block on itself. It must not keep the reference either. For an unknown phone it
// is not called and nothing is saved.
void SampleState::updateStudent(const std::string& phone,
                                const std::function<void(json&)>& change) {
  std::lock_guard lock(mutex_);
  json* student = findStudent(phone);
  if (!student) return;
  change(*student);
  save();
}

// Only the token's SHA-256 digest is stored, so the returned value is the one place the token
// itself appears. The digest is enough to recognise the cookie again after a restart. A phone may
// have several sessions at once.
std::string SampleState::openSession(const std::string& phone) {
  std::string token = platform::randomHex(16);
  std::lock_guard lock(mutex_);
  sessions_[platform::sha256Hex(token)] = {phone, nowMs() + kSessionSeconds * 1000};
  save();
  return token;
}

void SampleState::closeSession(const std::string& token) {
  std::lock_guard lock(mutex_);
  if (sessions_.erase(platform::sha256Hex(token)) > 0) save();
}

std::optional<std::string> SampleState::phoneOfSession(const std::string& token) const {
  const std::string digest = platform::sha256Hex(token);
  std::lock_guard lock(mutex_);
  auto found = sessions_.find(digest);
  // A session is over at its very end time, hence <=. It is only passed over here, as this method
  // changes nothing; the entry goes with closeSession() or at the next restore().
  if (found == sessions_.end() || found->second.endMs <= nowMs()) return std::nullopt;
  return found->second.phone;
}

std::string SampleState::uploadToken() const {
  std::lock_guard lock(mutex_);
  return uploadToken_;
}

int SampleState::port() const {
  std::lock_guard lock(mutex_);
  return port_;
}

void SampleState::setPort(int port) {
  std::lock_guard lock(mutex_);
  // The same port again, as after a restart that got its old one, needs no write.
  if (port_ == port) return;
  port_ = port;
  save();
}

// Takes out an entry with the same qid and appends a new one, so each list stays in ascending id
// order without sorting. With q1 as 1 and q2 as 2, adding q1 again leaves q2 as 2 and q1 as 3, and
// a client that had pulled up to 2 receives q1 anew. The subject is not compared: the qid under
// another kemu is replaced as well. The caller holds the mutex or is the constructor.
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
  save();
}

// An empty kemu removes the qid whatever its subject. The id counter is not lowered, so a later
// add still gets an id above those already handed out.
void SampleState::removeFromCollection(const std::string& phone, const std::string& type,
                                       const std::string& kemu, const std::string& qid) {
  std::lock_guard lock(mutex_);
  auto found = collections_.find(collectionKey(phone, type));
  if (found == collections_.end()) return;
  std::erase_if(found->second, [&](const CollectionEntry& entry) {
    return entry.qid == qid && (kemu.empty() || entry.kemu == kemu);
  });
  save();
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
    // Ids begin at 1, so a lastId of 0 gives all entries of the subject. Unlike in
    // removeFromCollection(), an empty kemu is no wildcard here: it matches only entries stored
    // with an empty one.
    if (entry.kemu == kemu && entry.id > lastId) found.push_back(entry);
  }
  return found;
}

void SampleState::recordAnswer(const std::string& phone, const std::string& kemu, bool correct) {
  std::lock_guard lock(mutex_);
  json* student = findStudent(phone);
  if (!student || kemu.empty()) return;
  // The counters sit in the student's record under "stats" and the subject, so they are saved with
  // it. From 4 answered and 3 right, a wrong answer leads to 5 and 3.
  json& stats = objectSlot(objectSlot(*student, "stats"), kemu);
  stats["total_num"] = integerAt(stats, "total_num") + 1;
  stats["right_num"] = integerAt(stats, "right_num") + (correct ? 1 : 0);
  save();
}

// Each stored file gets a fresh number instead of overwriting the old one. The order is new file,
// new state, removal of the old file: a stop in between leaves at most an unnamed file, while the
// state on disk does not lose the one it names. Without a folder the name stays empty and the
// content lives in memory only.
void SampleState::storeFile(const std::string& key, StoredFile file) {
  std::lock_guard lock(mutex_);
  std::string name;
  if (!folder_.empty()) {
    // The file first, then the state that names it; a file the state came not to name is dropped.
    name = std::to_string(++lastFile_);
    std::error_code error;
    fs::create_directories(folder_ / kFilesFolder, error);
    if (!platform::writeFileAtomically(folder_ / kFilesFolder / name, file.content, kPrivateFile)) {
      // The upload is still kept in memory and served; it is a later restore() that would skip it
      // for want of its file.
      say("cannot keep the file " + name + " in " + (folder_ / kFilesFolder).string());
    }
  }
  std::string replaced;
  // The old name has to be taken before the next line overwrites the entry.
  if (auto old = files_.find(key); old != files_.end()) replaced = old->second.name;
  files_[key] = {name, std::move(file)};
  save();
  if (!replaced.empty()) {
    std::error_code error;
    fs::remove(folder_ / kFilesFolder / replaced, error);
  }
}

std::optional<StoredFile> SampleState::file(const std::string& key) const {
  std::lock_guard lock(mutex_);
  auto found = files_.find(key);
  if (found == files_.end()) return std::nullopt;
  return found->second.file;
}

// Repeating a like or taking back one that is not there leaves the set as it was, so callers need
// not check first.
void SampleState::setLike(const std::string& phone, const std::string& solutionId, bool liked) {
  std::lock_guard lock(mutex_);
  if (liked) {
    likes_.emplace(phone, solutionId);
  } else {
    likes_.erase({phone, solutionId});
  }
  save();
}

bool SampleState::likes(const std::string& phone, const std::string& solutionId) const {
  std::lock_guard lock(mutex_);
  return likes_.count({phone, solutionId}) > 0;
}

std::int64_t SampleState::likeCount(const std::string& solutionId) const {
  std::lock_guard lock(mutex_);
  // The set is ordered by phone first, so the likes of one answer are not next to each other and
  // the whole set is counted through.
  return std::count_if(likes_.begin(), likes_.end(), [&](const auto& like) { return like.second == solutionId; });
}

// Only marks the id. The record stays in the posted lists, and postedSolutions() and
// postedComments() still return it, so their callers have to ask isRemoved().
void SampleState::removeRecord(const std::string& id) {
  std::lock_guard lock(mutex_);
  removed_.insert(id);
  save();
}

bool SampleState::isRemoved(const std::string& id) const {
  std::lock_guard lock(mutex_);
  return removed_.count(id) > 0;
}

void SampleState::accept(const std::string& solutionId) {
  std::lock_guard lock(mutex_);
  accepted_.insert(solutionId);
  save();
}

bool SampleState::isAccepted(const std::string& solutionId) const {
  std::lock_guard lock(mutex_);
  return accepted_.count(solutionId) > 0;
}

void SampleState::addReport(json report) {
  std::lock_guard lock(mutex_);
  reports_.push_back(std::move(report));
  save();
}

json SampleState::reports() const {
  std::lock_guard lock(mutex_);
  return reports_;
}

json SampleState::addProblem(json problem) {
  std::lock_guard lock(mutex_);
  // Replaces an id the caller may have set. Problems, answers and comments share one counter and
  // differ by letter: posted in that order, the first three are p9001, s9002 and c9003.
  problem["problem_id"] = "p" + std::to_string(++lastPostedId_);
  raisedProblems_.push_back(problem);
  save();
  return problem;
}

json SampleState::raisedProblems() const {
  std::lock_guard lock(mutex_);
  return raisedProblems_;
}

json SampleState::raisedProblem(const std::string& id) const {
  std::lock_guard lock(mutex_);
  for (const auto& problem : raisedProblems_) {
    if (textAt(problem, "problem_id") == id) return problem;
  }
  return nullptr;
}

std::string SampleState::addPostedSolution(const std::string& problemId, json solution) {
  std::lock_guard lock(mutex_);
  const std::string id = "s" + std::to_string(++lastPostedId_);
  solution["solution_id"] = id;
  auto& list = postedSolutions_[problemId];
  // The first answer to a problem finds a null value that operator[] has just made, which must
  // become an array before the push. The problem id itself is not checked.
  if (!list.is_array()) list = json::array();
  list.push_back(std::move(solution));
  save();
  return id;
}

std::string SampleState::addPostedComment(const std::string& solutionId, json comment) {
  std::lock_guard lock(mutex_);
  const std::string id = "c" + std::to_string(++lastPostedId_);
  comment["comment_id"] = id;
  auto& list = postedComments_[solutionId];
  if (!list.is_array()) list = json::array();
  list.push_back(std::move(comment));
  save();
  return id;
}

void SampleState::editSolution(const std::string& solutionId, const json& changes) {
  std::lock_guard lock(mutex_);
  auto& edits = solutionEdits_[solutionId];
  if (!edits.is_object()) edits = json::object();
  // Merges by top-level field: {"a":1} followed by {"a":2,"b":3} leaves a at 2 and b at 3, and
  // fields not named keep their earlier edit. Changes that are not an object add nothing.
  if (changes.is_object()) edits.update(changes);
  save();
}

json SampleState::postedSolutions(const std::string& problemId) const {
  std::lock_guard lock(mutex_);
  // find() rather than operator[], so asking about an unknown problem adds no empty entry to the
  // map and the method can stay const.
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
