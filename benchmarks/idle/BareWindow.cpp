// A bare Qt window, the yardstick for the program's idle cost: one empty top-level window per size
// given on the command line (WIDTHxHEIGHT, or WIDTHxHEIGHT+X+Y to place it), shown and left alone.
// With --tick MS an empty timer also wakes it every MS milliseconds: the least that a program
// woken once a second costs.
#include <QApplication>
#include <QRegularExpression>
#include <QTimer>
#include <QWidget>
#include <cstdio>
#include <memory>
#include <vector>

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    const QRegularExpression size(QStringLiteral("^(\\d+)x(\\d+)(?:\\+(\\d+)\\+(\\d+))?$"));
    std::vector<std::unique_ptr<QWidget>> windows;
    QStringList arguments = QApplication::arguments().mid(1);
    QTimer tick;
    tick.setTimerType(Qt::PreciseTimer);
    QObject::connect(&tick, &QTimer::timeout, [] {});
    if (arguments.size() >= 2 && arguments[0] == QStringLiteral("--tick")) {
        tick.start(arguments[1].toInt());
        arguments = arguments.mid(2);
    }
    for (const QString& argument : std::as_const(arguments)) {
        const QRegularExpressionMatch match = size.match(argument);
        if (!match.hasMatch()) {
            std::fprintf(stderr, "usage: bare_window [--tick MS] WIDTHxHEIGHT[+X+Y]...\n");
            return 2;
        }
        auto window = std::make_unique<QWidget>();
        window->setWindowTitle(QStringLiteral("Finestra vuota %1").arg(windows.size() + 1));
        window->resize(match.captured(1).toInt(), match.captured(2).toInt());
        if (match.hasCaptured(3)) {
            window->move(match.captured(3).toInt(), match.captured(4).toInt());
        }
        window->show();
        windows.push_back(std::move(window));
    }
    if (windows.empty()) {
        std::fprintf(stderr, "usage: bare_window [--tick MS] WIDTHxHEIGHT[+X+Y]...\n");
        return 2;
    }
    return QApplication::exec();
}
