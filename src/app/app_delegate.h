#pragma once

#include <cstdint>

#include "platform/services/screens/message_compose_view_controller.h"
#include "platform/services/social_client.h"
#include "src/frame/zelvo_app_delegate.h"
#include "src/outside/sns_gate_way_delegate.h"

namespace zelvo {

// The delegate class the process entry names: it makes the configuration before launch ends,
// then runs the launch sequence, which starts the services of every subsystem, registers the
// outside platforms the deployment has keys for, and shows the window with its first screen.
class AppDelegate : public ZelvoAppDelegate,
                    public SnsGateWayDelegate,
                    public platform::SocialClientDelegate,
                    public platform::MFMessageComposeViewControllerDelegate {
 public:
  bool applicationWillFinishLaunchingWithOptions(platform::UIApplication& application,
                                                 const platform::UIApplicationLaunchOptions& launchOptions) override;
  bool applicationDidFinishLaunchingWithOptions(platform::UIApplication& application,
                                                const platform::UIApplicationLaunchOptions& launchOptions) override;

  // A URL handed in: the payment client's return first, then the social gateway.
  bool applicationOpenURL(platform::UIApplication& application, const std::string& url,
                          const std::optional<std::string>& sourceApplication,
                          const nlohmann::json& annotation) override;
  bool implementsApplicationOpenURL() const override { return true; }
  bool applicationHandleOpenURL(platform::UIApplication& application, const std::string& url) override;
  // The frame's emptying, and the app's own URL cache's held answers when it is the shared one.
  void applicationDidReceiveMemoryWarning(platform::UIApplication& application) override;
  // The token goes to the push client, which subscribes "all" and, once logged in, the stage's
  // topic.
  void applicationDidRegisterForRemoteNotificationsWithDeviceToken(platform::UIApplication& application,
                                                                   const std::vector<std::uint8_t>& deviceToken) override;
  // Both entries hand the push to the push wrapper.
  void applicationDidReceiveRemoteNotification(platform::UIApplication& application,
                                               const nlohmann::json& userInfo) override;
  void applicationDidReceiveRemoteNotificationFetchCompletionHandler(
      platform::UIApplication& application, const nlohmann::json& userInfo,
      std::function<void(platform::UIBackgroundFetchResult)> completionHandler) override;
  bool implementsApplicationDidReceiveRemoteNotificationFetchCompletionHandler() const override { return true; }

  // How a QQ login ended goes to the social gateway first, then as the bind status.
  void qqDidLogin() override;
  void qqDidNotLogin(bool cancelled) override;
  void qqDidNotReachNetwork() override;

  // What the QQ, Weibo and WeChat clients hand back goes to the gateway as types 1, 2 and 6.
  void onRequest(const platform::SocialMessage& request) override;
  void onResponse(const platform::SocialMessage& response) override;
  // The SMS composer's end goes to the gateway as type 11, {"result": 0 cancelled, 1 sent,
  // 2 failed}.
  void messageComposeViewController(platform::MFMessageComposeViewController& controller,
                                    platform::MessageComposeResult result) override;

  void switchToRequestLoginType(std::int32_t type) override { setRequestLoginType(type); }
  OAuth getSpecificOAuthForType(std::int32_t type) override;
};

}  // namespace zelvo
