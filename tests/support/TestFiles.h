#pragma once

#include <QByteArray>
#include <QString>

namespace pg::test {

// The bytes of a file, or "<missing>" when it cannot be read, so a comparison shows why.
QByteArray fileBytes(const QString& path);
// Writes the bytes as the whole file, making its folder (a failure fails the test).
void putFile(const QString& path, const QByteArray& bytes);

} // namespace pg::test
