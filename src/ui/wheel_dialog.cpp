/*
 * Builds the dialog for making a wheel and passes its buttons on as signals; the receiver does the
 * work and reports back through SetRunning, ShowProgress and ShowResult. The running_ flag decides
 * whether closing the dialog means cancelling, and what ShowResult does to the progress bar. A
 * finished run therefore calls for SetRunning(false) before ShowResult if the bar is to end full.
 */
#include "ui/wheel_dialog.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include <algorithm>

namespace hd::ui {

namespace {

QSpinBox* GuaranteeBox(const char* name, int value) {
    auto* box = new QSpinBox;
    box->setObjectName(QString::fromUtf8(name));
    // Both guarantee boxes accept 2 to 5; setValue clamps to the range, so the range is set first.
    box->setRange(2, 5);
    box->setValue(value);
    return box;
}

}  // namespace

WheelDialog::WheelDialog(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("xzjzDialog"));
    setWindowTitle(QStringLiteral("旋转矩阵"));

    numbers_ = new QLineEdit;
    numbers_->setObjectName(QStringLiteral("wheelNumbers"));
    numbers_->setPlaceholderText(QStringLiteral("6到15个号码，用空格隔开，例如 01 02 03 04 05 06"));
    numbers_->setMinimumWidth(360);
    fromPanel_ = new QPushButton(QStringLiteral("取号球盘选号"));
    fromPanel_->setObjectName(QStringLiteral("wheelFromPanel"));
    auto* numberRow = new QHBoxLayout;
    numberRow->addWidget(numbers_, 1);
    numberRow->addWidget(fromPanel_);

    hit_ = GuaranteeBox("wheelHit", 4);
    keep_ = GuaranteeBox("wheelKeep", 4);
    auto* goalRow = new QHBoxLayout;
    goalRow->addWidget(new QLabel(QStringLiteral("中")));
    goalRow->addWidget(hit_);
    goalRow->addWidget(new QLabel(QStringLiteral("保")));
    goalRow->addWidget(keep_);
    goalRow->addStretch(1);

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("号码："), numberRow);
    form->addRow(QStringLiteral("保证："), goalRow);

    progress_ = new QProgressBar;
    progress_->setObjectName(QStringLiteral("wheelProgress"));
    // A range of 0 to 1 at value 0 shows an empty, still bar; 0 to 0 would make it a moving one.
    progress_->setRange(0, 1);
    progress_->setValue(0);
    progress_->setTextVisible(false);
    result_ = new QLabel(
        QStringLiteral("每当开出的5个号码中有m个在所选号码里，投注单至少有一注含其中t个。"));
    result_->setObjectName(QStringLiteral("wheelResult"));
    result_->setWordWrap(true);
    result_->setTextInteractionFlags(Qt::TextSelectableByMouse);

    make_ = new QPushButton(QStringLiteral("制作"));
    make_->setObjectName(QStringLiteral("wheelMake"));
    make_->setDefault(true);
    cancel_ = new QPushButton(QStringLiteral("取消"));
    cancel_->setObjectName(QStringLiteral("wheelCancel"));
    cancel_->setEnabled(false);
    close_ = new QPushButton(QStringLiteral("关闭"));
    close_->setObjectName(QStringLiteral("wheelClose"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(make_);
    buttons->addWidget(cancel_);
    buttons->addWidget(close_);

    // Installing the layout on the dialog makes it the parent of the widgets created above without
    // one, and so their owner.
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(progress_);
    layout->addWidget(result_);
    layout->addLayout(buttons);

    connect(make_, &QPushButton::clicked, this, &WheelDialog::makeRequested);
    connect(fromPanel_, &QPushButton::clicked, this, &WheelDialog::panelNumbersRequested);
    connect(cancel_, &QPushButton::clicked, this, &WheelDialog::cancelRequested);
    // Goes through the override below, so this button follows the same rule as Esc.
    connect(close_, &QPushButton::clicked, this, &WheelDialog::reject);
}

void WheelDialog::SetNumbers(const QString& numbers) {
    numbers_->setText(numbers.trimmed());
}

QString WheelDialog::Numbers() const {
    return numbers_->text();
}

int WheelDialog::Hit() const {
    return hit_->value();
}

int WheelDialog::Keep() const {
    return keep_->value();
}

void WheelDialog::SetRunning(bool running) {
    running_ = running;
    for (QWidget* input :
         std::initializer_list<QWidget*>{numbers_, hit_, keep_, fromPanel_, make_, close_}) {
        input->setEnabled(!running);
    }
    // Cancel is the reverse of the other inputs, and is enabled before it gets the focus, which a
    // disabled widget cannot hold.
    cancel_->setEnabled(running);
    if (running) {
        progress_->setRange(0, 0);  // moving until the first figures come
        result_->setText(QStringLiteral("正在制作旋转矩阵……"));
        cancel_->setFocus();
    } else {
        make_->setFocus();
    }
}

void WheelDialog::ShowProgress(std::size_t done, std::size_t total) {
    // A total of zero leaves the bar as it is and avoids dividing by zero.
    if (total == 0) return;
    // The bar counts in thousandths: a budget of steps does not fit an int.
    progress_->setRange(0, 1000);
    // `done` is capped at `total`, so the value stays within 1000; 3 of 8 gives 375. The
    // multiplication comes first to keep the fraction, so the product must fit std::size_t.
    progress_->setValue(static_cast<int>(std::min<std::size_t>(done, total) * 1000 / total));
}

void WheelDialog::ShowResult(const QString& text) {
    progress_->setRange(0, 1);
    progress_->setValue(running_ ? 0 : 1);
    result_->setText(text);
}

void WheelDialog::reject() {
    // Esc or closing the dialog while a wheel is made stops it first.
    if (running_) {
        emit cancelRequested();
        // The dialog stays open here; it can be closed once SetRunning(false) has been called.
        return;
    }
    QDialog::reject();
}

}  // namespace hd::ui
