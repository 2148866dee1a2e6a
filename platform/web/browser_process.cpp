#include "platform/web/browser_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

extern char** environ;

namespace zelvo::platform {

namespace {

// Moves the descriptor above the ones the child's file actions set, so dup2 never meets
// itself (which would keep its close-on-exec flag).
int moveAbove(int fd, int lowest) {
  int moved = fcntl(fd, F_DUPFD_CLOEXEC, lowest);
  close(fd);
  return moved;
}

std::filesystem::path makeProfileFolder() {
  std::string pattern = (std::filesystem::temp_directory_path() / "zelvo-browser-XXXXXX").string();
  if (!mkdtemp(pattern.data())) return {};
  return pattern;
}

bool reap(pid_t pid, std::chrono::milliseconds within) {
  auto deadline = std::chrono::steady_clock::now() + within;
  while (true) {
    int status = 0;
    pid_t done = waitpid(pid, &status, WNOHANG);
    if (done == pid || (done < 0 && errno == ECHILD)) return true;
    if (std::chrono::steady_clock::now() >= deadline) return false;
    timespec pause{0, 5'000'000};
    nanosleep(&pause, nullptr);
  }
}

}  // namespace

std::unique_ptr<BrowserProcess> BrowserProcess::launch() {
  if (access(kBinary, X_OK) != 0) return nullptr;
  auto profile = makeProfileFolder();
  if (profile.empty()) return nullptr;

  int ends[2];
  if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0) {
    std::filesystem::remove_all(profile);
    return nullptr;
  }
  int ours = ends[0];
  int theirs = moveAbove(ends[1], 10);

  std::string profileFlag = "--user-data-dir=" + profile.string();
  std::vector<std::string> arguments{kBinary, "--headless", "--no-sandbox", "--disable-gpu",
                                     "--remote-debugging-pipe", "--no-first-run",
                                     "--disable-background-networking",
                                     "--disable-component-update", "--disable-sync",
                                     // The app's pages are all its own and trusted alike: one
                                     // renderer serves them all, the network service and the
                                     // software compositor run inside the browser process, and no
                                     // first tab is opened, each of which would be a process of
                                     // tens of megabytes; WebGL's software rasteriser, which no
                                     // page of the app uses, is not loaded.
                                     "--renderer-process-limit=1", "--in-process-gpu",
                                     "--disable-software-rasterizer",
                                     "--enable-features=NetworkServiceInProcess2",
                                     "--no-startup-window",
                                     // A page restored from the back-forward cache would skip
                                     // the delegate's say on the navigation. The address bar's
                                     // popups are pages a renderer each for every browser
                                     // context, with no address bar to show them; a spare
                                     // renderer is kept by the page host already.
                                     "--disable-features=BackForwardCache,WebUIOmniboxPopup,"
                                     "WebUIOmniboxAimPopup,SpareRendererForSitePerProcess",
                                     profileFlag};
  std::vector<char*> argv;
  for (auto& argument : arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, theirs, 3);
  posix_spawn_file_actions_adddup2(&actions, theirs, 4);
  posix_spawn_file_actions_addclosefrom_np(&actions, 5);

  pid_t pid = -1;
  int failed = posix_spawn(&pid, kBinary, &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  close(theirs);
  if (failed != 0) {
    close(ours);
    std::filesystem::remove_all(profile);
    return nullptr;
  }
  return std::unique_ptr<BrowserProcess>(new BrowserProcess(pid, ours, std::move(profile)));
}

BrowserProcess::BrowserProcess(pid_t pid, int fd, std::filesystem::path profile)
    : pid_(pid), fd_(fd), profile_(std::move(profile)) {}

BrowserProcess::~BrowserProcess() {
  closeConnection();
  // Without its pipe the browser ends within a moment; one that hangs is killed.
  if (!reap(pid_, std::chrono::seconds(3))) {
    kill(pid_, SIGKILL);
    reap(pid_, std::chrono::seconds(3));
  }
  std::error_code ignored;
  std::filesystem::remove_all(profile_, ignored);
}

void BrowserProcess::closeConnection() {
  if (fd_ >= 0) close(fd_);
  fd_ = -1;
}

bool BrowserProcess::send(std::string_view message) {
  if (fd_ < 0) return false;
  std::string framed(message);
  framed += '\0';
  std::size_t sent = 0;
  while (sent < framed.size()) {
    ssize_t written = ::send(fd_, framed.data() + sent, framed.size() - sent, MSG_NOSIGNAL);
    if (written > 0) {
      sent += static_cast<std::size_t>(written);
    } else if (written < 0 && errno == EINTR) {
      continue;
    } else {
      closeConnection();
      return false;
    }
  }
  return true;
}

bool BrowserProcess::readAvailable(std::vector<std::string>& messages) {
  if (fd_ < 0) return false;
  char buffer[65536];
  while (true) {
    ssize_t got = recv(fd_, buffer, sizeof buffer, MSG_DONTWAIT);
    if (got > 0) {
      std::size_t start = 0;
      for (std::size_t i = 0; i < static_cast<std::size_t>(got); ++i) {
        if (buffer[i] != '\0') continue;
        partial_.append(buffer + start, i - start);
        messages.push_back(std::move(partial_));
        partial_.clear();
        start = i + 1;
      }
      partial_.append(buffer + start, static_cast<std::size_t>(got) - start);
      continue;
    }
    if (got < 0 && errno == EINTR) continue;
    if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return true;
    closeConnection();
    return false;
  }
}

bool BrowserProcess::waitReadable(std::chrono::milliseconds timeout) const {
  if (fd_ < 0) return false;
  pollfd entry{fd_, POLLIN, 0};
  return ::poll(&entry, 1, static_cast<int>(timeout.count())) > 0;
}

}  // namespace zelvo::platform
