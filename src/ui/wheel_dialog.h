// The 旋转矩阵 dialog: the picked numbers (from the ball panel, or typed), 中m and 保t, a run
// with its own progress bar and Cancel button, and what the run found: the lines, the lower
// bound, the greedy cover and the time used. It only shows and asks; the work is the window's.
#pragma once

#include <QDialog>
#include <QString>

class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QSpinBox;

namespace hd::ui {

class WheelDialog : public QDialog {
    Q_OBJECT
  public:
    explicit WheelDialog(QWidget* parent = nullptr);

    void SetNumbers(const QString& numbers);
    QString Numbers() const;
    int Hit() const;
    int Keep() const;
    // While a wheel is made only Cancel takes input.
    void SetRunning(bool running);
    void ShowProgress(std::size_t done, std::size_t total);
    void ShowResult(const QString& text);

  signals:
    void makeRequested();
    void panelNumbersRequested();
    void cancelRequested();

  protected:
    void reject() override;

  private:
    QLineEdit* numbers_ = nullptr;
    QSpinBox* hit_ = nullptr;
    QSpinBox* keep_ = nullptr;
    QPushButton* fromPanel_ = nullptr;
    QPushButton* make_ = nullptr;
    QPushButton* cancel_ = nullptr;
    QPushButton* close_ = nullptr;
    QProgressBar* progress_ = nullptr;
    QLabel* result_ = nullptr;
    bool running_ = false;
};

}  // namespace hd::ui
