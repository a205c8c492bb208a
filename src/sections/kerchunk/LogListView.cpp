/*
 * Implements an item view over a one-column model in which every row has the same height. A row's
 * place is computed as (row − firstRow) × rowHeight, and the vertical scroll bar's value is the
 * first row on screen. rowsWithin turns a pixel range into a range of rows and serves selection,
 * painting and insertion handling, so only rows on screen are ever asked for. rowHeight is
 * measured once from the first row's delegate and cached until reset or a font or style change.
 * m_contentWidth grows as wider rows are painted and sets the horizontal scroll range through
 * updateGeometries.
 */
#include "sections/kerchunk/LogListView.h"

#include <QEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <algorithm>
#include <limits>

namespace pg::kerchunk {

LogListView::LogListView(QWidget* parent) : QAbstractItemView(parent)
{
    // Rows are selected whole, one at a time, and never edited; horizontal scrolling goes by
    // pixels.
    setSelectionMode(SingleSelection);
    setSelectionBehavior(SelectRows);
    setEditTriggers(NoEditTriggers);
    setVerticalScrollMode(ScrollPerItem);
    setHorizontalScrollMode(ScrollPerPixel);
}

int LogListView::rowCount() const
{
    return model() != nullptr ? model()->rowCount(rootIndex()) : 0;
}

QModelIndex LogListView::indexOfRow(int row) const
{
    return row >= 0 && row < rowCount() ? model()->index(row, 0, rootIndex()) : QModelIndex();
}

int LogListView::rowHeight() const
{
    // 0 means not measured yet; reset and font or style changes set it back to 0.
    if (m_rowHeight > 0) {
        return m_rowHeight;
    }
    // Every row is one line of the same font: the first row's height is every row's.
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    const QModelIndex first = indexOfRow(0);
    const int height = first.isValid() && itemDelegateForIndex(first) != nullptr
                           ? itemDelegateForIndex(first)->sizeHint(option, first).height()
                           : 0;
    // With no rows or no delegate the font height is returned but not cached, so the first real
    // row is measured once rows exist.
    if (height > 0) {
        m_rowHeight = height;
        return height;
    }
    return std::max(fontMetrics().height(), 1);
}

int LogListView::firstRow() const
{
    return verticalScrollBar()->value();
}

int LogListView::rowsShown() const
{
    // At least 1, so page steps and scroll ranges never work with 0 rows; e.g. a 100-pixel
    // viewport with 18-pixel rows shows 5.
    return std::max(viewport()->height() / rowHeight(), 1);
}

std::pair<int, int> LogListView::rowsWithin(int top, int bottom) const
{
    const int height = rowHeight();
    // Example: height 20, firstRow 100, top 0, bottom 59 give rows 100..102, with last limited to
    // the final row. first is not limited, so a range past the end comes back with first > last.
    const int first = firstRow() + std::max(top, 0) / height;
    const int last = std::min(rowCount() - 1, firstRow() + std::max(bottom, 0) / height);
    return {first, last};
}

QRect LogListView::visualRect(const QModelIndex& index) const
{
    if (!index.isValid() || index.model() != model() || index.parent() != rootIndex() ||
        index.row() >= rowCount()) {
        return {};
    }
    const int height = rowHeight();
    // Rows far from the screen are placed by their distance in rows, kept within int.
    const qint64 y = qint64(index.row() - firstRow()) * height;
    // Clamping to ±2^30 keeps y and y + height within int for rows millions away; such rectangles
    // lie far off screen anyway.
    const int clamped = int(std::clamp<qint64>(y, -(qint64(1) << 30), qint64(1) << 30));
    // The row spans the widest painted line or the viewport, whichever is wider, shifted left by
    // the horizontal scroll.
    return {-horizontalOffset(), clamped, std::max(m_contentWidth, viewport()->width()), height};
}

void LogListView::scrollTo(const QModelIndex& index, ScrollHint hint)
{
    if (!index.isValid() || index.row() >= rowCount()) {
        return;
    }
    const int row = index.row();
    const int shown = rowsShown();
    QScrollBar* bar = verticalScrollBar();
    switch (hint) {
    case PositionAtTop:
        // The scroll bar keeps its value within its range, so negative targets near row 0 end up
        // at 0.
        bar->setValue(row);
        break;
    case PositionAtBottom:
        bar->setValue(row - shown + 1);
        break;
    case PositionAtCenter:
        bar->setValue(row - shown / 2);
        break;
    // Scrolls only when the row is off screen, by the least amount: with 10 rows shown and
    // firstRow 50, row 65 sets the value to 56.
    case EnsureVisible:
        if (row < firstRow()) {
            bar->setValue(row);
        } else if (row >= firstRow() + shown) {
            bar->setValue(row - shown + 1);
        }
        break;
    }
}

QModelIndex LogListView::indexAt(const QPoint& point) const
{
    // Points above the top or right of the content width hit no row; points below the last row get
    // an invalid index from indexOfRow.
    if (point.y() < 0 || point.x() + horizontalOffset() >= std::max(m_contentWidth, viewport()->width())) {
        return {};
    }
    return indexOfRow(firstRow() + point.y() / rowHeight());
}

void LogListView::reset()
{
    // The cached measures are cleared so that the new model's rows are measured again, and the
    // view goes back to the top.
    m_rowHeight = 0;
    m_contentWidth = 0;
    QAbstractItemView::reset();
    verticalScrollBar()->setValue(0);
    updateGeometries();
}

QModelIndex LogListView::moveCursor(CursorAction action, Qt::KeyboardModifiers)
{
    const int rows = rowCount();
    if (rows == 0) {
        return {};
    }
    const QModelIndex current = currentIndex();
    if (!current.isValid()) {
        // With no current item, MoveEnd picks the last row and every other move picks the top row
        // on screen.
        return indexOfRow(action == MoveEnd ? rows - 1 : firstRow());
    }
    int row = current.row();
    switch (action) {
    case MoveUp:
    case MovePrevious:
        --row;
        break;
    case MoveDown:
    case MoveNext:
        ++row;
        break;
    case MovePageUp:
        row -= rowsShown();
        break;
    case MovePageDown:
        row += rowsShown();
        break;
    case MoveHome:
        row = 0;
        break;
    case MoveEnd:
        row = rows - 1;
        break;
    case MoveLeft:
    case MoveRight:
        break;
    }
    // Clamping keeps page moves and steps at either end within the rows; MoveLeft and MoveRight
    // leave the row unchanged.
    return indexOfRow(std::clamp(row, 0, rows - 1));
}

int LogListView::horizontalOffset() const
{
    return horizontalScrollBar()->value();
}

int LogListView::verticalOffset() const
{
    // The pixel offset of the first row, capped at the int maximum for very long logs.
    return int(std::min<qint64>(qint64(firstRow()) * rowHeight(), std::numeric_limits<int>::max()));
}

bool LogListView::isIndexHidden(const QModelIndex&) const
{
    return false;
}

void LogListView::setSelection(const QRect& rect, QItemSelectionModel::SelectionFlags flags)
{
    if (selectionModel() == nullptr) {
        return;
    }
    const QRect area = rect.normalized();
    const auto [first, last] = rowsWithin(area.top(), area.bottom());
    // The rectangle lies past the last row: an empty selection is passed so that flags such as
    // Clear still take effect.
    if (first > last) {
        selectionModel()->select(QItemSelection(), flags);
        return;
    }
    selectionModel()->select(QItemSelection(indexOfRow(first), indexOfRow(last)), flags);
}

QRegion LogListView::visualRegionForSelection(const QItemSelection& selection) const
{
    QRegion region;
    const auto [shownFirst, shownLast] = rowsWithin(0, viewport()->height());
    const int height = rowHeight();
    for (const QItemSelectionRange& range : selection) {
        if (!range.isValid() || range.parent() != rootIndex()) {
            continue;
        }
        // Only the on-screen part of each range is returned; rows off screen need no repaint.
        const int first = std::max(range.top(), shownFirst);
        const int last = std::min(range.bottom(), shownLast);
        if (first <= last) {
            region +=
                QRect(0, (first - firstRow()) * height, viewport()->width(), (last - first + 1) * height);
        }
    }
    return region;
}

void LogListView::updateGeometries()
{
    const int shown = rowsShown();
    QScrollBar* vertical = verticalScrollBar();
    vertical->setSingleStep(1);
    vertical->setPageStep(shown);
    // The range stops at rowCount − shown so that the last page is full: 1000 rows with 25 shown
    // give 0..975.
    vertical->setRange(0, std::max(rowCount() - shown, 0));
    QScrollBar* horizontal = horizontalScrollBar();
    // One step moves about two average characters.
    horizontal->setSingleStep(std::max(fontMetrics().averageCharWidth() * 2, 1));
    horizontal->setPageStep(viewport()->width());
    horizontal->setRange(0, std::max(m_contentWidth - viewport()->width(), 0));
    QAbstractItemView::updateGeometries();
}

void LogListView::scrollContentsBy(int dx, int dy)
{
    // The vertical scroll bar counts rows; the viewport moves by pixels.
    const qint64 pixels = qint64(dy) * rowHeight();
    // A jump larger than the viewport repaints everything instead of moving pixels, which also
    // keeps dy × rowHeight out of the int conversion.
    if (pixels > viewport()->height() || -pixels > viewport()->height()) {
        viewport()->update();
        if (dx != 0) {
            QAbstractItemView::scrollContentsBy(dx, 0);
        }
        return;
    }
    QAbstractItemView::scrollContentsBy(dx, int(pixels));
}

void LogListView::rowsInserted(const QModelIndex& parent, int start, int end)
{
    QAbstractItemView::rowsInserted(parent, start, end);
    if (parent != rootIndex()) {
        return;
    }
    // Insertions change the scroll range, and the viewport is repainted only when the new rows
    // reach the screen or begin just after its last row.
    updateGeometries();
    const auto [first, last] = rowsWithin(0, viewport()->height());
    if (start <= last + 1 && end >= first) {
        viewport()->update();
    }
}

void LogListView::paintEvent(QPaintEvent* event)
{
    QPainter painter(viewport());
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    const QStyle::State base = option.state;
    const auto [first, last] = rowsWithin(event->rect().top(), event->rect().bottom());
    const QModelIndex current = currentIndex();
    int widest = m_contentWidth;
    for (int row = first; row <= last; ++row) {
        const QModelIndex index = indexOfRow(row);
        QAbstractItemDelegate* delegate = itemDelegateForIndex(index);
        if (delegate == nullptr) {
            continue;
        }
        // State starts from the base each row, so selection and focus flags do not carry over to
        // the next row.
        option.state = base;
        if (selectionModel() != nullptr && selectionModel()->isSelected(index)) {
            option.state |= QStyle::State_Selected;
        }
        if (index == current && hasFocus()) {
            option.state |= QStyle::State_HasFocus;
        }
        option.rect = visualRect(index);
        delegate->paint(&painter, option, index);
        // Only painted rows widen m_contentWidth, so the horizontal range grows as longer lines
        // are scrolled into view.
        widest = std::max(widest, delegate->sizeHint(option, index).width());
    }
    if (widest > m_contentWidth) {
        // A longer line came into sight: the horizontal scroll bar reaches it, once painting is over.
        m_contentWidth = widest;
        QMetaObject::invokeMethod(
            this, [this] { updateGeometries(); }, Qt::QueuedConnection);
    }
}

void LogListView::changeEvent(QEvent* event)
{
    // A font or style change alters both row height and text width, so both cached measures are
    // dropped and the scroll bars recomputed.
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) {
        m_rowHeight = 0;
        m_contentWidth = 0;
        updateGeometries();
    }
    QAbstractItemView::changeEvent(event);
}

} // namespace pg::kerchunk
