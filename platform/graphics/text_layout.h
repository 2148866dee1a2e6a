#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "platform/foundation/geometry.h"
#include "platform/graphics/attributed_string.h"
#include "platform/graphics/color.h"
#include "platform/graphics/text_measurer.h"

typedef struct _PangoLayout PangoLayout;
typedef struct _cairo cairo_t;

namespace zelvo::platform {

// How the truncating line-break modes treat text that needs several lines. As strings are
// measured and drawn, each paragraph stays one line, ended by an ellipsis where it is too wide.
// As a label draws, lines wrap by words and the ellipsis goes into the last line shown.
enum class TextTruncation { EachParagraph, LastLine };

// Text laid out in lines with Pango, for measuring and drawing alike, so what is measured is
// what is drawn. Runs without a font take the options' default font.
//
// The constraint's width is where lines wrap, its height how many lines are shown (those that
// fit, at least one). Word wrapping breaks between words and between Chinese characters (a
// word longer than the line breaks inside itself); character wrapping breaks anywhere. One line
// (numberOfLines 1) and clipping do not wrap: each paragraph stays one line, cut off at the
// width. The truncating modes work as `truncation` says; with a limit of several lines they
// always wrap and put the ellipsis (head, middle or tail) into the last line shown.
class TextLayout {
 public:
  TextLayout(const NSAttributedString& text, const TextLayoutOptions& options,
             NSTextAlignment alignment = NSTextAlignment::Left,
             TextTruncation truncation = TextTruncation::EachParagraph);
  ~TextLayout();
  TextLayout(const TextLayout&) = delete;
  TextLayout& operator=(const TextLayout&) = delete;

  // The width of the widest line shown (at most the constraint) and the height of the lines
  // shown, in points; nothing for an empty text.
  CGSize size() const { return size_; }
  int lineCount() const { return lineCount_; }
  // Whether some of the text is not shown: lines left out, an ellipsis, or a line cut off.
  bool isTruncated() const { return truncated_; }

  // Draws the lines with the layout's top left at `origin` in the context's user space; text
  // without a colour of its own is drawn in `color`, and everything at `alpha`. Attachments
  // take their room in the lines; `drawAttachment` draws each into its rectangle (in the same
  // space) when given.
  using AttachmentDrawer = std::function<void(const NSTextAttachment&, const CGRect&)>;
  void draw(cairo_t* cr, CGPoint origin, const UIColor& color, double alpha,
            const AttachmentDrawer& drawAttachment = nullptr) const;

 private:
  // The bytes of the text an attachment stands on.
  struct AttachmentSpan {
    std::size_t start;
    std::size_t end;
    std::shared_ptr<const NSTextAttachment> attachment;
  };
  void drawAttachments(CGPoint origin, const AttachmentDrawer& drawAttachment) const;

  PangoLayout* layout_ = nullptr;
  std::vector<AttachmentSpan> attachments_;
  double width_ = 0;  // the wrap or clip width, 0 for none
  NSTextAlignment alignment_;
  bool pangoHasWidth_ = false;  // Pango wraps, ellipsizes and aligns within width_
  CGSize size_;
  int lineCount_ = 0;
  bool truncated_ = false;
  bool clipsWidth_ = false;
};

}  // namespace zelvo::platform
