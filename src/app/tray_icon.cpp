/*
 * Manages an optional notification area icon and turns clicks on it into window changes. Add has
 * to succeed before there is an icon; until then Shown answers false and Hide does nothing.
 */
#include "app/tray_icon.h"

#include <QCursor>
#include <QMainWindow>
#include <QMenu>
#include <QSystemTrayIcon>

namespace hd::app {

TrayIcon::TrayIcon(QMainWindow& window, QMenu& menu, std::function<bool()> wasMaximized,
                   QObject* parent)
    : QObject(parent), window_(window), menu_(menu), wasMaximized_(std::move(wasMaximized)) {}

void TrayIcon::Add(const std::function<bool()>& available) {
    // An empty function is tested first, since calling one would throw.
    if (!available || !available()) return;
    icon_ = new QSystemTrayIcon(window_.windowIcon(), this);
    icon_->setObjectName(QStringLiteral("pichook"));
    // Takes the title up to its first hyphen: "Name-Extra" gives "Name", and a title without a
    // hyphen is used whole.
    icon_->setToolTip(window_.windowTitle().section(QLatin1Char('-'), 0, 0));
    connect(icon_, &QSystemTrayIcon::activated, this,
            [this](QSystemTrayIcon::ActivationReason why) {
                // Other activation reasons, such as a double click, have no action of their own.
                if (why == QSystemTrayIcon::Trigger) OnLeftClick();
                if (why == QSystemTrayIcon::Context) menu_.popup(QCursor::pos());
            });
    icon_->show();
}

bool TrayIcon::Shown() const {
    return icon_ && icon_->isVisible();
}

void TrayIcon::Hide() {
    if (icon_) icon_->hide();
}

void TrayIcon::OnLeftClick() {
    if (window_.isMinimized() || window_.isHidden()) {
        if (wasMaximized_()) {
            window_.showMaximized();
        } else {
            window_.showNormal();
        }
        window_.raise();
        window_.activateWindow();
        return;
    }
    window_.showMinimized();
}

}  // namespace hd::app
