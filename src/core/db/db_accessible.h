#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "src/core/db/database_handle.h"

namespace zelvo {

// A table owner of the shared database. The database records each owner under its class name
// with the schema version it last created, and at every launch either upgrades the owner's tables
// (when the owner's code reports a higher version) or runs its create step. Owners neither open
// nor close the handle they are given.
class DBAccessible {
 public:
  virtual ~DBAccessible() = default;

  // Part of the interface; nothing calls it.
  virtual void registerDB() {}
  virtual std::uint64_t currentDBVersion() = 0;
  virtual std::string tableName() = 0;
  // Creates the owner's tables when they are missing.
  virtual bool createDB(DatabaseHandle& db) = 0;
  // Brings the owner's tables from the stored version to the current one.
  virtual bool upgradeDB(DatabaseHandle& db, std::uint64_t from, std::uint64_t to) = 0;
};

// The owner classes by name, so a name the registry stored at one launch makes the same owner at
// the next. A name with no factory is not an owner.
class DBOwnerClasses {
 public:
  using Factory = std::function<std::unique_ptr<DBAccessible>()>;

  // Adds or replaces the factory of a class name. Returns true so it can seed a static.
  static bool registerClass(std::string className, Factory factory);
  // A fresh owner of that class; nullptr for a name with no factory.
  static std::unique_ptr<DBAccessible> make(std::string_view className);
  static bool isOwnerClass(std::string_view className);
};

}  // namespace zelvo

// Makes the owner class known by its own name; use once, in the class's .cpp file (next to code
// the app calls, so the linker keeps it):  ZELVO_DB_OWNER(CourseProxy)
#define ZELVO_DB_OWNER(Class)                                                                    \
  namespace {                                                                                    \
  [[maybe_unused]] const bool zelvoDBOwner##Class = ::zelvo::DBOwnerClasses::registerClass(      \
      #Class, [] { return std::unique_ptr<::zelvo::DBAccessible>(std::make_unique<Class>()); }); \
  }
