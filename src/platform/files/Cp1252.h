#pragma once

#include <QByteArray>
#include <QString>

namespace pl {

// Windows-1252 at 0x80..0x9F; the five unassigned bytes map to the C1
// controls of the same value, as Windows does. The rest is Latin-1.
inline constexpr char16_t kCp1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// The character of one Windows-1252 byte.
constexpr char16_t Cp1252(unsigned char b) {
  return b >= 0x80 && b < 0xA0 ? kCp1252High[b - 0x80] : char16_t(b);
}

// Text stored as bytes: valid UTF-8 (overlong forms, surrogates and values
// past Unicode are not) as such, anything else byte by byte as Windows-1252,
// so that what was written on Windows reads right.
QString DecodeUtf8OrCp1252(const QByteArray& bytes);

}  // namespace pl
