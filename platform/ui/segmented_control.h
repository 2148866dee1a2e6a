#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "platform/graphics/attributed_string.h"
#include "platform/ui/control.h"

namespace zelvo::platform {

inline constexpr std::int64_t UISegmentedControlNoSegment = -1;

// Segments of equal width side by side in a rounded frame of the tint colour: the selected
// segment filled with the tint, its title in the colour behind the control; the others titled
// in the tint. Lifting a finger on another segment selects it and sends value changed; setting
// the selection from code sends nothing.
class UISegmentedControl : public UIControl {
 public:
  static constexpr double kHeight = 29;

  UISegmentedControl() : UISegmentedControl(std::vector<std::string>{}) {}
  explicit UISegmentedControl(const std::vector<std::string>& items);
  explicit UISegmentedControl(const CGRect& frame) : UISegmentedControl() { setFrame(frame); }

  std::size_t numberOfSegments() const { return titles_.size(); }
  void insertSegmentWithTitle(const std::string& title, std::size_t index, bool animated = false);
  void removeSegmentAtIndex(std::size_t index, bool animated = false);
  void removeAllSegments();
  void setTitle(const std::string& title, std::size_t segment);
  // "" for an index past the end.
  std::string titleForSegmentAtIndex(std::size_t segment) const;

  std::int64_t selectedSegmentIndex() const { return selected_; }
  void setSelectedSegmentIndex(std::int64_t index);

  // The font and colour of the titles in a state (normal, selected, highlighted, disabled). A
  // state without a font takes the normal state's; one without a colour takes the look's.
  void setTitleTextAttributes(const TextAttributes& attributes, unsigned state);
  TextAttributes titleTextAttributesForState(unsigned state) const;
  // The font and colour a segment's title is drawn with now.
  UIFont titleFontForSegment(std::size_t segment) const;
  UIColor titleColorForSegment(std::size_t segment) const;
  CGRect rectForSegment(std::size_t segment) const;

  CGSize sizeThatFits(CGSize size) const override;
  void tintColorDidChange() override { setNeedsDisplay(); }
  void touchesBegan(const TouchSet& touches, UIEvent* event) override;
  void touchesMoved(const TouchSet& touches, UIEvent* event) override;
  void touchesEnded(const TouchSet& touches, UIEvent* event) override;
  void touchesCancelled(const TouchSet& touches, UIEvent* event) override;
  void drawRect(const CGRect& rect) override;

 protected:
  void stateDidChange() override { setNeedsDisplay(); }

 private:
  // The segment under a point of the view, or -1.
  std::int64_t segmentAt(CGPoint point) const;
  unsigned segmentState(std::size_t segment) const;
  // The colour the selected title is cut out in: whatever the control sits on.
  UIColor colorBehind() const;

  std::vector<std::string> titles_;
  std::int64_t selected_ = UISegmentedControlNoSegment;
  std::int64_t pressed_ = UISegmentedControlNoSegment;
  std::map<unsigned, TextAttributes> attributes_;
};

}  // namespace zelvo::platform
