#include "controls/SteadyTabLayout.h"

#include <QApplication>
#include <QLabel>
#include <QPaintEvent>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>
#include <QWidget>
#include <gtest/gtest.h>

using pg::controls::SteadyTabLayout;

namespace {

// Every region a widget was asked to paint.
class PaintLog : public QObject
{
public:
    explicit PaintLog(QWidget& widget) { widget.installEventFilter(this); }
    QRegion painted;
    int paints = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint) {
            painted += static_cast<QPaintEvent*>(event)->region();
            ++paints;
        }
        return false;
    }
};

// A window whose tab widget shows a page with a status line above a tall block, as the main
// window's pages have.
struct TabbedWindow
{
    TabbedWindow(bool barShown)
    {
        auto* layout = new QVBoxLayout(&window);
        tabs = new QTabWidget;
        layout->addWidget(tabs);
        page = new QWidget;
        auto* pageLayout = new QVBoxLayout(page);
        status = new QLabel(QStringLiteral("Manca 1 minuto"));
        pageLayout->addWidget(status);
        block = new QLabel(QStringLiteral("blocco"));
        block->setMinimumHeight(300);
        pageLayout->addWidget(block);
        tabs->addTab(page, QStringLiteral("Rejoin"));
        tabs->addTab(new QWidget, QStringLiteral("Sleep"));
        tabs->tabBar()->setVisible(barShown);
        new SteadyTabLayout(*tabs);
        window.resize(500, 400);
        window.show();
        settle();
    }
    static void settle()
    {
        for (int i = 0; i < 5; ++i) {
            QCoreApplication::sendPostedEvents();
            QCoreApplication::processEvents();
        }
    }

    QWidget window;
    QTabWidget* tabs;
    QWidget* page;
    QLabel* status;
    QLabel* block;
};

} // namespace

// A status line's new text repaints that line, not the whole page behind it, while the tab bar is
// hidden (as in the main window) or shown.
TEST(SteadyTabLayout, ANewStatusTextRepaintsTheLineNotThePage)
{
    for (const bool barShown : {false, true}) {
        SCOPED_TRACE(barShown ? "tab bar shown" : "tab bar hidden");
        TabbedWindow w(barShown);
        PaintLog page(*w.page);
        PaintLog status(*w.status);
        for (const char* text : {"Mancano 2 minuti al prossimo controllo Rejoin", "Manca 1 minuto", "-"}) {
            w.status->setText(QString::fromLatin1(text));
            TabbedWindow::settle();
        }
        EXPECT_GT(status.paints, 0);
        EXPECT_FALSE(page.painted.intersects(w.block->geometry())) << "the page was repainted behind its block";
        EXPECT_TRUE(QRect(QPoint(), w.page->size()).contains(page.painted.boundingRect()));
    }
}

// What does move things inside the tab widget is still laid out: a tab bar that appears or gets
// longer, and a page that needs more room makes the window grow.
TEST(SteadyTabLayout, TheTabBarAndTheWindowStillFollowTheirContents)
{
    TabbedWindow w(false);
    const int pageTopWithoutBar = w.page->mapTo(w.tabs, QPoint()).y();

    w.tabs->tabBar()->show();
    TabbedWindow::settle();
    EXPECT_GT(w.page->mapTo(w.tabs, QPoint()).y(), pageTopWithoutBar + w.tabs->tabBar()->height() / 2);

    const int barWidth = w.tabs->tabBar()->width();
    w.tabs->setTabText(1, QStringLiteral("Sleep: spegnimento e riaccensione programmati del nodo"));
    TabbedWindow::settle();
    EXPECT_GT(w.tabs->tabBar()->width(), barWidth);
    EXPECT_GE(w.tabs->tabBar()->width(), w.tabs->tabBar()->sizeHint().width());

    w.block->setMinimumHeight(900);
    TabbedWindow::settle();
    EXPECT_GE(w.block->height(), 900);
    EXPECT_GE(w.window.height(), 900);
}
