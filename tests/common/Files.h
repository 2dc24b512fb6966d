#pragma once

// Whole files in and out, for fixtures.

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QtTest>

namespace pl::test {

// The file's bytes; empty when it cannot be read.
inline QByteArray ReadAll(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Creates or replaces the file with exactly these bytes; a failure fails the test.
inline void WriteAll(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  QVERIFY(f.open(QIODevice::WriteOnly));
  QCOMPARE(f.write(bytes), bytes.size());
}

}  // namespace pl::test
