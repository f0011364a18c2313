#include "app/prompts.h"

#include <QApplication>
#include <QInputDialog>
#include <QMessageBox>

namespace hd::app {
namespace {

QString TitleOr(const QString& title) {
    return title.isEmpty() ? QApplication::applicationName() : title;
}

}  // namespace

std::optional<QString> DialogPrompts::AskText(QWidget* parent, const QString& title,
                                              const QString& prompt, const QString& proposal) {
    bool ok = false;
    const QString text =
        QInputDialog::getText(parent, TitleOr(title), prompt, QLineEdit::Normal, proposal, &ok);
    if (!ok) return std::nullopt;
    return text;
}

void DialogPrompts::Inform(QWidget* parent, const QString& text) {
    QMessageBox::information(parent, QApplication::applicationName(), text);
}

bool DialogPrompts::Confirm(QWidget* parent, const QString& text) {
    return QMessageBox::question(parent, QApplication::applicationName(), text,
                                 QMessageBox::Ok | QMessageBox::Cancel) == QMessageBox::Ok;
}

}  // namespace hd::app
