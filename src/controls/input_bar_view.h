#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/button.h"
#include "platform/ui/text_field.h"
#include "platform/ui/view.h"
#include "src/controls/title_icon.h"

namespace zelvo {

class InputBarView;

class InputBarViewDelegate {
 public:
  virtual ~InputBarViewDelegate() = default;
  virtual void inputBarViewDidClickSendButton(InputBarView& bar) {}
  // The icon button at the position was tapped.
  virtual void inputBarView(InputBarView& bar, std::int64_t position) {}
};

// A one-line input bar: square icon buttons packed from the left, a rounded grey field, and an
// amber send button at the right sized to its title, under a thin line along the top edge. It
// reports its buttons and leaves the text to the caller. Laid out once, at construction.
class InputBarView : public platform::UIView, public TitleIconDelegate {
 public:
  static constexpr double kSendTitleFontSize = 17;

  // Without a send title there is no send button; without icon names no extraButtons at all.
  InputBarView(const std::optional<std::string>& sendButtonTitle, const std::string& inputPlaceHolder,
               const std::optional<std::vector<std::string>>& extraButtonsIconName, const platform::CGRect& frame);

  const std::shared_ptr<platform::UITextField>& inputText() const { return inputText_; }
  const std::shared_ptr<platform::UIButton>& sendButton() const { return sendButton_; }
  const std::optional<std::vector<std::shared_ptr<TitleIcon>>>& extraButtons() const { return extraButtons_; }
  std::shared_ptr<InputBarViewDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(std::weak_ptr<InputBarViewDelegate> delegate) { delegate_ = std::move(delegate); }

  void sendButtonClick();
  void titleIconDidClick(TitleIcon& icon) override;
  void drawRect(const platform::CGRect& rect) override;

 private:
  // Icons hold their delegate weakly and are made before anything holds the bar.
  struct Relay : TitleIconDelegate {
    explicit Relay(InputBarView& owner) : owner(owner) {}
    void titleIconDidClick(TitleIcon& icon) override { owner.titleIconDidClick(icon); }
    InputBarView& owner;
  };

  std::shared_ptr<Relay> relay_ = std::make_shared<Relay>(*this);
  std::shared_ptr<platform::UITextField> inputText_;
  std::shared_ptr<platform::UIButton> sendButton_;
  std::optional<std::vector<std::shared_ptr<TitleIcon>>> extraButtons_;
  std::weak_ptr<InputBarViewDelegate> delegate_;
};

}  // namespace zelvo
