// make_guide: turns the Markdown user guide into an A4 PDF with Qt's own text layout.
//
//   make_guide Guida_Ponteguard.md Guida_Ponteguard_plx.pdf
//
// Layout of the PDF: a title page (everything before the second level-1 heading), a table of contents
// of the level-1 and level-2 headings, then the chapters, each level-1 heading on a new page. Every
// page but the title page carries a footer with the title and "Pagina N di M".
//
// Runs without a display (QT_QPA_PLATFORM=offscreen is set when nothing else is asked for).

#include <QAbstractTextDocumentLayout>
#include <QColor>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPalette>
#include <QPdfWriter>
#include <QPen>
#include <QStringList>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextLayout>
#include <QTextTable>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iterator>
#include <vector>

namespace {

constexpr int dotsPerInch = 300;
constexpr qreal marginLeftMm = 22.0;
constexpr qreal marginRightMm = 20.0;
constexpr qreal marginTopMm = 20.0;
constexpr qreal marginBottomMm = 24.0;
constexpr qreal bodyPointSize = 10.0;
constexpr qreal codePointSize = 8.8;
constexpr qreal footerPointSize = 8.0;
// Room a heading needs below it on its page, in body lines, or it moves to the next page.
constexpr qreal linesKeptWithHeading = 3.0;

const QColor headingColour(0, 0, 128);
const QColor ruleColour(150, 150, 170);
const QColor tableHeaderColour(222, 228, 242);
const QColor codeBackground(242, 242, 242);

qreal mmToDots(qreal mm)
{
    return mm / 25.4 * dotsPerInch;
}

QFont textFont(qreal pointSize, bool bold = false)
{
    QFont font;
    font.setFamilies(
        {QStringLiteral("DejaVu Sans"), QStringLiteral("Liberation Sans"), QStringLiteral("Arial")});
    font.setStyleHint(QFont::SansSerif);
    font.setPointSizeF(pointSize);
    font.setBold(bold);
    return font;
}

QFont monoFont(qreal pointSize)
{
    QFont font;
    font.setFamilies({QStringLiteral("DejaVu Sans Mono"), QStringLiteral("Liberation Mono"),
                      QStringLiteral("Courier New")});
    font.setStyleHint(QFont::Monospace);
    font.setFixedPitch(true);
    font.setPointSizeF(pointSize);
    return font;
}

void fail(const QString& message)
{
    std::fprintf(stderr, "make_guide: %s\n", qPrintable(message));
}

struct GuideParts
{
    QString titlePage; // Markdown before the second level-1 heading
    QString body;      // the rest
};

bool isFence(const QString& line)
{
    const QString trimmed = line.trimmed();
    return trimmed.startsWith(QStringLiteral("```")) || trimmed.startsWith(QStringLiteral("~~~"));
}

// Splits at the second level-1 heading, skipping lines inside fenced code blocks.
GuideParts splitGuide(const QString& markdown)
{
    const QStringList lines = markdown.split(QLatin1Char('\n'));
    bool inFence = false;
    int headings = 0;
    for (int i = 0; i < lines.size(); ++i) {
        if (isFence(lines[i])) {
            inFence = !inFence;
        } else if (!inFence && lines[i].startsWith(QStringLiteral("# ")) && ++headings == 2) {
            return {lines.mid(0, i).join(QLatin1Char('\n')), lines.mid(i).join(QLatin1Char('\n'))};
        }
    }
    return {QString(), markdown};
}

void mergeBlockChars(const QTextBlock& block, const QTextCharFormat& format)
{
    QTextCursor cursor(block);
    cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
    cursor.mergeCharFormat(format);
    cursor.mergeBlockCharFormat(format);
}

// Headings come from the Markdown reader with a relative size, which wins over any point size merged
// on top; so their character format is replaced, not merged.
void setHeadingChars(const QTextBlock& block, qreal pointSize)
{
    QTextCharFormat format;
    format.setFont(textFont(pointSize, true), QTextCharFormat::FontPropertiesAll);
    format.setForeground(headingColour);
    QTextCursor cursor(block);
    cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
    cursor.setCharFormat(format);
    cursor.setBlockCharFormat(format);
}

// Screen pixels, in which Qt gives table padding, borders and block margins, to PDF dots.
qreal pixelsToDots(qreal pixels)
{
    return pixels * dotsPerInch / 96.0;
}

constexpr qreal cellPadding = 4;
constexpr qreal cellBorder = 0.8;

struct ColumnNeed
{
    qreal least = 0;   // the longest word
    qreal natural = 0; // the longest paragraph on one line
};

// How wide a cell's text wants to be: measured with the fonts it is drawn in.
ColumnNeed measureCell(const QTextTableCell& cell, const QTextDocument& document, QPaintDevice* device)
{
    ColumnNeed need;
    const int last = cell.lastCursorPosition().position();
    for (QTextBlock block = document.findBlock(cell.firstCursorPosition().position());
         block.isValid() && block.position() <= last; block = block.next()) {
        qreal line = 0;
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const QFont font = fragment.charFormat().font().resolve(document.defaultFont());
            const QFontMetricsF metrics(font, device);
            line += metrics.horizontalAdvance(fragment.text());
            // Code (a command, an option with its value) is kept on one line.
            const QStringList words = fragment.charFormat().fontFixedPitch()
                                          ? QStringList{fragment.text()}
                                          : fragment.text().split(QLatin1Char(' '), Qt::SkipEmptyParts);
            for (const QString& word : words) {
                need.least = std::max(need.least, metrics.horizontalAdvance(word));
            }
        }
        need.natural = std::max(need.natural, line);
    }
    return need;
}

