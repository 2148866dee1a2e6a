#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace zelvo::platform {

inline constexpr const char* AVAudioSessionCategoryPlayback = "AVAudioSessionCategoryPlayback";

class AVAudioSessionDelegate {
 public:
  virtual ~AVAudioSessionDelegate() = default;
  virtual void beginInterruption() {}
  virtual void endInterruptionWithFlags(std::uint64_t flags) {}
};

// Stand-in of the app's audio session: it keeps the category asked for and tells its delegate
// of interruptions that the shell or a test delivers. Nothing here makes a sound. A test can make
// it refuse categories.
class AVAudioSession {
 public:
  static AVAudioSession& sharedInstance();

  std::shared_ptr<AVAudioSessionDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(std::weak_ptr<AVAudioSessionDelegate> delegate) { delegate_ = std::move(delegate); }
  const std::string& category() const { return category_; }
  // False, and the category unchanged, while categories are refused.
  bool setCategory(const std::string& category);
  void setRefusesCategories(bool refuses) { refusesCategories_ = refuses; }

  void beginInterruption();
  void endInterruption(std::uint64_t flags);

 private:
  std::weak_ptr<AVAudioSessionDelegate> delegate_;
  std::string category_;
  bool refusesCategories_ = false;
};

}  // namespace zelvo::platform
