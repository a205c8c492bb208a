#pragma once

#include <QObject>

class QLineEdit;

namespace pg::rejoin {

// Puts every character typed into a text input in upper case before it is inserted.
class UpperCaseTyping : public QObject
{
    Q_OBJECT
public:
    explicit UpperCaseTyping(QObject* parent = nullptr) : QObject(parent) {}
    void watch(QLineEdit* input);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool m_forwarding = false;
};

} // namespace pg::rejoin
