/*
 * Builds the page script by filling three markers in a template with quoted literals.
 */
#include "platform/web/bridge_script.h"

#include <nlohmann/json.hpp>

#include "platform/foundation/json_values.h"
#include "platform/web/script_template.h"

namespace zelvo::platform {

namespace {

// The binding is deleted before the document checks, so pages that fail them lose it too. The
// added slash makes /app/web match /app/web/a.html but not /app/web2/a.html.
constexpr const char* kBridgeTemplate = R"JS((function () {
  'use strict';
  var post = window[BINDING];
  try { delete window[BINDING]; } catch (e) {}
  if (typeof post !== 'function') return;
  if (window !== window.top || location.protocol !== 'file:') return;
  var path;
  try { path = decodeURIComponent(location.pathname); } catch (e) { return; }
  if (path.lastIndexOf(BUNDLE + '/', 0) !== 0) return;
  var waiting = {};
  var next = 1;
  function send(message, reply) {
    var id = next++;
    if (typeof reply === 'function') waiting[id] = reply;
    post(JSON.stringify({id: id, data: message}));
  }
  function deliver(id, value) {
    var reply = waiting[id];
    delete waiting[id];
    if (reply) reply(value);
  }
  Object.defineProperty(window, 'zelvoBridge', {value: Object.freeze({send: send})});
  Object.defineProperty(window, DELIVER, {value: deliver});
})();)JS";

std::string literal(const std::string& text) {
  // JSON quoting escapes quotes and backslashes, so a path cannot end the script's string early.
  return jsonText(nlohmann::json(text));
}

}  // namespace

std::string bridgeScript(const std::filesystem::path& bundleDirectory) {
  std::string script = kBridgeTemplate;
  replaceAll(script, "BINDING", literal(kBridgeBindingName));
  replaceAll(script, "DELIVER", literal(kBridgeDeliverName));
  // Filled last, so a directory name containing BINDING or DELIVER is not rewritten by the other
  // replacements.
  replaceAll(script, "BUNDLE", literal(bundleDirectory.string()));
  return script;
}

}  // namespace zelvo::platform
