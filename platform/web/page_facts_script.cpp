#include "platform/web/page_facts_script.h"

#include <nlohmann/json.hpp>

#include "platform/foundation/json_values.h"
#include "platform/web/script_template.h"

namespace zelvo::platform {

namespace {

constexpr const char* kTemplate = R"JS((function () {
  'use strict';
  var post = window[BINDING];
  try { delete window[BINDING]; } catch (e) {}
  if (typeof post !== 'function' || window !== window.top) return;

  var sheet = new CSSStyleSheet();
  var settings;
  function settle(next) {
    settings = next;
    var rules = '';
    if (!settings.scroll) {
      rules += 'html, body { overflow: hidden !important; touch-action: none !important; }';
    }
    if (!settings.bounce) rules += 'html, body { overscroll-behavior: none !important; }';
    sheet.replaceSync(rules);
  }
  settle(SETTINGS);
  document.adoptedStyleSheets = document.adoptedStyleSheets.concat([sheet]);
  Object.defineProperty(window, APPLY, {value: settle});

  function root() { return document.scrollingElement || document.documentElement; }

  var width = -1, height = -1;
  function measure() {
    var element = root();
    if (!element) return;
    // In points of the screen: a page wider than its viewport is shown scaled down.
    var scale = window.visualViewport ? visualViewport.scale : 1;
    var w = Math.round(element.scrollWidth * scale * 100) / 100;
    var h = Math.round(element.scrollHeight * scale * 100) / 100;
    if (w === width && h === height) return;
    width = w;
    height = h;
    post(JSON.stringify({contentSize: [w, h]}));
  }
  // Content can outgrow the document without resizing it (a wide box), so changes of the DOM
  // are measured too, once a frame.
  var resized = new ResizeObserver(measure);
  var framePending = false;
  var changed = new MutationObserver(function () {
    if (framePending) return;
    framePending = true;
    requestAnimationFrame(function () { framePending = false; measure(); });
  });
  function watch() {
    if (document.documentElement) resized.observe(document.documentElement);
    if (document.body) resized.observe(document.body);
    changed.observe(document, {subtree: true, childList: true, attributes: true,
                               characterData: true});
    measure();
  }
  document.addEventListener('DOMContentLoaded', watch);
  addEventListener('load', measure);
  addEventListener('resize', measure);
  if (window.visualViewport) visualViewport.addEventListener('resize', measure);

  // Where the finger was when the page reached its bottom, and how far up it has gone since.
  var bottomY = null, pull = 0;
  function atBottom() {
    var element = root();
    return element.scrollTop + innerHeight >= element.scrollHeight - 1;
  }
  var options = {capture: true, passive: true};
  addEventListener('touchstart', function (event) {
    pull = 0;
    bottomY = event.touches.length && atBottom() ? event.touches[0].clientY : null;
  }, options);
  addEventListener('touchmove', function (event) {
    if (!event.touches.length) return;
    var y = event.touches[0].clientY;
    if (!atBottom()) { bottomY = null; return; }
    if (bottomY === null || y > bottomY) bottomY = y;
    pull = Math.max(pull, bottomY - y);
  }, options);
  function release() {
    if (pull > 0 && settings.scroll && settings.bounce) post(JSON.stringify({pull: pull}));
    bottomY = null;
    pull = 0;
  }
  addEventListener('touchend', release, options);
  addEventListener('touchcancel', function () { bottomY = null; pull = 0; }, options);
})();)JS";

}  // namespace

std::string pageFactsScript(bool scrollEnabled, bool bounces) {
  std::string script = kTemplate;
  replaceAll(script, "BINDING", jsonText(kPageFactsBindingName));
  replaceAll(script, "APPLY", jsonText(kPageSettingsName));
  replaceAll(script, "SETTINGS",
             jsonText({{"scroll", scrollEnabled}, {"bounce", bounces}}));
  return script;
}

}  // namespace zelvo::platform