// Column widths in the manner of an automatic HTML table: every column gets at least its longest
// word, and the room left is shared out by how much more each column would like.
void setColumnWidths(QTextTable* table, const QTextDocument& document, QPaintDevice* device, qreal available)
{
    const int columns = table->columns();
    std::vector<ColumnNeed> needs(static_cast<std::size_t>(columns));
    // Padding and rules, and a little slack: Qt takes the table's own borders off the width the
    // percentages share, so a column sized to the pixel would wrap its longest line.
    const qreal extra = pixelsToDots(2 * cellPadding + 2 * cellBorder + 4);
    for (int column = 0; column < columns; ++column) {
        ColumnNeed& need = needs[std::size_t(column)];
        for (int row = 0; row < table->rows(); ++row) {
            const ColumnNeed cell = measureCell(table->cellAt(row, column), document, device);
            need.least = std::max(need.least, cell.least + extra);
            need.natural = std::max(need.natural, cell.natural + extra);
        }
    }
    qreal least = 0;
    qreal natural = 0;
    for (const ColumnNeed& need : needs) {
        least += need.least;
        natural += need.natural;
    }
    std::vector<qreal> widths(static_cast<std::size_t>(columns));
    for (std::size_t i = 0; i < needs.size(); ++i) {
        if (natural <= available || natural <= least) {
            widths[i] = needs[i].natural;
        } else if (least >= available) {
            widths[i] = needs[i].least;
        } else {
            widths[i] = needs[i].least +
                        (needs[i].natural - needs[i].least) * (available - least) / (natural - least);
        }
    }
    qreal total = 0;
    for (qreal width : widths) {
        total += width;
    }
    QList<QTextLength> constraints;
    for (qreal width : widths) {
        constraints.append(QTextLength(QTextLength::PercentageLength, 100.0 * width / total));
    }
    QTextTableFormat format = table->format();
    format.setColumnWidthConstraints(constraints);
    table->setFormat(format);
}

