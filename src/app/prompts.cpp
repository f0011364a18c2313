/*
 * Builds the modal dialogs behind the prompts interface and turns their outcome into plain values:
 * an optional text, a bool or nothing. Both text questions share one input box class and differ
 * only in a flag for the cursor. Each dialog lives on the stack or as a temporary for the length
 * of one call, and exec() holds the caller until the user answers.
 */
#include "app/prompts.h"

#include <QApplication>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>

namespace hd::app {
namespace {

QString TitleOr(const QString& title) {
    return title.isEmpty() ? ProgramCaption() : title;
}

// An input box that shows its text selected, so that typing replaces it, unless the text is the
// beginning of the answer: then the cursor stands after it.
class InputBox : public QInputDialog {
  public:
    InputBox(QWidget* parent, const QString& title, const QString& prompt, const QString& text,
             bool typeOn)
        : QInputDialog(parent), typeOn_(typeOn) {
        setWindowTitle(TitleOr(title));
        setLabelText(prompt);
        setTextValue(text);
        setOkButtonText(QStringLiteral("确定"));
        setCancelButtonText(QStringLiteral("取消"));
    }
    // exec() shows the dialog through this override. The base call has to come first: it selects
    // the text, which would undo a cursor placed earlier. Without typeOn_ that selection stays.
    void setVisible(bool visible) override {
        QInputDialog::setVisible(visible);  // selects the whole text
        if (!visible || !typeOn_) return;
        if (auto* edit = findChild<QLineEdit*>()) {
            edit->deselect();
            edit->end(false);
        }
    }
    // A cancelled box gives nullopt, while OK on an emptied line gives an empty string, so callers
    // can tell the two apart.
    std::optional<QString> Answer() {
        if (exec() != QDialog::Accepted) return std::nullopt;
        return textValue();
    }

  private:
    bool typeOn_;
};

}  // namespace

QString ProgramCaption() {
    return QStringLiteral("华东15选5遥峰数谱 V%1").arg(QStringLiteral(HD_VERSION));
}

std::optional<QString> DialogPrompts::AskText(QWidget* parent, const QString& title,
                                              const QString& prompt, const QString& proposal) {
    return InputBox(parent, title, prompt, proposal, false).Answer();
}

std::optional<QString> DialogPrompts::AskToComplete(QWidget* parent, const QString& title,
                                                    const QString& prompt,
                                                    const QString& beginning) {
    return InputBox(parent, title, prompt, beginning, true).Answer();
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
    // Esc counts as Cancel here, so leaving the box unanswered gives false.
    return box.exec() == QMessageBox::Ok;
}

// Both buttons are custom ones, so the clicked button is compared instead of exec()'s return
// value. The safe button is both default and escape button: Enter right away, Esc and closing the
// box all end on it and give false. Only a click on the risky button, or moving to it by keyboard,
// gives true.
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
