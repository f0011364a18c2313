// How the program asks and tells the user: input boxes and information boxes. The window talks
// through this interface so tests can answer with a script instead of dialogs.
#pragma once

#include <QString>
#include <optional>

class QWidget;

namespace hd::app {

// The program's name and version as its window caption starts: "华东15选5遥峰数谱 V1.0.0.0".
// Dialogs without a title of their own carry it.
QString ProgramCaption();

class Prompts {
  public:
    virtual ~Prompts() = default;
    // The typed text, or nullopt when the box was cancelled.
    virtual std::optional<QString> AskText(QWidget* parent, const QString& title,
                                           const QString& prompt, const QString& proposal) = 0;
    // The same, with the cursor after `beginning` and nothing selected: the user types on.
    virtual std::optional<QString> AskToComplete(QWidget* parent, const QString& title,
                                                 const QString& prompt, const QString& beginning) {
        return AskText(parent, title, prompt, beginning);
    }
    virtual void Inform(QWidget* parent, const QString& text) = 0;
    // True for OK, false for Cancel.
    virtual bool Confirm(QWidget* parent, const QString& text) = 0;
    // A question whose safe answer is the one Enter and Esc give: true only when the user
    // picks `risky`. Scripted prompts answer it as Confirm with OK for the safe answer.
    virtual bool ChooseRisky(QWidget* parent, const QString& text, const QString& safe,
                             const QString& risky) {
        (void)safe;
        (void)risky;
        return !Confirm(parent, text);
    }
};

// The real dialogs.
class DialogPrompts : public Prompts {
  public:
    std::optional<QString> AskText(QWidget* parent, const QString& title, const QString& prompt,
                                   const QString& proposal) override;
    std::optional<QString> AskToComplete(QWidget* parent, const QString& title,
                                         const QString& prompt, const QString& beginning) override;
    void Inform(QWidget* parent, const QString& text) override;
    bool Confirm(QWidget* parent, const QString& text) override;
    bool ChooseRisky(QWidget* parent, const QString& text, const QString& safe,
                     const QString& risky) override;
};

}  // namespace hd::app