void styleTable(QTextTable* table, const QTextDocument& document, QPaintDevice* device, qreal available)
{
    QTextTableFormat format = table->format();
    format.setBorder(cellBorder);
    format.setBorderBrush(ruleColour);
    format.setBorderStyle(QTextFrameFormat::BorderStyle_Solid);
    format.setBorderCollapse(true);
    format.setCellSpacing(0);
    format.setCellPadding(cellPadding);
    format.setWidth(QTextLength(QTextLength::PercentageLength, 100));
    // No repeated header row: Qt draws it on the next page also when only the table's bottom margin
    // reaches that page, over the text that follows the table.
    format.setHeaderRowCount(0);
    format.setTopMargin(4);
    format.setBottomMargin(8);
    table->setFormat(format);

    QTextCharFormat bold;
    bold.setFontWeight(QFont::Bold);
    for (int row = 0; row < table->rows(); ++row) {
        for (int column = 0; column < table->columns(); ++column) {
            QTextTableCell cell = table->cellAt(row, column);
            // The Markdown reader can leave an empty paragraph at the top of the first cell (after a
            // quoted passage); drop it so the cell's text starts at the top.
            while (cell.firstCursorPosition().block().text().isEmpty() &&
                   cell.firstCursorPosition().block() != cell.lastCursorPosition().block()) {
                cell.firstCursorPosition().deleteChar();
            }
            QTextCursor cursor = cell.firstCursorPosition();
            cursor.setPosition(cell.lastCursorPosition().position(), QTextCursor::KeepAnchor);
            // A cell's text starts at its top, whatever spacing the text before the table had.
            QTextBlockFormat blockFormat;
            blockFormat.setLineHeight(112, QTextBlockFormat::ProportionalHeight);
            cursor.setBlockFormat(blockFormat);
            // A thin rule under every row.
            QTextTableCellFormat cellFormat = cell.format().toTableCellFormat();
            cellFormat.setBottomBorder(cellBorder);
            cellFormat.setBottomBorderBrush(ruleColour);
            cellFormat.setBottomBorderStyle(QTextFrameFormat::BorderStyle_Solid);
            if (row == 0) {
                cellFormat.setBackground(tableHeaderColour);
                cursor.mergeCharFormat(bold);
            }
            cell.setFormat(cellFormat);
        }
    }
    setColumnWidths(table, document, device, available);
}

void styleTables(QTextFrame* frame, const QTextDocument& document, QPaintDevice* device, qreal available)
{
    for (QTextFrame* child : frame->childFrames()) {
        if (auto* table = qobject_cast<QTextTable*>(child)) {
            styleTable(table, document, device, available);
        }
        styleTables(child, document, device, available);
    }
}

// Fonts, colours and spacing on top of what the Markdown reader produces. The document must already
// be laid out on the PDF writer, whose metrics size the table columns.
void styleBody(QTextDocument& document, QPaintDevice* device)
{
    QTextCharFormat mono;
    mono.setFont(monoFont(codePointSize), QTextCharFormat::FontPropertiesAll);
    mono.setFontFixedPitch(true);

    bool firstChapter = true;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        QTextBlockFormat blockFormat = block.blockFormat();
        QTextCursor cursor(block);
        const int level = blockFormat.headingLevel();
        if (blockFormat.hasProperty(QTextFormat::BlockCodeFence) || blockFormat.nonBreakableLines()) {
            blockFormat.setBackground(codeBackground);
            blockFormat.setLeftMargin(10);
            blockFormat.setRightMargin(10);
            cursor.setBlockFormat(blockFormat);
            mergeBlockChars(block, mono);
            continue;
        }
        if (level > 0) {
            static const qreal sizes[] = {19.0, 13.5, 11.5, 10.5, 10.0, 10.0};
            setHeadingChars(block, sizes[qBound(1, level, 6) - 1]);
            blockFormat.setTopMargin(level == 1 ? 0 : 14);
            blockFormat.setBottomMargin(level == 1 ? 16 : 6);
            // Every chapter but the first (already at the top of a page) starts a new page.
            if (level == 1 && !firstChapter) {
                blockFormat.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
            }
            if (level == 1) {
                firstChapter = false;
            }
        } else {
            blockFormat.setLineHeight(118, QTextBlockFormat::ProportionalHeight);
            // A quoted passage reproduces a sentence of a program page: set it apart.
            if (blockFormat.intProperty(QTextFormat::BlockQuoteLevel) > 0) {
                QTextCharFormat italic;
                italic.setFontItalic(true);
                italic.setForeground(QColor(40, 40, 40));
                mergeBlockChars(block, italic);
                blockFormat.setLeftMargin(24);
                blockFormat.setRightMargin(24);
            }
        }
        cursor.setBlockFormat(blockFormat);

        // Inline code keeps a fixed-pitch font of its own.
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (fragment.isValid() && fragment.charFormat().fontFixedPitch()) {
                QTextCursor span(&document);
                span.setPosition(fragment.position());
                span.setPosition(fragment.position() + fragment.length(), QTextCursor::KeepAnchor);
                QTextCharFormat inlineMono = mono;
                inlineMono.setFontPointSize(bodyPointSize * 0.95);
                span.mergeCharFormat(inlineMono);
            }
        }
    }
    styleTables(document.rootFrame(), document, device, document.pageSize().width());
}

