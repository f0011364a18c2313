// Qt's model tester over the statistics and history models while they go through what the
// window does with them: every signal the views rely on must describe the change that follows.
#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QStringList>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "forms/catalogue.h"
#include "stats/detail_view.h"
#include "stats/run.h"
#include "stats/summary_file.h"
#include "store/sample_history.h"
#include "tickets/custom_row.h"
#include "ui/history_model.h"
#include "ui/statistics_model.h"

namespace hd::test {
namespace {

// The tester's reports while one is alive, each breach of the model rules one entry; other
// messages go where they went before.
QStringList testerReports;
QtMessageHandler otherMessages = nullptr;

void CollectTesterReport(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (context.category && std::strcmp(context.category, "qt.modeltest") == 0) {
        testerReports << text;
    } else if (otherMessages) {
        otherMessages(type, context, text);
    }
}

// A tester on `model` whose reports become failures of the test that caused them.
class CheckedModel {
  public:
    explicit CheckedModel(QAbstractItemModel* model)
        : previous_(otherMessages = qInstallMessageHandler(CollectTesterReport)),
          tester_(model, QAbstractItemModelTester::FailureReportingMode::Warning) {}
    ~CheckedModel() {
        qInstallMessageHandler(previous_);
        otherMessages = nullptr;
    }

    // The reports since the last call; empty when every change kept the rules.
    QStringList Take() {
        QStringList reports = testerReports;
        testerReports.clear();
        return reports;
    }

  private:
    QtMessageHandler previous_;
    QAbstractItemModelTester tester_;
};

void ExpectRulesKept(CheckedModel& checked, std::string_view step) {
    const QStringList reports = checked.Take();
    EXPECT_TRUE(reports.isEmpty()) << step << ":\n"
                                   << reports.join(QLatin1Char('\n')).toStdString();
}

// ---- the statistics grid ----

class StatisticsModelTest : public ::testing::Test {
  protected:
    StatisticsModelTest() : history_(GenerateHistory(40, 15)), context_{history_} {
        context_.window = 10;
    }

    std::vector<StatisticsRow> Run() const { return RunStatistics(context_).rows; }
    DetailView Detail(std::string_view selected) const {
        return ShowFormDetail(selected, "10", context_, {});
    }

    History history_;
    RunContext context_;
    ui::StatisticsModel model_;
};

TEST_F(StatisticsModelTest, ARunItsViewsAndTheTickOperationsKeepTheRules) {
    CheckedModel checked(&model_);
    const std::vector<StatisticsRow> run = Run();
    ASSERT_GT(run.size(), 10u);

    model_.SetRows(run);
    ExpectRulesKept(checked, "a run's rows");
    for (int column = 0; column < ui::StatisticsModel::ColumnCount; ++column) {
        model_.SortByHeader(column);
        model_.SortByHeader(column);  // the other direction
        ExpectRulesKept(checked, "sorted by column " + std::to_string(column));
    }

    model_.Press(3, false);
    model_.Press(7, true);  // ticks rows 3..7
    model_.Press(2, true);  // above the anchor: nothing to tick
    model_.ToggleTick(1);
    model_.ToggleTick(1);
    ExpectRulesKept(checked, "presses and ticks");
    model_.TickAll();
    model_.InvertTicks();
    model_.ToggleTick(4);
    model_.ToggleTick(9);
    ExpectRulesKept(checked, "all, inverted");

    std::vector<std::uint8_t> hits(run.size(), 0);
    hits[3] = 1;
    model_.SetVerified(hits);
    model_.SetChartRow(4);
    model_.SetChartRow(2);
    model_.SetChartRow(0);
    ExpectRulesKept(checked, "verified and charted");

    const auto numbers = ReadCustomNumbers("03 07 12 ");
    model_.InsertTopRow(CustomConditionRow(numbers.list, {"1-2", 1, 2}, history_));
    model_.SortByHeader(ui::StatisticsModel::DueColumn);
    ExpectRulesKept(checked, "a custom row on top, sorted");

    model_.RemoveUnticked("■ 共有0个组合形态");
    EXPECT_EQ(model_.rowCount(), 3);  // rows 4 and 9, and the custom row
    model_.InvertTicks();
    model_.RemoveUnticked("■ 共有0个组合形态");  // nothing ticked: one blank row stays
    EXPECT_EQ(model_.rowCount(), 1);
    model_.TickAll();
    model_.SortByHeader(ui::StatisticsModel::FormColumn);
    ExpectRulesKept(checked, "cleared down to the blank row");
}

TEST_F(StatisticsModelTest, DetailAndSummaryViewsAndASavedViewKeepTheRules) {
    CheckedModel checked(&model_);
    const std::vector<StatisticsRow> run = Run();
    model_.SetRows(run);

    const DetailView items = Detail(run.front().formName);
    ASSERT_EQ(items.kind, DetailView::Kind::Items);
    model_.SetFormRows(items.rows);
    model_.Press(1, false);
    model_.Press(static_cast<int>(items.rows.size()), true);
    model_.SortByHeader(ui::StatisticsModel::OmissionColumn);
    ExpectRulesKept(checked, "a form's items");

    model_.SetRows(SummaryViewRows(SummaryFileText(run)));
    model_.SortByHeader(ui::StatisticsModel::OrderKeyColumn);
    ExpectRulesKept(checked, "the summary");

    model_.SetSavedRows(model_.SavedRows());
    ExpectRulesKept(checked, "a saved view");

    model_.SetRows({});
    model_.TickAll();
    model_.InvertTicks();
    model_.SortByHeader(ui::StatisticsModel::BetsColumn);
    model_.SetVerified({});
    ExpectRulesKept(checked, "no rows at all");
}

// ---- the history grid ----

class HistoryModelTest : public ::testing::Test {
  protected:
    // The first `count` draws of the sample, as the store holds them after a change.
    void Hold(std::size_t count) {
        history_.draws.assign(sample_.draws.begin(),
                              sample_.draws.begin() + static_cast<std::ptrdiff_t>(count));
    }

