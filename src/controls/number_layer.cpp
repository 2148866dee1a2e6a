/*
 * Shows an animatable number through a child text layer. Setting the number makes the layer ask
 * actionForKey for an animation; while that runs, needsDisplayForKey has the layer redrawn, and
 * drawInContext writes the value of the moment into the text layer.
 */
#include "src/controls/number_layer.h"

#include <cstdio>

namespace zelvo {

using platform::CAMediaTimingFunction;

NumberLayer::NumberLayer() {
  initValueForKey(kNumber, 0.0);
  textLayer_ = makeTextLayer();
  addSublayer(textLayer_);
}

std::shared_ptr<platform::CATextLayer> NumberLayer::makeTextLayer() {
  auto text = platform::CATextLayer::layer();
  text->setAlignmentMode(platform::kCAAlignmentCenter);
  return text;
}

void NumberLayer::setFrame(const platform::CGRect& frame) {
  CALayer::setFrame(frame);
  if (!textLayer_) textLayer_ = makeTextLayer();
  // A sublayer's frame is in its parent's coordinates, so the origin is zero whatever the position
  // of this layer.
  textLayer_->setFrame(platform::CGRect::make(0, 0, frame.width(), frame.height()));
}

bool NumberLayer::needsDisplayForKey(const std::string& key) const {
  return key == kNumber || CALayer::needsDisplayForKey(key);
}

std::shared_ptr<platform::CAAnimation> NumberLayer::actionForKey(const std::string& key) {
  if (key != kNumber) return CALayer::actionForKey(key);
  auto count = platform::CABasicAnimation::animationWithKeyPath(kNumber);
  count->duration = 0.3;
  count->timingFunction = CAMediaTimingFunction::functionWithName(CAMediaTimingFunction::Name::EaseOut);
  // Starting from the presentation value lets a change made halfway through a count go on from
  // there without a jump.
  count->fromValue = platform::layerDouble(presentationValueForKey(kNumber));
  count->toValue = number();
  return count;
}

void NumberLayer::drawInContext(platform::CGContext&) {
  char text[64];
  // A very large double needs more than 63 characters; snprintf then cuts the text short but still
  // ends it.
  std::snprintf(text, sizeof text, "%f", platform::layerDouble(presentationValueForKey(kNumber)));
  // The text layer takes the new look at once, not through animations of its own.
  platform::CATransaction::begin();
  platform::CATransaction::setDisableActions(true);
  textLayer_->setString(text);
  textLayer_->setFontName(fontString_);
  textLayer_->setFontSize(fontSize_);
  textLayer_->setForegroundColor(color_);
  platform::CATransaction::commit();
}

}  // namespace zelvo
