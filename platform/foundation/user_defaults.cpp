/*
 * Keeps an app's settings as one JSON object in memory and mirrors it to a file. The constructor
 * loads the file; changes go through setObject() or the domain removal, which hold the mutex while
 * they alter the values and call saveLocked(). The typed readers convert a copy from
 * objectForKey(), so they hold no lock while converting.
 */
#include "platform/foundation/user_defaults.h"

#include "platform/foundation/app_info.h"
#include "platform/foundation/file_locations.h"
#include "platform/foundation/json_values.h"
#include "platform/foundation/shared_instance.h"

namespace zelvo::platform {

using json = nlohmann::json;

NSUserDefaults& NSUserDefaults::standardUserDefaults() {
  static SharedInstance<NSUserDefaults> shared;
  return shared.get([] {
    auto id = AppInfo::main().bundleIdentifier();
    // An app without a bundle identifier still gets a usable file name.
    if (id.empty()) id = "user_defaults";
    return std::make_shared<NSUserDefaults>(FileLocations::preferencesDirectory() / (id + ".json"));
  });
}

NSUserDefaults::NSUserDefaults(std::filesystem::path file) : file_(std::move(file)) {
  // With exceptions off, a parse error yields a discarded value, which is no object; the next line
  // replaces it, or an array or plain value, with an empty store.
  if (auto text = readFile(file_)) values_ = json::parse(*text, nullptr, false);
  if (!values_.is_object()) values_ = json::object();
}

json NSUserDefaults::objectForKey(const std::string& key) const {
  std::lock_guard lock(mutex_);
  auto it = values_.find(key);
  return it != values_.end() ? *it : json();
}

bool NSUserDefaults::setObject(const json& value, const std::string& key) {
  std::lock_guard lock(mutex_);
  auto it = values_.find(key);
  // Storing what is already stored writes nothing, unless an earlier save failed. A whole number
  // read back from the file is unsigned where the app's is signed; both are written alike.
  const auto sameKind = [](const json& a, const json& b) {
    // JSON equality alone calls 1 and 1.0 equal; the kind check makes replacing one with the other
    // a real change.
    return a.type() == b.type() || (a.is_number_integer() && b.is_number_integer());
  };
  const bool unchanged =
      value.is_null() ? it == values_.end() : it != values_.end() && sameKind(*it, value) && *it == value;
  // After a failed save, setting the same value again gets past this test and retries the write.
  if (unchanged && !unsaved_) return true;
  if (value.is_null()) {
    values_.erase(key);
  } else {
    values_[key] = value;
  }
  return saveLocked();
}

bool NSUserDefaults::removeObjectForKey(const std::string& key) { return setObject(nullptr, key); }

bool NSUserDefaults::removePersistentDomainForName(const std::string& domainName) {
  // stem() drops only the last extension, so a dotted name such as a.b.c in a.b.c.json compares
  // whole.
  if (domainName.empty() || file_.stem() != domainName) return false;
  std::lock_guard lock(mutex_);
  values_ = json::object();
  return saveLocked();
}

std::int64_t NSUserDefaults::integerForKey(const std::string& key) const {
  return integerValue(objectForKey(key));
}

bool NSUserDefaults::boolForKey(const std::string& key) const {
  return boolValue(objectForKey(key));
}

double NSUserDefaults::doubleForKey(const std::string& key) const {
  return doubleValue(objectForKey(key));
}

std::optional<std::string> NSUserDefaults::stringForKey(const std::string& key) const {
  return stringValue(objectForKey(key));
}

bool NSUserDefaults::synchronize() {
  std::lock_guard lock(mutex_);
  return saveLocked();
}

// The caller must hold mutex_, which is not recursive.
bool NSUserDefaults::saveLocked() {
  unsaved_ = !writeFileAtomically(file_, jsonText(values_, 2));
  return !unsaved_;
}

}  // namespace zelvo::platform