    const History sample_ = GenerateHistory(30, 7);
    History history_;
};

TEST_F(HistoryModelTest, LoadsAndGrowthKeepTheRules) {
    Hold(10);
    ui::HistoryModel model(history_);
    CheckedModel checked(&model);
    ExpectRulesKept(checked, "loaded");

    Hold(11);
    model.AppendHandEntered();
    EXPECT_EQ(model.rowCount(), 11);
    Hold(14);
    model.AppendUpdated(3);
    EXPECT_EQ(model.rowCount(), 14);
    model.Follow();  // nothing new
    ExpectRulesKept(checked, "grown by hand and by an update");

    // Another program stored draws as well: shown anew.
    Hold(17);
    model.AppendHandEntered();
    Hold(20);
    model.AppendUpdated(1);
    Hold(22);
    model.Follow();
    EXPECT_EQ(model.rowCount(), 22);
    ExpectRulesKept(checked, "grown by others too");

    // The store replaced by a shorter one, then emptied, then read again.
    Hold(6);
    model.Follow();
    EXPECT_EQ(model.rowCount(), 6);
    Hold(0);
    model.Follow();
    EXPECT_EQ(model.rowCount(), 1);  // the blank row
    model.Reload();
    ExpectRulesKept(checked, "shorter, empty, reloaded");
}

TEST_F(HistoryModelTest, TheBlankRowOfAnEmptyGridBecomesTheFirstDraw) {
    ui::HistoryModel model(history_);
    CheckedModel checked(&model);
    ASSERT_EQ(model.rowCount(), 1);

    Hold(1);
    model.AppendHandEntered();
    EXPECT_EQ(model.rowCount(), 1);
    EXPECT_EQ(model.index(0, ui::HistoryModel::PeriodColumn).data().toString().toStdString(),
              sample_[0].PeriodText());
    ExpectRulesKept(checked, "a hand-entered first draw");

    Hold(0);
    model.Reload();
    Hold(4);
    model.AppendUpdated(4);
    EXPECT_EQ(model.rowCount(), 4);
    for (int row = 0; row < 4; ++row) {
        EXPECT_EQ(model.index(row, ui::HistoryModel::PeriodColumn).data().toString().toStdString(),
                  sample_[static_cast<std::size_t>(row)].PeriodText());
    }
    ExpectRulesKept(checked, "four draws fetched into an empty grid");
}

}  // namespace
}  // namespace hd::test
