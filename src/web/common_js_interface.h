#pragma once

#include <nlohmann/json.hpp>

#include "platform/web/page_host.h"

namespace zelvo {

// The commands every page in a ZelvoWebView shares: answers, item and knowledge-point data,
// talk texts, analytics events and the night theme. It keeps nothing; every command forwards to
// its store. Only getTalk, getQuestionDetail, isNightMode and getKnowData reply, each exactly
// once with a text or null when it runs; the others never call the callback. A command whose
// params list is shorter than the positions it reads, or not a list, runs nothing and replies
// nothing; a message without params reads every position as empty.
class ZelvoCommonJSInterface {
 public:
  // Runs the message's command; true for every command it has, even when the command finds its
  // parameters too short to run, and false, with no reply, for any other name.
  static bool processJavascriptMessage(const nlohmann::json& message,
                                       const platform::BridgeReply& callback);
};

}  // namespace zelvo
