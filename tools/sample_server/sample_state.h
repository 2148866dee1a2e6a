#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "tools/sample_server/sample_content.h"

namespace zelvo::sample {

// One entry of a student's favourites ("timu") or wrong items ("wrong").
struct CollectionEntry {
  std::int64_t id = 0;  // grows with every add, so a pull asks for what came after its "last_id"
  std::string kemu;
  std::string qid;
  std::int64_t timeMs = 0;
};

// A stored picture: an upload or a new avatar.
struct StoredFile {
  std::string contentType;
  std::string content;
};

// What the sample server remembers, starting from its content: the students and their changes,
// sessions, collections, answers, Q&A posts and uploads. Nothing is written back to the
// content. Given a state folder, it starts from what the folder holds and writes every change
// there at once ("state.json", uploads in "files/"), each file replaced whole, so a server
// started again over the folder goes on where this one stopped. Every operation may be called
// from any of the server's threads.
class SampleState {
 public:
  // Without a folder nothing is kept. A folder whose state is missing or cannot be read starts
  // from the content, saying so on stderr.
  explicit SampleState(const SampleContent& content, std::filesystem::path folder = {});

  bool isRegistered(const std::string& phone) const;
  // Whether the code is the one every SMS or voice call "sends".
  bool isSmsCode(const std::string& code) const;
  // Whether the student of that phone has this password; false for a number without an account.
  bool passwordMatches(const std::string& phone, const std::string& password) const;
  // Sets the password of the number, making the account when there is none; true when it made one.
  bool setPassword(const std::string& phone, const std::string& password);
  // Makes an account without a password for a number that has none; true when it made one.
  bool ensureAccount(const std::string& phone);

  // A copy of the student's record (accounts.json's fields as they stand now); null when none.
  nlohmann::json student(const std::string& phone) const;
  // Changes the student's record in place.
  void updateStudent(const std::string& phone, const std::function<void(nlohmann::json&)>& change);

  // A new session for the phone, lasting kSessionSeconds: the value of the session cookie.
  std::string openSession(const std::string& phone);
  void closeSession(const std::string& token);
  // The student of a session that has not ended.
  std::optional<std::string> phoneOfSession(const std::string& token) const;

  // The token an upload must carry; made when the state starts from the content.
  std::string uploadToken() const;

  // The port the server last answered on; 0 when none is kept.
  int port() const;
  void setPort(int port);

  // Adds the qid to a collection ("timu" or "wrong") of the student, or moves it to the end with
  // a new time when it is there already.
  void addToCollection(const std::string& phone, const std::string& type, const std::string& kemu,
                       const std::string& qid);
  void removeFromCollection(const std::string& phone, const std::string& type,
                            const std::string& kemu, const std::string& qid);
  // The entries of one subject added after lastId, oldest first.
  std::vector<CollectionEntry> collectionAfter(const std::string& phone, const std::string& type,
                                               const std::string& kemu, std::int64_t lastId) const;

  // Counts one reported answer in the student's statistics of the subject.
  void recordAnswer(const std::string& phone, const std::string& kemu, bool correct);

  void storeFile(const std::string& key, StoredFile file);
  std::optional<StoredFile> file(const std::string& key) const;

  // The Q&A changes: one like per student and answer, deleted answers and comments (by id),
  // accepted answers, and the reports received.
  void setLike(const std::string& phone, const std::string& solutionId, bool liked);
  bool likes(const std::string& phone, const std::string& solutionId) const;
  std::int64_t likeCount(const std::string& solutionId) const;
  void removeRecord(const std::string& id);
  bool isRemoved(const std::string& id) const;
  void accept(const std::string& solutionId);
  bool isAccepted(const std::string& solutionId) const;
  void addReport(nlohmann::json report);
  nlohmann::json reports() const;

  // The problems raised, on items and free ones: the record stored with a new "problem_id" (as
  // posted answers get theirs), as it is handed out; all of them, oldest first; one by id (null
  // when none).
  nlohmann::json addProblem(nlohmann::json problem);
  nlohmann::json raisedProblems() const;
  nlohmann::json raisedProblem(const std::string& id) const;
  // Answers and comments posted (each given a new id, "s9001", "c9002" …) and the changes of
  // edited answers, by the id of the record they belong to.
  std::string addPostedSolution(const std::string& problemId, nlohmann::json solution);
  std::string addPostedComment(const std::string& solutionId, nlohmann::json comment);
  void editSolution(const std::string& solutionId, const nlohmann::json& changes);
  // Arrays of records, oldest first; empty when none.
  nlohmann::json postedSolutions(const std::string& problemId) const;
  nlohmann::json postedComments(const std::string& solutionId) const;
  // The changed fields of an answer; an empty object when it was not edited.
  nlohmann::json solutionEdits(const std::string& solutionId) const;

 private:
  struct Session {
    std::string phone;
    std::int64_t endMs = 0;
  };
  struct KeptFile {
    std::string name;  // of the file in the folder's "files/"
    StoredFile file;
  };

  void startFromContent(const SampleContent& content);
  // Takes what a state file holds, each part read through type checks; false when it is not a
  // state at all.
  bool restore(const nlohmann::json& saved);
  // Writes the whole state to the folder; called with the mutex held after every change.
  void save() const;
  nlohmann::json* findStudent(const std::string& phone);
  const nlohmann::json* findStudent(const std::string& phone) const;
  void addEntry(const std::string& phone, const std::string& type, const std::string& kemu,
                const std::string& qid, std::int64_t timeMs);

  mutable std::mutex mutex_;
  std::filesystem::path folder_;
  std::string smsCode_;
  nlohmann::json students_ = nlohmann::json::array();  // of student records, each an object
  std::map<std::string, Session> sessions_;  // by the digest of the cookie value
  std::map<std::string, std::vector<CollectionEntry>> collections_;  // "phone type" → entries
  std::int64_t lastEntryId_ = 0;
  std::map<std::string, KeptFile> files_;  // by key
  std::int64_t lastFile_ = 0;
  std::set<std::pair<std::string, std::string>> likes_;  // (phone, solution id)
  std::set<std::string> removed_;
  std::set<std::string> accepted_;
  nlohmann::json reports_ = nlohmann::json::array();
  nlohmann::json raisedProblems_ = nlohmann::json::array();
  std::map<std::string, nlohmann::json> postedSolutions_;  // problem id → array
  std::map<std::string, nlohmann::json> postedComments_;   // solution id → array
  std::map<std::string, nlohmann::json> solutionEdits_;    // solution id → changed fields
  std::int64_t lastPostedId_ = 9000;
  std::string uploadToken_;
  std::int64_t nextAccount_ = 0;
  int port_ = 0;
};

// Milliseconds since 1970 now.
std::int64_t nowMs();

}  // namespace zelvo::sample
