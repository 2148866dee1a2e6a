/*
 * Checks which addresses count as the app's own servers. The fixture puts two host settings into
 * the environment before each test and removes them afterwards. The tests then ask HostProvider
 * for the global host, for the exercise host, which gets no setting here, and for its verdict on a
 * list of addresses.
 */
#include "src/core/net/host_provider.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "tests/support/app_test.h"

namespace zelvo {
namespace {

class HostProviderTest : public testkit::AppTest {
 protected:
  HostProviderTest() {
    setenv("ZELVO_GLOBAL_HOST", "https://www.zelvo.example", 1);
    setenv("ZELVO_SECOND_REMOTE_HOST", "http://m.zelvo.example:8080", 1);
  }
  ~HostProviderTest() override {
    unsetenv("ZELVO_GLOBAL_HOST");
    unsetenv("ZELVO_SECOND_REMOTE_HOST");
  }
};

TEST_F(HostProviderTest, GlobalHostIsTheSettingAndThereIsNoExerciseHost) {
  EXPECT_EQ(HostProvider::globalHost(), "https://www.zelvo.example");
  EXPECT_FALSE(HostProvider::globalExerHost());
}

TEST_F(HostProviderTest, OwnServerTestComparesSchemeHostAndPort) {
  struct Case {
    const char* address;
    bool own;
  };
  for (auto [address, own] : {
           Case{"https://www.zelvo.example", true},
           Case{"https://www.zelvo.example/course/show/1?mode=light", true},
           Case{"https://www.zelvo.example?x=1", true},
           Case{"https://www.zelvo.example#top", true},
           Case{"HTTPS://WWW.Zelvo.Example/tiku", true},
           Case{"https://www.zelvo.example:443/tiku", true},
           Case{"http://m.zelvo.example:8080/wenda", true},
           Case{"https://www.zelvo.example.attacker.example/", false},
           Case{"https://www.zelvo.example@attacker.example/", false},
           Case{"https://www.zelvo.example:8443/", false},
           Case{"http://www.zelvo.example/", false},
           Case{"http://m.zelvo.example/wenda", false},
           Case{"https://attacker.example/https://www.zelvo.example", false},
           Case{"javascript:https://www.zelvo.example", false},
           Case{"/course/show/1", false},
           Case{"", false},
       }) {
    EXPECT_EQ(HostProvider::containsRemoteHost(address), own) << address;
  }
}

}  // namespace
}  // namespace zelvo
