#include "platform/files/FileName.h"

#include "platform/files/Wildcard.h"

#include <algorithm>

namespace pl {

namespace {

// An escaped byte: a low surrogate U+DC80..U+DCFF that no high one comes
// before (after one, it is half of a character beyond U+FFFF).
bool IsEscape(const QString& name, qsizetype i) {
  const char16_t c = name.at(i).unicode();
  return c >= 0xDC80 && c <= 0xDCFF && (i == 0 || !name.at(i - 1).isHighSurrogate());
}

}  // namespace

QByteArray EncodeFileName(const QString& name) {
  if (!HasEscapedBytes(name)) return name.toUtf8();
  QByteArray out;
  out.reserve(name.size() * 3);
  qsizetype run = 0;  // the start of the text not yet encoded
  for (qsizetype i = 0; i < name.size(); ++i) {
    if (!IsEscape(name, i)) continue;
    out += QStringView(name).mid(run, i - run).toUtf8();
    out += char(name.at(i).unicode() - 0xDC00);
    run = i + 1;
  }
  out += QStringView(name).mid(run).toUtf8();
  return out;
}

QString DecodeFileName(std::string_view bytes) {
  const QByteArrayView view(bytes.data(), qsizetype(bytes.size()));
  // Most names: as Qt reads UTF-8, which only drops a leading byte order mark.
  if (view.isValidUtf8() && !view.startsWith("\xEF\xBB\xBF")) return QString::fromUtf8(view);
  QString out;
  out.reserve(view.size());
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
  std::size_t left = bytes.size();
  while (left > 0) {
    char32_t c = 0;
    const int n = DecodeChar(p, left, c);
    if (n == 1 && *p >= 0x80) {
      out += QChar(char16_t(0xDC00 + *p));  // not part of valid UTF-8
    } else {
      out += QStringView(QChar::fromUcs4(c));
    }
    p += n;
    left -= std::size_t(n);
  }
  return out;
}

bool HasEscapedBytes(const QString& name) {
  for (qsizetype i = 0; i < name.size(); ++i) {
    if (IsEscape(name, i)) return true;
  }
  return false;
}

QString DisplayFileName(const QString& name) {
  if (!HasEscapedBytes(name)) return name;
  QString out = name;
  for (qsizetype i = 0; i < out.size(); ++i) {
    if (IsEscape(name, i)) out[i] = QChar::ReplacementCharacter;
  }
  return out;
}

qsizetype LastSeparator(QStringView path) {
  qsizetype cut = path.lastIndexOf(QLatin1Char('/'));
#ifdef Q_OS_WIN
  cut = std::max(cut, path.lastIndexOf(QLatin1Char('\\')));
#endif
  return cut;
}

QStringView FileNamePart(QStringView path) { return path.mid(LastSeparator(path) + 1); }

}  // namespace pl
