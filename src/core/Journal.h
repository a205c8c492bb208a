#pragma once

#include <QString>
#include <QStringList>
#include <deque>
#include <functional>

namespace pg::host {
class Clock;
}

namespace pg::core {

// What happened, for the operator who comes back later: every decision and every error, one dated
// line each, appended to Diario_Ponteguard.txt in the data folder (UTF-8, CR LF). The file is
// rotated at about a megabyte and a few older files are kept. A journal that cannot be written
// never stops the program: the first failure goes to standard error and the lines stay in memory.
class Journal
{
public:
    static constexpr const char* fileName = "Diario_Ponteguard.txt";
    static constexpr qint64 defaultRotateAt = 1024 * 1024;
    static constexpr int defaultKeep = 3;
    static constexpr int memoryLines = 500;

    // An empty folder keeps the journal in memory only (tests that look only at the lines).
    explicit Journal(const host::Clock& clock, const QString& folder = {},
                     qint64 rotateAt = defaultRotateAt, int keep = defaultKeep);

    // Appends one dated line.
    void record(const QString& text);
    // Appends one dated line and prints the text on standard error: for an exit that shows no message.
    void recordAndPrint(const QString& text);

    // The latest lines, oldest first, dated as in the file.
    QStringList lines() const;
    // True when some line holds text (tests and the exit check).
    bool contains(const QString& text) const;
    QString path() const { return m_path; }
    // Why the file could not be written last time; empty while it writes fine.
    QString lastError() const { return m_lastError; }

    // Called with every dated line as it is recorded (the rehearsal's summary reads them all).
    void setObserver(std::function<void(const QString& line)> observer) { m_observer = std::move(observer); }

    // Older files: Diario_Ponteguard.1.txt is the newest of them.
    static QString rotatedName(int index);

private:
    void append(const QString& line);
    // Rotates when the line would take the file past its size; returns the note for the journal
    // when an older journal's name is found taken by something that is not a regular file.
    QString rotateIfNeeded(qint64 adding);

    const host::Clock& m_clock;
    QString m_folder;
    QString m_path;
    qint64 m_rotateAt;
    int m_keep;
    std::deque<QString> m_lines;
    QString m_lastError;
    QStringList m_skipped; // names the rotation last found taken, said once in the journal
    std::function<void(const QString& line)> m_observer;
};

} // namespace pg::core
