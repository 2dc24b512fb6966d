#pragma once

// Bytes of a font file read as its tables hold them: big-endian, every read
// checked against what is there.

#include "fonts/FontTables.h"

#include <QByteArray>
#include <QString>

namespace pl {

// A table's bytes, read big-endian byte by byte (the endian helpers of Qt
// trip GCC's array bounds warning at -O2), each read checked against the
// table: a read past its end is the font's fault, not a crash.
class TFontData {
 public:
  TFontData(QByteArray bytes, const QString& path, const char* name)
      : bytes_(std::move(bytes)), path_(path), name_(name) {}

  qint64 Size() const { return bytes_.size(); }
  bool Holds(qint64 offset, qint64 length) const {
    return offset >= 0 && length >= 0 && offset <= Size() && length <= Size() - offset;
  }
  void Need(qint64 offset, qint64 length) const {
    if (!Holds(offset, length))
      Fail(QStringLiteral("%1 table cut short").arg(QLatin1String(name_)));
  }
  [[noreturn]] void Fail(const QString& what) const { throw EInvalidFont(path_, what); }

  quint8 U8(qint64 at) const {
    Need(at, 1);
    return quint8(bytes_[qsizetype(at)]);
  }
  quint16 U16(qint64 at) const {
    Need(at, 2);
    return quint16(Byte(at) << 8 | Byte(at + 1));
  }
  qint16 S16(qint64 at) const { return qint16(U16(at)); }
  quint32 U32(qint64 at) const {
    Need(at, 4);
    return quint32(Byte(at)) << 24 | quint32(Byte(at + 1)) << 16 | quint32(Byte(at + 2)) << 8 |
           quint32(Byte(at + 3));
  }
  QByteArray Mid(qint64 at, qint64 length) const {
    Need(at, length);
    return bytes_.mid(qsizetype(at), qsizetype(length));
  }

 private:
  quint32 Byte(qint64 at) const { return quint8(bytes_[qsizetype(at)]); }

  QByteArray bytes_;
  const QString& path_;
  const char* name_;
};

}  // namespace pl
