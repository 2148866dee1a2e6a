#pragma once

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace zelvo::platform {

struct PageTargetStep {
  std::string method;
  nlohmann::json params;
};

// What every page target handed to a page host has in place, whichever host takes it: the
// domains the host follows, the bridge's and the page facts' bindings, the bridge script of the
// web bundle, a phone's touch screen, and the pause of each document request for the host's
// say. Alike for all pages, so the target kept ready gets it while the browser is idle and a
// page that takes it sets only its own settings.
std::vector<PageTargetStep> pageTargetSetup(const std::filesystem::path& bundleDirectory);

// A page's own settings of its target, a step each: its user agent, its background colour, its
// size and its colour scheme. The target kept ready comes with those of the page that took the
// one before, so a page shown like that one finds them in place and sends only what differs.
using PageSettings = std::vector<PageTargetStep>;

// The steps that turn a target's settings into the wanted ones: each wanted step the target
// does not have, and the undoing of each it has that is not wanted (a page always has a
// background colour and a colour scheme; the user agent and the size it may lack).
PageSettings settingsToSend(const PageSettings& applied, const PageSettings& wanted);

// The document a page target opens with: the web bundle's blank page, so that the first page
// loaded into the target stays in its frame (one after about:blank gets a frame of its own,
// which waits for a frame of the browser's); about:blank when the bundle has none.
std::string blankPageURL(const std::filesystem::path& bundleDirectory);
// Whether the address is that of a document a page target opens with.
bool isBlankPageURL(std::string_view url);

}  // namespace zelvo::platform
