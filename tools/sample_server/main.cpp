// The sample server as a program: prints its address as the first line of its output, then
// answers until it is interrupted or terminated. With --state it keeps what the app changes in
// that folder, and a later run over the folder goes on from there (on the same port when no
// --port is given and that port is free).
//   sample_server [--port N] [--content FOLDER] [--state FOLDER]
#include <csignal>
#include <cstdlib>
#include <iostream>
#include <string>

#include "tools/sample_server/sample_server.h"

int main(int argc, char** argv) {
  int port = 0;
  std::filesystem::path content = zelvo::sample::SampleContent::defaultFolder();
  std::filesystem::path state;
  for (int i = 1; i < argc; ++i) {
    const std::string argument = argv[i];
    if (argument == "--port" && i + 1 < argc) {
      port = std::atoi(argv[++i]);
    } else if (argument == "--content" && i + 1 < argc) {
      content = argv[++i];
    } else if (argument == "--state" && i + 1 < argc && *argv[i + 1] != '\0') {
      state = argv[++i];
    } else {
      std::cerr << "usage: sample_server [--port N] [--content FOLDER] [--state FOLDER]\n";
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
    zelvo::sample::SampleServer server(content, port, state);
    std::cout << server.baseURL() << std::endl;
    int signal = 0;
    sigwait(&stops, &signal);
  } catch (const std::exception& error) {
    std::cerr << "sample_server: " << error.what() << "\n";
    return 1;
  }
  return 0;
}