// A heading too close to the foot of its page moves to the next page with what follows it.
void keepHeadingsWithText(QTextDocument& document, qreal bodyLine)
{
    const qreal pageHeight = document.pageSize().height();
    QAbstractTextDocumentLayout* layout = document.documentLayout();
    for (int pass = 0; pass < 500; ++pass) {
        bool moved = false;
        for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
            QTextBlockFormat format = block.blockFormat();
            if (format.headingLevel() < 2 ||
                (format.pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore)) {
                continue;
            }
            const QRectF rect = layout->blockBoundingRect(block);
            const qreal pageEnd = (std::floor(rect.top() / pageHeight) + 1) * pageHeight;
            if (rect.bottom() + linesKeptWithHeading * bodyLine > pageEnd) {
                format.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
                QTextCursor(block).setBlockFormat(format);
                // The layout's own partial update after a format change can leave later blocks
                // unplaced; lay the whole document out again instead.
                document.markContentsDirty(0, document.characterCount());
                moved = true;
                break;
            }
        }
        if (!moved) {
            return;
        }
    }
}

bool isCodeAt(const QTextBlock& block, int offset)
{
    const int position = block.position() + offset;
    for (auto it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment fragment = it.fragment();
        if (fragment.contains(position)) {
            return fragment.charFormat().fontFixedPitch();
        }
    }
    return false;
}

// Qt may break a line after a hyphen, which splits an inline option such as --data-dir in two and
// makes it unreadable. Such a piece of code is moved whole to the next line instead.
void keepInlineCodeWhole(QTextDocument& document)
{
    for (int pass = 0; pass < 200; ++pass) {
        bool changed = false;
        for (QTextBlock block = document.begin(); block.isValid() && !changed; block = block.next()) {
            if (block.blockFormat().nonBreakableLines()) {
                continue;
            }
            document.documentLayout()->blockBoundingRect(block); // makes sure the block is laid out
            const QTextLayout* layout = block.layout();
            const QString text = block.text();
            for (int i = 1; i < layout->lineCount() && !changed; ++i) {
                const int lineStart = layout->lineAt(i).textStart();
                if (lineStart <= 0 || lineStart > text.size() || text.at(lineStart - 1) != QLatin1Char('-') ||
                    !isCodeAt(block, lineStart - 1)) {
                    continue;
                }
                int codeStart = lineStart - 1;
                while (codeStart > 0 && isCodeAt(block, codeStart - 1)) {
                    --codeStart;
                }
                if (codeStart <= layout->lineAt(i - 1).textStart()) {
                    continue; // longer than a line: nothing better to do
                }
                QTextCursor cursor(&document);
                cursor.setPosition(block.position() + codeStart);
                cursor.insertText(QString(QChar::LineSeparator));
                changed = true;
            }
        }
        if (!changed) {
            return;
        }
        document.markContentsDirty(0, document.characterCount());
    }
}

// Text the layout failed to place would silently vanish from the PDF; find it instead.
QString firstUnplacedText(QTextDocument& document)
{
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        if (!block.text().trimmed().isEmpty() &&
            document.documentLayout()->blockBoundingRect(block).height() <= 0) {
            return block.text().left(60);
        }
    }
    return QString();
}

