// The sample server as a program: prints its address as the first line of its output, then
// answers until it is interrupted or terminated.
//   sample_server [--port N] [--content FOLDER]
#include <csignal>
#include <cstdlib>
#include <iostream>
#include <string>

#include "tools/sample_server/sample_server.h"

int main(int argc, char** argv) {
  int port = 0;
  std::filesystem::path content = zelvo::sample::SampleContent::defaultFolder();
  for (int i = 1; i < argc; ++i) {
    const std::string argument = argv[i];
    if (argument == "--port" && i + 1 < argc) {
      port = std::atoi(argv[++i]);
    } else if (argument == "--content" && i + 1 < argc) {
      content = argv[++i];
    } else {
      std::cerr << "usage: sample_server [--port N] [--content FOLDER]\n";
      return 2;
    }
  }

  // The signals are taken by sigwait below, on this thread, not by handlers on the server's.
  sigset_t stops;
  sigemptyset(&stops);
  sigaddset(&stops, SIGINT);
  sigaddset(&stops, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &stops, nullptr);

  try {
    zelvo::sample::SampleServer server(content, port);
    std::cout << server.baseURL() << std::endl;
    int signal = 0;
    sigwait(&stops, &signal);
  } catch (const std::exception& error) {
    std::cerr << "sample_server: " << error.what() << "\n";
    return 1;
  }
  return 0;
}
