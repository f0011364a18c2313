// A main window on a temporary program folder, with scripted answers for its dialogs.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QListWidget>
#include <QSignalSpy>
#include <QStringList>
#include <deque>
#include <filesystem>
#include <memory>
#include <optional>

#include "app/main_window.h"
#include "app/prompts.h"
#include "stats/statistics_row.h"
#include "store/text_codec.h"

// Readable failures for Qt texts and grid rows.
inline void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}

namespace hd {
inline void PrintTo(const StatisticsRow& row, std::ostream* out) {
    *out << JoinRow(row);
}
}  // namespace hd

namespace hd::test {

class ScriptedPrompts : public app::Prompts {
  public:
    std::deque<std::optional<QString>> answers;  // nullopt cancels
    QStringList asked;                           // prompts in order
    QStringList titles;
    QStringList proposals;
    QStringList beginnings;          // the proposals that were to be typed on
    QStringList told;                // information texts in order
    std::deque<bool> confirmations;  // OK (true) or Cancel; OK once the script runs out
    QStringList questions;

    std::optional<QString> AskText(QWidget*, const QString& title, const QString& prompt,
                                   const QString& proposal) override;
    std::optional<QString> AskToComplete(QWidget* parent, const QString& title,
                                         const QString& prompt, const QString& beginning) override {
        beginnings << beginning;
        return AskText(parent, title, prompt, beginning);
    }
    void Inform(QWidget*, const QString& text) override { told << text; }
    bool Confirm(QWidget*, const QString& text) override {
        questions << text;
        if (confirmations.empty()) return true;
        const bool ok = confirmations.front();
        confirmations.pop_front();
        return ok;
    }
};

// A left click on the text of a list's item (right of its check box: it makes the item current
// without ticking it), and the window's answer to it.
void ClickListItem(QListWidget* list, int row);
// The cues a spy on SoundCues::played heard so far, in order; the spy starts afresh.
QStringList TakeCues(QSignalSpy& cues);

class GuiTest : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    // A new window on the folder, answering through `prompts` (the fixture's scripted ones by
    // default); Start() is left to the test.
    app::MainWindow& NewWindow(app::Prompts* prompts = nullptr);
    // A started window whose user is already known.
    app::MainWindow& StartedWindow();
    void CloseWindow();

    // Lets the window finish a statistics run or a detail view on its worker.
    void WaitUntilIdle();
    // A generated history of `draws` draws in the folder's store.
    void WriteHistory(std::size_t draws, std::uint64_t seed = 15) const;

    std::filesystem::path In(std::string_view relative) const;
    void WriteText(std::string_view relative, std::string_view utf8) const;
    std::string Setting(std::string_view key) const;
    void CopyCues() const;

    template <typename T>
    T* Find(const char* name) {
        T* found = window_->findChild<T*>(QString::fromUtf8(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }

    std::filesystem::path appDir_;
    ScriptedPrompts prompts_;
    bool trayAvailable_ = false;
    QList<QUrl> opened_;
    std::unique_ptr<app::MainWindow> window_;
};

}  // namespace hd::test
