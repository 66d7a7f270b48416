/*
 * Shows the game's reminders on the desktop through libnotify, which is started by the first
 * reminder and shut down with the presenter.
 */
#include "app/desktop_notifications.h"

#include <libnotify/notify.h>

namespace {

class LibnotifyPresenter : public engine::NotificationPresenter {
public:
    explicit LibnotifyPresenter(std::string assetsPath) : assets_(std::move(assetsPath)) {}
    ~LibnotifyPresenter() override {
        if (notify_is_initted()) notify_uninit();
    }

    bool Show(const engine::LocalNotification& n, std::string& error) override {
        // A start that failed is tried again at the next reminder.
        if (!notify_is_initted() && !notify_init("Colony")) {
            error = "libnotify cannot start";
            return false;
        }
        // Icon names are relative to the assets folder; without a name, libnotify gets a null
        // icon.
        std::string icon = n.largeIcon.empty() ? "" : assets_ + "/" + n.largeIcon;
        NotifyNotification* note = notify_notification_new(n.title.c_str(), n.message.c_str(),
                                                           icon.empty() ? nullptr : icon.c_str());
        GError* failure = nullptr;
        bool shown = notify_notification_show(note, &failure);
        if (!shown) error = failure && failure->message ? failure->message : "no notification service answers";
        // Freed only after its message has been copied into `error`.
        if (failure) g_error_free(failure);
        g_object_unref(G_OBJECT(note));
        return shown;
    }

private:
    std::string assets_;
};

}  // namespace

std::unique_ptr<engine::NotificationPresenter> MakeDesktopNotificationPresenter(const std::string& assetsPath) {
    return std::make_unique<LibnotifyPresenter>(assetsPath);
}