struct Heading
{
    int level;
    QString text;
    int page; // 0-based page of the body
};

std::vector<Heading> collectHeadings(QTextDocument& document)
{
    std::vector<Heading> headings;
    const qreal pageHeight = document.pageSize().height();
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        const int level = block.blockFormat().headingLevel();
        if (level == 1 || level == 2) {
            const QRectF rect = document.documentLayout()->blockBoundingRect(block);
            headings.push_back({level, block.text().trimmed(), int(rect.top() / pageHeight)});
        }
    }
    return headings;
}

void buildContents(QTextDocument& contents, const std::vector<Heading>& headings, int firstBodyPage)
{
    contents.clear();
    QTextCursor cursor(&contents);
    QTextBlockFormat titleFormat;
    titleFormat.setBottomMargin(14);
    QTextCharFormat titleChars;
    titleChars.setFont(textFont(20, true));
    titleChars.setForeground(headingColour);
    cursor.setBlockFormat(titleFormat);
    cursor.insertText(QStringLiteral("Indice"), titleChars);

    QTextTableFormat tableFormat;
    tableFormat.setBorder(0);
    tableFormat.setCellPadding(2);
    tableFormat.setCellSpacing(0);
    tableFormat.setWidth(QTextLength(QTextLength::PercentageLength, 100));
    tableFormat.setColumnWidthConstraints(
        {QTextLength(QTextLength::PercentageLength, 90), QTextLength(QTextLength::PercentageLength, 10)});
    cursor.movePosition(QTextCursor::End);
    QTextTable* table = cursor.insertTable(int(headings.size()), 2, tableFormat);
    for (int row = 0; row < int(headings.size()); ++row) {
        const Heading& heading = headings[std::size_t(row)];
        const bool chapter = heading.level == 1;
        QTextCharFormat chars;
        chars.setFont(textFont(chapter ? 10.5 : 9.5, chapter));
        QTextBlockFormat left;
        left.setLeftMargin(chapter ? 0 : 18);
        left.setTopMargin(chapter && row > 0 ? 6 : 0);
        QTextCursor cell = table->cellAt(row, 0).firstCursorPosition();
        cell.setBlockFormat(left);
        cell.insertText(heading.text, chars);
        QTextBlockFormat right;
        right.setAlignment(Qt::AlignRight);
        right.setTopMargin(left.topMargin());
        cell = table->cellAt(row, 1).firstCursorPosition();
        cell.setBlockFormat(right);
        cell.insertText(QString::number(firstBodyPage + heading.page), chars);
    }
}

void drawPage(QPainter& painter, QTextDocument& document, int page, const QPointF& origin)
{
    const QSizeF size = document.pageSize();
    const QRectF clip(0, page * size.height(), size.width(), size.height());
    painter.save();
    painter.translate(origin.x(), origin.y() - clip.top());
    painter.setClipRect(clip);
    QAbstractTextDocumentLayout::PaintContext context;
    context.clip = clip;
    context.palette.setColor(QPalette::Text, Qt::black);
    document.documentLayout()->draw(&painter, context);
    painter.restore();
}

void drawFooter(QPainter& painter, const QRectF& page, const QString& title, int number, int total)
{
    const qreal left = mmToDots(marginLeftMm);
    const qreal right = page.width() - mmToDots(marginRightMm);
    const qreal y = page.height() - mmToDots(marginBottomMm) + mmToDots(8);
    painter.save();
    painter.setPen(QPen(ruleColour, mmToDots(0.2)));
    painter.drawLine(QPointF(left, y), QPointF(right, y));
    painter.setFont(textFont(footerPointSize));
    painter.setPen(QColor(90, 90, 90));
    const QRectF band(left, y + mmToDots(1.5), right - left, mmToDots(6));
    painter.drawText(band, Qt::AlignLeft | Qt::AlignTop, title);
    painter.drawText(band, Qt::AlignRight | Qt::AlignTop,
                     QStringLiteral("Pagina %1 di %2").arg(number).arg(total));
    painter.restore();
}

