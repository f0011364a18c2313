// The program's units and look in one place: twips to pixels through the logical DPI, colours
// written &H00BBGGRR, and the 黑体 font on whatever CJK font the machine has.
#pragma once

#include <QColor>
#include <QFont>
#include <QRect>
#include <QString>
#include <cstdint>
#include <string_view>

namespace hd::ui {

// UTF-8 text of the core as a Qt string.
inline QString Q(std::string_view utf8) {
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

int TwipsToPixelsX(int twips);
int TwipsToPixelsY(int twips);
int PixelsToTwipsX(int pixels);
int PixelsToTwipsY(int pixels);
QRect TwipRectToPixels(int left, int top, int width, int height);

// 0x00BBGGRR as the classic colour literals give it.
QColor ColorFromBgr(std::uint32_t bgr);

// A style sheet giving widgets of a class ("QListWidget") their design background and text.
QString BackStyle(const char* widgetClass, std::uint32_t backBgr, std::uint32_t textBgr);

// 黑体 at a point size; bold on request.
QFont HeiTi(double pointSize, bool bold = false);
// Maps 黑体 to an installed CJK family once, so every view draws with the same one.
void InstallFontSubstitutions();

}  // namespace hd::ui
