#pragma once

#include <map>
#include <string>
#include <vector>

namespace zelvo::platform {

// The ways a notification may reach the user, as the platform's mask.
enum UIUserNotificationType : unsigned {
  UIUserNotificationTypeNone = 0,
  UIUserNotificationTypeBadge = 1 << 0,
  UIUserNotificationTypeSound = 1 << 1,
  UIUserNotificationTypeAlert = 1 << 2,
};

// The older registration's mask, for systems before 8.0.
enum UIRemoteNotificationType : unsigned {
  UIRemoteNotificationTypeNone = 0,
  UIRemoteNotificationTypeBadge = 1 << 0,
  UIRemoteNotificationTypeSound = 1 << 1,
  UIRemoteNotificationTypeAlert = 1 << 2,
  UIRemoteNotificationTypeNewsstandContentAvailability = 1 << 3,
};

enum class UIUserNotificationActivationMode { Foreground = 0, Background = 1 };
enum class UIUserNotificationActionContext { Default = 0, Minimal = 1 };

// A button a notification of some category offers.
struct UIUserNotificationAction {
  std::string identifier;
  std::string title;
  UIUserNotificationActivationMode activationMode = UIUserNotificationActivationMode::Foreground;
  bool authenticationRequired = false;
  bool destructive = false;
};

struct UIUserNotificationCategory {
  std::string identifier;
  std::map<UIUserNotificationActionContext, std::vector<UIUserNotificationAction>> actions;

  void setActions(std::vector<UIUserNotificationAction> list, UIUserNotificationActionContext context) {
    actions[context] = std::move(list);
  }
};

// What the app asks to show: the types of the mask and the categories of actions.
struct UIUserNotificationSettings {
  unsigned types = UIUserNotificationTypeNone;
  std::vector<UIUserNotificationCategory> categories;

  static UIUserNotificationSettings settingsForTypes(unsigned types, std::vector<UIUserNotificationCategory> categories) {
    return {types, std::move(categories)};
  }
};

}  // namespace zelvo::platform
