/*
 * Produces the JavaScript that reports a page's content size and its pulls past either end, and
 * that applies the scroll settings. The script is a fixed template with three placeholder words,
 * which pageFactsScript replaces with JSON text for the binding's name, the settings function's
 * name and the starting settings. Once running, the script posts its facts as JSON texts through
 * the binding, while later settings come in through the function it defines on window.
 */
#include "platform/web/page_facts_script.h"

#include <nlohmann/json.hpp>

#include "platform/foundation/json_values.h"
#include "platform/web/script_template.h"

namespace zelvo::platform {

namespace {

// Frames lose the binding too, since it is deleted before the top-level check. The size is the
// scroll size times the visual scale, rounded to hundredths: 980 wide at scale 0.4 posts 392.
// Starting at -1 makes the first measurement post. A pull keeps its furthest reach: at the bottom,
// a finger going from y 600 to 540 pulls 60, and returning to 620 moves the start to 620 but
// leaves 60 to be posted on release. The bottom test allows one pixel because scrollTop can be
// fractional: 1199.4 + 800 still reaches the end of 2000.
constexpr const char* kFactsTemplate = R"JS((function () {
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

  // For each end of the page: where the finger was when the page reached it, and how far past
  // it the finger has gone since.
  function edge(name, reached, beyond) { return {name: name, reached: reached, beyond: beyond}; }
  var edges = [
    edge('top', function (element) { return element.scrollTop <= 0; },
         function (from, y) { return y - from; }),
    edge('bottom', function (element) {
      return element.scrollTop + innerHeight >= element.scrollHeight - 1;
    }, function (from, y) { return from - y; })];
  function reset() { edges.forEach(function (e) { e.from = null; e.pull = 0; }); }
  reset();
  var options = {capture: true, passive: true};
  addEventListener('touchstart', function (event) {
    reset();
    if (!event.touches.length) return;
    var y = event.touches[0].clientY;
    edges.forEach(function (e) { if (e.reached(root())) e.from = y; });
  }, options);
  addEventListener('touchmove', function (event) {
    if (!event.touches.length) return;
    var y = event.touches[0].clientY;
    edges.forEach(function (e) {
      if (!e.reached(root())) { e.from = null; return; }
      // The finger going back towards the page moves where the pull starts from.
      if (e.from === null || e.beyond(e.from, y) < 0) e.from = y;
      e.pull = Math.max(e.pull, e.beyond(e.from, y));
    });
  }, options);
  addEventListener('touchend', function () {
    edges.forEach(function (e) {
      if (e.pull > 0 && settings.scroll && settings.bounce) {
        post(JSON.stringify({pull: e.pull, edge: e.name}));
      }
    });
    reset();
  }, options);
  addEventListener('touchcancel', reset, options);
})();)JS";

}  // namespace

// The two flags are only the settings the document starts with. A later change goes through the
// page function, which rewrites the same style sheet and is also what the touch handlers consult
// on release.
std::string pageFactsScript(bool scrollEnabled, bool bounces) {
  std::string script = kFactsTemplate;
  // The placeholders stand without quotes in the template, so the JSON text has to bring them:
  // window[BINDING] becomes window["__zelvoPageFacts"]. Those capital words must not be used for
  // anything else in the template, its comments included, or they would be replaced as well.
  replaceAll(script, "BINDING", jsonText(kPageFactsBindingName));
  replaceAll(script, "APPLY", jsonText(kPageSettingsName));
  // A JSON object is also a JavaScript object literal, so settle() receives an object with scroll
  // and bounce as real booleans and needs no parsing.
  replaceAll(script, "SETTINGS",
             jsonText({{"scroll", scrollEnabled}, {"bounce", bounces}}));
  return script;
}

}  // namespace zelvo::platform
