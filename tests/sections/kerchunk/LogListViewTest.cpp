/*
 * Checks that the log list view copes with a very long log. Moving the scroll bar must reach the
 * last line and a middle line directly. The arrow and paging keys must move the current line and
 * keep it wholly inside the viewport. A repaint must ask the model only for the lines on screen.
 * The fixture builds a VisualLog from 300000 numbered lines, shows it and has its model list every
 * line at once, while the last test puts a bare LogListView over a model of five million rows that
 * counts its reads.
 */
#include "sections/kerchunk/LogListView.h"

#include "sections/kerchunk/LogListModel.h"
#include "sections/kerchunk/LogSnapshot.h"
#include "sections/kerchunk/VisualLog.h"

#include <QScrollBar>
#include <QTest>
#include <gtest/gtest.h>

using namespace pg::kerchunk;

namespace {

// A log of numbered lines "riga 0", "riga 1", ...
QByteArray numberedLines(int count)
{
    // Each line ends in CRLF, so numberedLines(2) gives "riga 0\r\nriga 1\r\n" and a count of 0
    // gives an empty array.
    QByteArray bytes;
    for (int i = 0; i < count; ++i) {
        bytes += "riga " + QByteArray::number(i) + "\r\n";
    }
    return bytes;
}

// The viewer on a log of many lines, shown, listed in full by the model alone: nothing of the
// event loop runs between the listing and the checks, as when the program's own timers keep it busy.
class ViewerOnALongLog : public ::testing::Test
{
protected:
    static constexpr int lines = 300000;

    void SetUp() override
    {
        viewer = std::make_unique<VisualLog>(LogSnapshot::fromBytes(numberedLines(lines)),
                                             [](const QString&, bool) {});
        viewer->show();
        // Waits until the window is on screen, so the view has a real size before rowsShown,
        // rowHeight and positions are read; a failure here stops the test in SetUp.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(viewer.get()));
        // The rows arrive after the view is already visible, with no event processing before the
        // checks.
        viewer->model()->listAll();
    }

    LogListView& list() { return *viewer->ListBoxRX; }
    // Reads the text of the row under the point five pixels into the viewport at height y.
    QString shownAt(int y) { return list().indexAt(QPoint(5, y)).data().toString(); }
    // The point is the last pixel row of the last whole row shown: with 20 rows of 16 px, y is
    // 319.
    QString lastShown() { return shownAt(list().rowsShown() * list().rowHeight() - 1); }

    std::unique_ptr<VisualLog> viewer;
};

TEST_F(ViewerOnALongLog, EveryListedLineCanBeScrolledToAtOnce)
{
    ASSERT_EQ(list().model()->rowCount(), lines);
    QScrollBar* bar = list().verticalScrollBar();
    // At the bar's maximum, the final line must be the last fully shown row, so the scroll range
    // has to cover all 300000 rows.
    bar->setValue(bar->maximum());
    EXPECT_EQ(lastShown(), QStringLiteral("riga %1").arg(lines - 1)) << "the end of the list";
    bar->setValue(bar->maximum() / 2);
    // The top row is read back rather than computed, so the check does not depend on how the bar's
    // units map to rows.
    const int middle = list().firstRow();
    EXPECT_EQ(shownAt(0), QStringLiteral("riga %1").arg(middle));
    // While the middle is shown, the last row must still get a non-empty rectangle from the view.
    EXPECT_FALSE(list().visualRect(list().model()->index(lines - 1, 0)).isEmpty());
    bar->setValue(0);
    EXPECT_EQ(shownAt(0), QStringLiteral("riga 0")) << "oldest first";
}

TEST_F(ViewerOnALongLog, KeysMoveThroughTheListAndKeepTheChosenLineInSight)
{
    list().setFocus();
    // Half a row height down lands inside row 0.
    QTest::mouseClick(list().viewport(), Qt::LeftButton, {}, QPoint(5, list().rowHeight() / 2));
    EXPECT_EQ(list().currentIndex().row(), 0) << "a click chooses the line under the pointer";
    EXPECT_TRUE(list().selectionModel()->isSelected(list().currentIndex()));

    // Key presses applied in order from row 0, each with the row that must be current after it:
    // PageDown and PageUp move by exactly rowsShown, and End and Home reach the two ends.
    const struct
    {
        Qt::Key key;
        int row;
    } steps[] = {
        {Qt::Key_Down, 1},       {Qt::Key_PageDown, 1 + list().rowsShown()},       {Qt::Key_End, lines - 1},
        {Qt::Key_Up, lines - 2}, {Qt::Key_PageUp, lines - 2 - list().rowsShown()}, {Qt::Key_Home, 0},
    };
    for (const auto& step : steps) {
        QTest::keyClick(&list(), step.key);
        const QModelIndex current = list().currentIndex();
        EXPECT_EQ(current.row(), step.row) << QKeySequence(step.key).toString().toStdString();
        const QRect place = list().visualRect(current);
        // The whole rectangle must lie inside the viewport, so a row that is only partly clipped
        // fails.
        EXPECT_TRUE(list().viewport()->rect().contains(place))
            << QKeySequence(step.key).toString().toStdString() << " left the line out of sight";
        // Hit-testing the centre of the drawn rectangle must give back the same row, so drawing
        // and clicking agree.
        EXPECT_EQ(list().indexAt(place.center()), current);
    }
}

TEST(LogListView, AskOnlyForTheLinesOnScreen)
{
    // A model that counts what the view reads.
    class CountingModel : public QAbstractListModel
    {
    public:
        // A valid parent gets 0 rows, so the model stays a flat list of 5000000 rows.
        int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : 5000000; }
        QVariant data(const QModelIndex& index, int role) const override
        {
            if (role == Qt::DisplayRole) {
                // reads is mutable because data() is const.
                ++reads;
                return QStringLiteral("riga %1").arg(index.row());
            }
            return {};
        }
        mutable int reads = 0;
    };
    CountingModel model;
    LogListView list;
    list.resize(400, 300);
    list.setModel(&model);
    list.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&list));
    // Scrolling to the bottom first makes the check cover rows far from the top.
    list.verticalScrollBar()->setValue(list.verticalScrollBar()->maximum());
    // The count is reset after scrolling, so only the repaint's reads are counted.
    model.reads = 0;
    list.viewport()->repaint();
    EXPECT_GT(model.reads, 0);
    // Allows a few reads per visible row plus one partly shown row: with 18 rows shown, at most 76
    // reads out of five million.
    EXPECT_LE(model.reads, 4 * (list.rowsShown() + 1)) << "lines off screen were read";
    // The bar scrolls one step per row, so at its maximum the top row is 5000000 minus rowsShown.
    EXPECT_EQ(list.verticalScrollBar()->maximum(), 5000000 - list.rowsShown());
}

} // namespace
