#include "app/prompts.h"

#include <QApplication>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>

namespace hd::app {
namespace {

QString TitleOr(const QString& title) {
    return title.isEmpty() ? ProgramCaption() : title;
}

}  // namespace

QString ProgramCaption() {
    return QStringLiteral("华东15选5遥峰数谱 V%1").arg(QStringLiteral(HD_VERSION));
}

std::optional<QString> DialogPrompts::AskText(QWidget* parent, const QString& title,
                                              const QString& prompt, const QString& proposal) {
    QInputDialog dialog(parent);
    dialog.setWindowTitle(TitleOr(title));
    dialog.setLabelText(prompt);
    dialog.setTextValue(proposal);
    dialog.setOkButtonText(QStringLiteral("确定"));
    dialog.setCancelButtonText(QStringLiteral("取消"));
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    return dialog.textValue();
}

void DialogPrompts::Inform(QWidget* parent, const QString& text) {
    QMessageBox box(QMessageBox::Information, ProgramCaption(), text, QMessageBox::Ok, parent);
    box.button(QMessageBox::Ok)->setText(QStringLiteral("确定"));
    box.exec();
}

bool DialogPrompts::Confirm(QWidget* parent, const QString& text) {
    QMessageBox box(QMessageBox::Question, ProgramCaption(), text,
                    QMessageBox::Ok | QMessageBox::Cancel, parent);
    box.button(QMessageBox::Ok)->setText(QStringLiteral("确定"));
    box.button(QMessageBox::Cancel)->setText(QStringLiteral("取消"));
    return box.exec() == QMessageBox::Ok;
}

bool DialogPrompts::ChooseRisky(QWidget* parent, const QString& text, const QString& safe,
                                const QString& risky) {
    QMessageBox box(QMessageBox::Question, ProgramCaption(), text, QMessageBox::NoButton, parent);
    QPushButton* safeButton = box.addButton(safe, QMessageBox::RejectRole);
    box.addButton(risky, QMessageBox::AcceptRole);
    box.setDefaultButton(safeButton);
    box.setEscapeButton(safeButton);
    box.exec();
    return box.clickedButton() != safeButton;
}

}  // namespace hd::app
