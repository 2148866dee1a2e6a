#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace zelvo::shell {

// What the command line asks for.
struct ShellOptions {
  bool headless = false;
  bool help = false;
  // Write a PNG of the screen there after `after` seconds, then quit.
  std::optional<std::filesystem::path> screenshot;
  double after = 0;
  // Render the screen's first frame after launch, say "first frame" on the standard output, then
  // quit (what the launch benchmark times).
  bool firstFrame = false;
  // With firstFrame: also write a description of that frame's texts and pictures there.
  std::optional<std::filesystem::path> describeFrame;
};

// The options, or the reason the command line cannot be used.
struct ParsedOptions {
  std::optional<ShellOptions> options;
  std::string error;
};
ParsedOptions parseShellOptions(int argc, const char* const* argv);

inline constexpr const char* kUsage =
    "usage: zelvo [--headless] [--screenshot FILE [--after SECONDS] | --first-frame [--describe FILE]]\n"
    "  --headless            run without a window (also when there is no display)\n"
    "  --screenshot FILE     write a PNG of the screen, then quit\n"
    "  --after SECONDS       how long the app runs before the screenshot (default 0)\n"
    "  --first-frame         render the first frame after launch, say so, then quit\n"
    "  --describe FILE       with --first-frame, write that frame's texts and pictures as JSON\n";

}  // namespace zelvo::shell
