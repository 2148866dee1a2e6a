#pragma once

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace zelvo::platform {

// One headless Chromium process, driven over the DevTools pipe: a socket on the browser's
// descriptors 3 (it reads) and 4 (it writes) that carries JSON messages, each ended by a NUL
// byte. The browser has a fresh profile folder, removed when the process ends. The browser ends
// by itself when this side's end of the socket closes, so it never outlives the app.
class BrowserProcess {
 public:
  static constexpr const char* kBinary = "/usr/lib/chromium/chromium";

  // Starts the browser; nullptr when it cannot be started.
  static std::unique_ptr<BrowserProcess> launch();
  ~BrowserProcess();
  BrowserProcess(const BrowserProcess&) = delete;
  BrowserProcess& operator=(const BrowserProcess&) = delete;

  pid_t pid() const { return pid_; }
  int fd() const { return fd_; }
  bool isConnected() const { return fd_ >= 0; }

  // Writes one message and its NUL, waiting while the socket is full. False once the browser
  // is gone.
  bool send(std::string_view message);
  // Appends the complete messages that can be read now, without waiting. False once the
  // connection has ended (the messages read before the end are still appended).
  bool readAvailable(std::vector<std::string>& messages);
  // Waits until something can be read or the timeout passes.
  bool waitReadable(std::chrono::milliseconds timeout) const;

 private:
  BrowserProcess(pid_t pid, int fd, std::filesystem::path profile);
  void closeConnection();

  pid_t pid_;
  int fd_;
  std::filesystem::path profile_;
  std::string partial_;
};

}  // namespace zelvo::platform