// The seven lamps of the main window, as a small emblem of the program on the title page.
void drawLamps(QPainter& painter, qreal top, qreal pageWidth)
{
    struct Lamp
    {
        const char16_t* caption;
        QColor background;
        QColor text;
    };
    const Lamp lamps[] = {
        {u"RX EchoLink", QColor(0, 128, 0), Qt::white}, {u"TX Locale", QColor(255, 255, 0), Qt::black},
        {u"RX Locale", QColor(255, 0, 255), Qt::white}, {u"TX EchoLink", QColor(255, 0, 0), Qt::white},
        {u"Listen-Only", Qt::black, Qt::white},         {u"Disconnesso", QColor(0, 0, 255), Qt::white},
        {u"Busy", QColor(0, 255, 255), Qt::black},
    };
    const qreal width = mmToDots(21);
    const qreal height = mmToDots(6.5);
    const qreal gap = mmToDots(2.5);
    const int count = int(std::size(lamps));
    qreal x = (pageWidth - (count * width + (count - 1) * gap)) / 2;
    painter.save();
    painter.setFont(textFont(7.5, true));
    for (const Lamp& lamp : lamps) {
        const QRectF box(x, top, width, height);
        painter.setPen(QPen(QColor(60, 60, 60), mmToDots(0.2)));
        painter.setBrush(lamp.background);
        painter.drawRect(box);
        painter.setPen(lamp.text);
        painter.drawText(box, Qt::AlignCenter, QString::fromUtf16(lamp.caption));
        x += width + gap;
    }
    painter.restore();
}

QString plainHeading(const QTextDocument& document, int level)
{
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        if (block.blockFormat().headingLevel() == level) {
            return block.text().trimmed();
        }
    }
    return QString();
}

// Qt's notice about a missing XDG_RUNTIME_DIR says nothing about the guide; keep the build log clean.
void quietMessages(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    if (type == QtWarningMsg && message.startsWith(QStringLiteral("QStandardPaths:"))) {
        return;
    }
    std::fprintf(stderr, "%s\n", qPrintable(message));
}

} // namespace

