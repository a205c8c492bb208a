// A bare Qt window, the yardstick for the program's idle cost: one empty top-level window per size
// given on the command line (WIDTHxHEIGHT, or WIDTHxHEIGHT+X+Y to place it), shown and left alone.
#include <QApplication>
#include <QRegularExpression>
#include <QWidget>
#include <cstdio>
#include <memory>
#include <vector>

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    const QRegularExpression size(QStringLiteral("^(\\d+)x(\\d+)(?:\\+(\\d+)\\+(\\d+))?$"));
    std::vector<std::unique_ptr<QWidget>> windows;
    for (const QString& argument : QApplication::arguments().mid(1)) {
        const QRegularExpressionMatch match = size.match(argument);
        if (!match.hasMatch()) {
            std::fprintf(stderr, "usage: bare_window WIDTHxHEIGHT[+X+Y]...\n");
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
        std::fprintf(stderr, "usage: bare_window WIDTHxHEIGHT[+X+Y]...\n");
        return 2;
    }
    return QApplication::exec();
}
