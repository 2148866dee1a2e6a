#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/foundation/cookie_storage.h"
#include "platform/foundation/run_loop.h"
#include "platform/web/devtools_connection.h"

namespace zelvo::platform {

// Keeps the cookies of one browser context and the app's cookie store the same, both ways. It
// remembers each cookie as both sides last agreed on it, so a pass can tell which side changed
// it: a cookie the store set, changed or deleted goes to the browser; one the browser received,
// changed or let go goes to the store. When both changed the same cookie, the store wins.
//
// A pass runs on the next turn after the store changes or after a page says the browser may have
// new cookies; loads wait for it, so the document request carries what the store holds.
// Expiry dates move between the app's clock and the browser's real one as times from now.
class BrowserCookies : public std::enable_shared_from_this<BrowserCookies> {
 public:
  static std::shared_ptr<BrowserCookies> make(std::weak_ptr<DevToolsConnection> connection,
                                              std::string contextId);

  // Brings both sides together soon.
  void setNeedsSync();
  // Runs the block once no pass is waiting or running: at once when none is.
  void whenSynced(Block block);

 private:
  BrowserCookies(std::weak_ptr<DevToolsConnection> connection, std::string contextId);

  // One cookie as the store holds it and as the browser reports it (in the browser's time).
  struct Agreed {
    NSHTTPCookie store;
    NSHTTPCookie browser;
  };

  void run();
  // Applies the browser's changes to the store; gives the browser's side of the store's.
  nlohmann::json reconcile(const nlohmann::json& browserCookies);
  void finish();

  enum class State { Idle, Scheduled, Running };

  std::weak_ptr<DevToolsConnection> connection_;
  std::string contextId_;
  std::shared_ptr<int> observer_ = std::make_shared<int>();
  State state_ = State::Idle;
  bool again_ = false;     // asked for while a pass was running
  bool applying_ = false;  // the store changes being made are this pass's own
  std::map<std::string, Agreed> agreed_;
  std::vector<Block> waiting_;
};

}  // namespace zelvo::platform