int main(int argc, char* argv[])
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    qInstallMessageHandler(quietMessages);
    QGuiApplication application(argc, argv);
    const QStringList arguments = QGuiApplication::arguments();
    if (arguments.size() != 3) {
        fail(QStringLiteral("usage: make_guide GUIDE.md OUTPUT.pdf"));
        return 2;
    }
    const QString sourcePath = arguments[1];
    const QString outputPath = arguments[2];

    QFile source(sourcePath);
    if (!source.open(QIODevice::ReadOnly)) {
        fail(QStringLiteral("cannot read %1: %2").arg(sourcePath, source.errorString()));
        return 1;
    }
    const QString markdown = QString::fromUtf8(source.readAll());
    source.close();
    const GuideParts parts = splitGuide(markdown);

    // Written beside the target and renamed at the end, so a failed run never leaves a PDF that
    // looks up to date.
    const QString partialPath = outputPath + QStringLiteral(".part");
    QDir().mkpath(QFileInfo(outputPath).absolutePath());
    QPdfWriter writer(partialPath);
    writer.setResolution(dotsPerInch);
    writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0),
                                     QPageLayout::Millimeter));
    writer.setCreator(QStringLiteral("Ponteguard make_guide"));

    const QRectF page(0, 0, writer.width(), writer.height());
    const QSizeF content(page.width() - mmToDots(marginLeftMm) - mmToDots(marginRightMm),
                         page.height() - mmToDots(marginTopMm) - mmToDots(marginBottomMm));
    const QPointF origin(mmToDots(marginLeftMm), mmToDots(marginTopMm));

    // Title page.
    QTextDocument cover;
    cover.setDefaultFont(textFont(13));
    cover.setMarkdown(parts.titlePage, QTextDocument::MarkdownDialectGitHub);
    for (QTextBlock block = cover.begin(); block.isValid(); block = block.next()) {
        QTextBlockFormat format = block.blockFormat();
        format.setAlignment(Qt::AlignHCenter);
        const int level = format.headingLevel();
        if (level > 0) {
            setHeadingChars(block, level == 1 ? 40 : 20);
            format.setBottomMargin(level == 1 ? 10 : 30);
        } else {
            format.setLineHeight(125, QTextBlockFormat::ProportionalHeight);
        }
        QTextCursor(block).setBlockFormat(format);
    }
    cover.documentLayout()->setPaintDevice(&writer);
    cover.setDocumentMargin(0);
    cover.setTextWidth(content.width());

    QString title = plainHeading(cover, 1);
    const QString subtitle = plainHeading(cover, 2);
    if (title.isEmpty()) {
        title = QFileInfo(sourcePath).completeBaseName();
    }
    const QString footerTitle = subtitle.isEmpty() ? title : title + QStringLiteral(" \u2013 ") + subtitle;
    writer.setTitle(footerTitle);

    // Body.
    QTextDocument body;
    body.setDefaultFont(textFont(bodyPointSize));
    body.setMarkdown(parts.body, QTextDocument::MarkdownDialectGitHub);
    body.documentLayout()->setPaintDevice(&writer);
    body.setDocumentMargin(0);
    body.setPageSize(content);
    styleBody(body, &writer);
    body.markContentsDirty(0, body.characterCount());
    keepInlineCodeWhole(body);
    keepHeadingsWithText(body, QFontMetricsF(textFont(bodyPointSize), &writer).lineSpacing() * 1.18);
    const QString lost = firstUnplacedText(body);
    if (!lost.isEmpty()) {
        fail(QStringLiteral("text left out of the page layout: %1").arg(lost));
        return 1;
    }
    const std::vector<Heading> headings = collectHeadings(body);
    const int bodyPages = body.pageCount();

    // Contents: laid out once to learn its length, then again with the final page numbers.
    QTextDocument contents;
    contents.setDefaultFont(textFont(bodyPointSize));
    contents.documentLayout()->setPaintDevice(&writer);
    contents.setDocumentMargin(0);
    contents.setPageSize(content);
    buildContents(contents, headings, 2);
    const int contentsPages = contents.pageCount();
    const int firstBodyPage = 2 + contentsPages;
    buildContents(contents, headings, firstBodyPage);
    const int totalPages = 1 + contentsPages + bodyPages;

    QPainter painter;
    if (!painter.begin(&writer)) {
        fail(QStringLiteral("cannot write %1").arg(partialPath));
        return 1;
    }
    // Page 1: the title page.
    const qreal coverTop = mmToDots(55);
    painter.save();
    painter.translate(origin.x(), coverTop);
    QAbstractTextDocumentLayout::PaintContext coverContext;
    coverContext.palette.setColor(QPalette::Text, Qt::black);
    cover.documentLayout()->draw(&painter, coverContext);
    painter.restore();
    drawLamps(painter, coverTop + cover.size().height() + mmToDots(18), page.width());

    int number = 1;
    for (int i = 0; i < contentsPages; ++i) {
        writer.newPage();
        drawPage(painter, contents, i, origin);
        drawFooter(painter, page, footerTitle, ++number, totalPages);
    }
    for (int i = 0; i < bodyPages; ++i) {
        writer.newPage();
        drawPage(painter, body, i, origin);
        drawFooter(painter, page, footerTitle, ++number, totalPages);
    }
    if (!painter.end()) {
        fail(QStringLiteral("cannot finish %1").arg(partialPath));
        return 1;
    }

    QFile::remove(outputPath);
    if (!QFile::rename(partialPath, outputPath)) {
        fail(QStringLiteral("cannot rename %1 to %2").arg(partialPath, outputPath));
        return 1;
    }
    std::printf("%s: %d pages\n", qPrintable(QDir::toNativeSeparators(outputPath)), totalPages);
    return 0;
}
