#include "core/MessageService.h"

namespace pg::core {

MessageCall MessageCall::notice(const QString& body, const QString& title)
{
    return MessageCall{body, title, kindNotice, buttonsOk};
}

MessageCall MessageCall::question(const QString& body, const QString& title)
{
    return MessageCall{body, title, kindQuestion, buttonsYesNo};
}

QStringList buttonCaptions(qint16 buttonSet)
{
    switch (buttonSet) {
    case MessageCall::buttonsOk:
        return {QStringLiteral("OK")};
    case MessageCall::buttonsYesNo:
        return {QStringLiteral("Si"), QStringLiteral("No")};
    case MessageCall::buttonsOkCancel:
        return {QStringLiteral("OK"), QStringLiteral("Annulla")};
    case MessageCall::buttonsOkNoPrint:
        return {QStringLiteral("OK"), QStringLiteral("No stampa")};
    default:
        return {};
    }
}

} // namespace pg::core
