#include "platform/graphics/attributed_string.h"

#include <algorithm>

namespace zelvo::platform {

namespace {
void merge(TextAttributes& into, const TextAttributes& from) {
  if (from.font) into.font = from.font;
  if (from.foregroundColor) into.foregroundColor = from.foregroundColor;
  if (from.backgroundColor) into.backgroundColor = from.backgroundColor;
  if (from.alignment) into.alignment = from.alignment;
  if (from.lineSpacing) into.lineSpacing = from.lineSpacing;
}
}  // namespace

void NSAttributedString::addAttributes(const TextAttributes& attributes, std::size_t location,
                                       std::size_t length) {
  std::size_t end = std::min(text_.size(), location + length);
  if (location >= end) return;
  std::vector<Run> out;
  for (auto& run : runs_) {
    std::size_t runEnd = run.location + run.length;
    std::size_t a = std::max(run.location, location), b = std::min(runEnd, end);
    if (a >= b) {
      out.push_back(run);
      continue;
    }
    if (run.location < a) out.push_back({run.location, a - run.location, run.attributes});
    Run middle{a, b - a, run.attributes};
    merge(middle.attributes, attributes);
    out.push_back(middle);
    if (b < runEnd) out.push_back({b, runEnd - b, run.attributes});
  }
  runs_ = std::move(out);
}

TextAttributes NSAttributedString::attributesAt(std::size_t offset) const {
  for (auto& run : runs_) {
    if (offset >= run.location && offset < run.location + run.length) return run.attributes;
  }
  return {};
}

}  // namespace zelvo::platform
