/*
 * Turns twip lengths, BGR colours and the font name into Qt values. The length functions read the
 * primary screen's logical DPI on each call, horizontal and vertical apart.
 * InstallFontSubstitutions registers the family that fonts from HeiTi fall back to.
 */
#include "ui/look.h"

#include <QFontDatabase>
#include <QGuiApplication>
#include <QScreen>
#include <cmath>

namespace hd::ui {
namespace {

constexpr double kTwipsPerInch = 1440.0;

double LogicalDpiX() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    // Without a screen, 96 DPI is assumed, which makes one pixel 15 twips.
    return screen ? screen->logicalDotsPerInchX() : 96.0;
}

double LogicalDpiY() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->logicalDotsPerInchY() : 96.0;
}

}  // namespace

int TwipsToPixelsX(int twips) {
    // Rounds to the nearest pixel: at 96 DPI, 1000 twips are 66.67 and give 67.
    return static_cast<int>(std::lround(twips * LogicalDpiX() / kTwipsPerInch));
}
int TwipsToPixelsY(int twips) {
    return static_cast<int>(std::lround(twips * LogicalDpiY() / kTwipsPerInch));
}
int PixelsToTwipsX(int pixels) {
    // Rounding can keep a length from returning unchanged: at 96 DPI, 100 twips become 7 pixels,
    // and these give 105 twips.
    return static_cast<int>(std::lround(pixels * kTwipsPerInch / LogicalDpiX()));
}
int PixelsToTwipsY(int pixels) {
    return static_cast<int>(std::lround(pixels * kTwipsPerInch / LogicalDpiY()));
}

QRect TwipRectToPixels(int left, int top, int width, int height) {
    return QRect(TwipsToPixelsX(left), TwipsToPixelsY(top), TwipsToPixelsX(width),
                 TwipsToPixelsY(height));
}

QColor ColorFromBgr(std::uint32_t bgr) {
    // Red is the lowest byte: 0x00CED1FF gives red 0xFF, green 0xD1 and blue 0xCE.
    return QColor(static_cast<int>(bgr & 0xFF), static_cast<int>((bgr >> 8) & 0xFF),
                  static_cast<int>((bgr >> 16) & 0xFF));
}

QString BackStyle(const char* widgetClass, std::uint32_t backBgr, std::uint32_t textBgr) {
    return QStringLiteral("%1 { background: %2; color: %3; }")
        .arg(Q(widgetClass), ColorFromBgr(backBgr).name(), ColorFromBgr(textBgr).name());
}

QFont HeiTi(double pointSize, bool bold) {
    QFont font(QStringLiteral("黑体"));
    font.setPointSizeF(pointSize);
    font.setBold(bold);
    return font;
}

void InstallFontSubstitutions() {
    // The first installed family that covers simplified Chinese stands in for 黑体.
    const QStringList preferred = {
        QStringLiteral("WenQuanYi Zen Hei"), QStringLiteral("Noto Sans CJK SC"),
        QStringLiteral("Source Han Sans SC"), QStringLiteral("WenQuanYi Micro Hei")};
    const QStringList installed = QFontDatabase::families();
    // The order of the list decides when several of these families are installed.
    for (const QString& family : preferred) {
        if (installed.contains(family)) {
            QFont::insertSubstitution(QStringLiteral("黑体"), family);
            return;
        }
    }
    // Reached only when no preferred family is installed; the first family reported is taken, and
    // with none no substitution is made.
    for (const QString& family : QFontDatabase::families(QFontDatabase::SimplifiedChinese)) {
        QFont::insertSubstitution(QStringLiteral("黑体"), family);
        return;
    }
}

}  // namespace hd::ui
