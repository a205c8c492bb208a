#pragma once

#include <QAbstractItemView>

namespace pg::kerchunk {

// A list of rows of one height, one text line each, that never walks its rows: a row's place is its
// number times the row height, the vertical scroll bar counts rows, and only the rows on screen are
// asked for. Listing, scrolling and painting cost the same for ten lines as for tens of millions,
// where a QListView lays out every row again at each change of the model and holds the program up
// for seconds on a log of 2 GiB.
class LogListView : public QAbstractItemView
{
    Q_OBJECT
public:
    explicit LogListView(QWidget* parent = nullptr);

    QRect visualRect(const QModelIndex& index) const override;
    void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override;
    QModelIndex indexAt(const QPoint& point) const override;
    void reset() override;

    // The height of every row, in pixels.
    int rowHeight() const;
    // The first row on screen: the vertical scroll bar's value.
    int firstRow() const;
    // How many whole rows the viewport shows.
    int rowsShown() const;

protected:
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;
    int horizontalOffset() const override;
    int verticalOffset() const override;
    bool isIndexHidden(const QModelIndex& index) const override;
    void setSelection(const QRect& rect, QItemSelectionModel::SelectionFlags flags) override;
    QRegion visualRegionForSelection(const QItemSelection& selection) const override;
    void updateGeometries() override;
    void scrollContentsBy(int dx, int dy) override;
    void rowsInserted(const QModelIndex& parent, int start, int end) override;
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    int rowCount() const;
    QModelIndex indexOfRow(int row) const;
    // The rows from first to last (inclusive) that lie within the viewport's y range top..bottom.
    std::pair<int, int> rowsWithin(int top, int bottom) const;

    mutable int m_rowHeight = 0;
    // The widest row painted so far: the horizontal scroll bar's reach.
    int m_contentWidth = 0;
};

} // namespace pg::kerchunk
