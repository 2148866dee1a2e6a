#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/web/page_host.h"

namespace zelvo::platform {

// A page host for unit tests, with no browser behind it. It records what its owner loads and
// evaluates, answers scripts from the test's table, and lets the test play the page: its
// navigations, the end of a load, and bridge messages, whose replies it keeps. It keeps the
// bridge rule of the real host: only a document loaded from a file of the web bundle sends.
class ScriptedPageHost : public PageHost, public std::enable_shared_from_this<ScriptedPageHost> {
 public:
  // One load the owner asked for; `html` is set for an HTML text shown at `request.url`.
  struct Load {
    WebRequest request;
    std::optional<std::string> html;
  };
  // One message the test sent as the page, with the reply that reached it: the first call of
  // its reply callback, as the real host passes on.
  struct Message {
    nlohmann::json data;
    std::vector<nlohmann::json> replies;
  };

  // One input the owner sent: "touch" with its phase and point, "text" with its text, or
  // "backspace".
  struct Input {
    std::string kind;
    WebTouchPhase phase = WebTouchPhase::Began;
    CGPoint point{};
    std::string text;
  };

  static std::shared_ptr<ScriptedPageHost> make();

  void setViewport(CGSize size, double scale) override;
  void setUserAgent(const std::string& userAgent) override { userAgent_ = userAgent; }
  // Offered to the delegate on the next turn of the loop; when allowed the document starts
  // and, unless the test holds loads, finishes at once.
  void loadRequest(const WebRequest& request) override;
  void loadHTMLString(const std::string& html, const std::string& baseURL) override;
  void evaluateScript(const std::string& script,
                      std::function<void(const std::string&)> completion) override;
  std::string evaluateScriptAndWait(const std::string& script) override;
  void sendTouch(WebTouchPhase phase, CGPoint point) override {
    inputs_.push_back({"touch", phase, point, {}});
  }
  void insertText(const std::string& text) override { inputs_.push_back({"text", {}, {}, text}); }
  void deleteBackward() override { inputs_.push_back({"backspace", {}, {}, {}}); }
  // There are no pixels: the completion gets nothing.
  void captureScreenshot(std::function<void(std::optional<std::string>)> completion) override;
  std::optional<std::string> captureScreenshotAndWait() override { return std::nullopt; }
  std::string url() const override { return url_; }
  bool isLoading() const override { return loading_; }
  double estimatedProgress() const override { return progress_; }
  // Along the documents begun so far, each offered on the next turn of the loop as the loads.
  bool canGoBack() const override { return index_ > 0; }
  bool canGoForward() const override { return index_ + 1 < history_.size(); }
  void goBack() override;
  void goForward() override;
  void reload() override;
  void stopLoading() override;

  const std::vector<Load>& loads() const { return loads_; }
  const std::vector<std::string>& evaluatedScripts() const { return scripts_; }
  const std::vector<Input>& inputs() const { return inputs_; }
  CGSize viewportSize() const { return viewport_; }
  double scale() const { return scale_; }
  const std::string& userAgent() const { return userAgent_; }

  // What evaluating the script gives; a script the test did not answer gives "".
  void setScriptResult(const std::string& script, std::string result);
  // With false, a started load waits for finishLoad or failLoad.
  void setCompletesLoads(bool completes) { completesLoads_ = completes; }
  void finishLoad();
  // Provisional: the document failed before it was committed.
  void failLoad(const std::string& description, bool provisional = false);

  // Plays a navigation of the page itself: offers it to the delegate and, when allowed, starts
  // it as the new document. Returns the delegate's answer.
  bool navigate(const WebNavigation& navigation);
  // Sends a bridge message as the current document; nullptr when the document has no bridge.
  std::shared_ptr<const Message> sendMessage(nlohmann::json data);
  // Plays the document growing or shrinking to the size.
  void layOutContent(CGSize size) { setContentSize(size); }
  // Plays the page repainting: the delegate gets the image while screencasting.
  void drawFrame(const std::string& image);
  // Plays a finger letting go after dragging the page that far past its bottom.
  void pullPastBottom(double distance) { pulledPastBottom(distance); }
  void pullPastTop(double distance) { pulledPastTop(distance); }

 private:
  ScriptedPageHost() = default;
  // One document begun, as the history keeps it.
  struct Entry {
    std::string url;
    bool htmlText = false;
  };
  // Offers the navigation on the next turn; when allowed, begins it as a new document, or as the
  // history's entry `entry`.
  void offerLoad(const WebNavigation& navigation, bool htmlText, std::optional<std::size_t> entry);
  void goTo(std::size_t entry);
  void begin(const std::string& url, bool htmlText, std::optional<std::size_t> entry = {});

  std::vector<Load> loads_;
  std::vector<std::string> scripts_;
  std::vector<Input> inputs_;
  std::map<std::string, std::string> results_;
  CGSize viewport_{};
  double scale_ = 1;
  std::string userAgent_;
  bool completesLoads_ = true;

  std::string url_;
  bool documentTrusted_ = false;
  bool loading_ = false;
  double progress_ = 0;
  std::vector<Entry> history_;
  std::size_t index_ = 0;  // in history_, when it has entries
};

}  // namespace zelvo::platform
