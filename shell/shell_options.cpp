/*
 * Turns the command line into ShellOptions in two steps: a loop reads the arguments from left to
 * right and stops at the first bad one, then the finished set is checked for options that don't go
 * together.
 */
#include "shell/shell_options.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <string_view>

namespace zelvo::shell {

namespace {

std::optional<double> parseSeconds(const char* text) {
  errno = 0;
  char* end = nullptr;
  const double value = std::strtod(text, &end);
  // Only a whole, finite number from zero up passes: "" and "abc" leave end at text, "2s" stops at
  // the "s", "1e999" sets errno, and "inf" is read by strtod but is not finite.
  if (end == text || *end != '\0' || errno != 0 || !std::isfinite(value) || value < 0) return std::nullopt;
  return value;
}

}  // namespace

ParsedOptions parseShellOptions(int argc, const char* const* argv) {
  ShellOptions options;
  bool afterGiven = false;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    const bool hasValue = i + 1 < argc;
    if (arg == "--headless") {
      options.headless = true;
    } else if (arg == "--help" || arg == "-h") {
      options.help = true;
    } else if (arg == "--screenshot") {
      if (!hasValue || std::string_view(argv[i + 1]).empty()) return {std::nullopt, "--screenshot needs a file"};
      // The next argument is taken whatever it looks like, so "--screenshot --headless" writes to
      // a file named "--headless".
      options.screenshot = argv[++i];
    } else if (arg == "--after") {
      if (!hasValue) return {std::nullopt, "--after needs a number of seconds"};
      const auto seconds = parseSeconds(argv[++i]);
      if (!seconds) return {std::nullopt, "--after needs a number of seconds, not \"" + std::string(argv[i]) + "\""};
      options.after = *seconds;
      afterGiven = true;
    } else if (arg == "--first-frame") {
      options.firstFrame = true;
    } else if (arg == "--describe") {
      if (!hasValue || std::string_view(argv[i + 1]).empty()) return {std::nullopt, "--describe needs a file"};
      options.describeFrame = argv[++i];
    } else {
      return {std::nullopt, "unknown option \"" + std::string(arg) + "\""};
    }
  }
  // Checked after the loop so that the options may come in either order; afterGiven tells "--after
  // 0" from the default 0.
  if (afterGiven && !options.screenshot) return {std::nullopt, "--after goes with --screenshot"};
  if (options.describeFrame && !options.firstFrame) return {std::nullopt, "--describe goes with --first-frame"};
  if (options.firstFrame && options.screenshot) return {std::nullopt, "--first-frame and --screenshot both end the run"};
  return {options, {}};
}

}  // namespace zelvo::shell
