/*
 * Holds the scheduled notifications, waits for the earliest with a single timer and delivers those
 * that fall due. Changes to entries_ by scheduling, cancelling or firing are followed by save()
 * and then arm(), so the file and the timer match the list. When the timer runs, fireDue() moves
 * repeats to their next time, drops the rest and hands the due ones to deliver(), which picks the
 * delegate or the shown list. The UIApplication methods at the end forward to the shared center.
 */
#include "platform/ui/local_notification_center.h"

#include <algorithm>
#include <chrono>

#include "platform/foundation/clock.h"
#include "platform/foundation/file_locations.h"
#include "platform/foundation/json_values.h"
#include "platform/foundation/notification_center.h"
#include "platform/foundation/shared_instance.h"
#include "platform/services/outbox.h"
#include "platform/ui/application.h"

namespace zelvo::platform {

namespace {

void postShownChange() {
  NSNotificationCenter::defaultCenter().postNotificationName(LocalNotificationCenterShownDidChangeNotification);
}

std::filesystem::path scheduleFile() { return FileLocations::dataRoot() / "Library" / "local_notifications.json"; }

}  // namespace

LocalNotificationCenter& LocalNotificationCenter::shared() {
  static SharedInstance<LocalNotificationCenter> instance;
  auto& center = instance.get();
  // Armed once the center is shared, so the timer may hold a weak reference to it.
  if (!center.timer_) center.arm();
  return center;
}

// Only loads. Entries that fell due while nothing ran stay in the list and fire with zero delay
// once shared() arms the timer.
LocalNotificationCenter::LocalNotificationCenter() { load(); }

LocalNotificationCenter::~LocalNotificationCenter() {
  if (timer_) timer_->cancel();
}

void LocalNotificationCenter::schedule(const UILocalNotification& notification) {
  // Due now or later; one whose single date has passed is due at once.
  auto next = notification.nextFireDate(clock().wallNow());
  if (!next && notification.fireDate()) next = clock().wallNow();
  // Without a fire date there is nothing to wait for, so the notification is not stored.
  if (!next) return;
  // Duplicates are not looked for: the same notification scheduled twice fires twice, and one
  // cancel() removes both.
  entries_.push_back({notification, *next});
  save();
  arm();
}

// Hands out fresh copies, so changing one leaves the schedule alone. An unchanged copy still works
// with cancel(), which compares values.
std::vector<std::shared_ptr<UILocalNotification>> LocalNotificationCenter::scheduled() const {
  std::vector<std::shared_ptr<UILocalNotification>> out;
  for (const auto& entry : entries_) out.push_back(std::make_shared<UILocalNotification>(entry.notification));
  return out;
}

void LocalNotificationCenter::cancel(const UILocalNotification& notification) {
  // Equality covers every field, so a notification altered after it was scheduled no longer
  // matches its entry.
  std::erase_if(entries_, [&](const Entry& entry) { return entry.notification == notification; });
  save();
  arm();
}

void LocalNotificationCenter::cancelAll() {
  entries_.clear();
  save();
  arm();
}

// Looks for the same object, not an equal one, so pass a pointer obtained from shown(). Of two
// equal notifications only the one given is removed.
bool LocalNotificationCenter::take(const std::shared_ptr<UILocalNotification>& notification) {
  auto it = std::find(shown_.begin(), shown_.end(), notification);
  if (it == shown_.end()) return false;
  // Erased before posting, so observers already see the shorter list.
  shown_.erase(it);
  postShownChange();
  return true;
}

void LocalNotificationCenter::load() {
  auto text = readFile(scheduleFile());
  if (!text) return;
  // With exceptions turned off, malformed text gives a discarded value, which fails the array test
  // below and leaves the schedule empty.
  auto json = nlohmann::json::parse(*text, nullptr, false);
  if (!json.is_array()) return;
  for (const auto& item : json) {
    if (!item.is_object() || !item.contains("next") || !item["next"].is_number()) continue;
    entries_.push_back({UILocalNotification::fromJSON(item["notification"]), fromSeconds1970(item["next"].get<double>())});
  }
}

// Keeps `next` beside each notification, so a time missed while nothing ran is still known after a
// restart. shown_ is not written, so it starts empty each time.
void LocalNotificationCenter::save() const {
  auto json = nlohmann::json::array();
  for (const auto& entry : entries_) {
    json.push_back({{"notification", entry.notification.toJSON()}, {"next", toSeconds1970(entry.next)}});
  }
  // The error_code overload reports failure without throwing, and the write is tried either way.
  std::error_code error;
  std::filesystem::create_directories(scheduleFile().parent_path(), error);
  writeFileAtomically(scheduleFile(), jsonText(json));
}

void LocalNotificationCenter::arm() {
  if (timer_) timer_->cancel();
  timer_.reset();
  if (entries_.empty()) return;
  auto earliest = std::min_element(entries_.begin(), entries_.end(),
                                   [](const Entry& a, const Entry& b) { return a.next < b.next; });
  // An overdue entry gives a negative difference: five minutes late is -5 min, which becomes zero
  // so that it fires at once.
  const auto delay = std::max(Duration{}, std::chrono::duration_cast<Duration>(earliest->next - clock().wallNow()));
  // The weak reference keeps a waiting timer from prolonging the center's life.
  timer_ = RunLoop::main().scheduleTimer(delay, false, [weak = weak_from_this()] {
    if (auto center = weak.lock()) center->fireDue();
  });
}

// A daily 9:00 notification due on Monday, with the app next run on Thursday at 10:00, is
// delivered once with Monday 9:00 as its time and moves to Friday 9:00.
void LocalNotificationCenter::fireDue() {
  const auto now = clock().wallNow();
  std::vector<std::pair<UILocalNotification, WallTime>> due;
  for (auto it = entries_.begin(); it != entries_.end();) {
    if (it->next > now) {
      ++it;
      continue;
    }
    due.emplace_back(it->notification, it->next);
    // A repeat that missed several times while nothing ran fires once, then keeps its rhythm.
    auto later = it->notification.nextFireDate(now + std::chrono::milliseconds(1));
    // nextFireDate() includes its bound, so without the added millisecond a repeat due exactly now
    // would get the same time again.
    if (later && it->notification.repeatInterval() != NSCalendarUnit::None) {
      it->next = *later;
      ++it;
    } else {
      it = entries_.erase(it);
    }
  }
  // A wake that comes before the earliest time finds nothing due; it skips the write but still
  // sets a new timer.
  if (!due.empty()) save();
  arm();
  // Delivered last, from copies, because a delegate may schedule or cancel and so change entries_,
  // which would upset the loop above.
  for (const auto& [notification, firedAt] : due) deliver(notification, firedAt);
}

void LocalNotificationCenter::deliver(const UILocalNotification& notification, WallTime firedAt) {
  auto& application = UIApplication::sharedApplication();
  auto copy = std::make_shared<UILocalNotification>(notification);
  if (application.applicationState() == UIApplicationState::Active) {
    // While the app is active the notification goes to the delegate alone; with no delegate it
    // leaves no trace in the outbox or in shown().
    if (auto delegate = application.delegate()) delegate->applicationDidReceiveLocalNotification(application, copy);
    return;
  }
  auto record = notification.toJSON();
  // The time it was due, which can be well before the present moment for a missed one.
  record["shown_at"] = toSeconds1970(firedAt);
  Outbox::append("notifications", record);
  shown_.push_back(std::move(copy));
  postShownChange();
}

}  // namespace zelvo::platform

namespace zelvo::platform {

void UIApplication::scheduleLocalNotification(const std::shared_ptr<UILocalNotification>& notification) {
  if (notification) LocalNotificationCenter::shared().schedule(*notification);
}

std::vector<std::shared_ptr<UILocalNotification>> UIApplication::scheduledLocalNotifications() const {
  return LocalNotificationCenter::shared().scheduled();
}

void UIApplication::cancelLocalNotification(const std::shared_ptr<UILocalNotification>& notification) {
  if (notification) LocalNotificationCenter::shared().cancel(*notification);
}

void UIApplication::cancelAllLocalNotifications() { LocalNotificationCenter::shared().cancelAll(); }

}  // namespace zelvo::platform
