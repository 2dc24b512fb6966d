#include "glyphview/GlyphReader.h"

#include "glyphview/SvgGlyph.h"
#include "platform/files/Exception.h"
#include "platform/files/FileStamp.h"

#include <QBuffer>
#include <QImageReader>
#include <QSvgRenderer>
#include <QtEndian>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace pl {

namespace {

// A glyph is small: a picture beyond these is refused before Qt allocates
// it, and a file beyond these before it is read (an SVG is text that takes
// time to parse and draw).
constexpr qint64 kMaxPixels = qint64(1) << 22;
constexpr int kMaxSide = 16384;
constexpr qint64 kMaxFileBytes = qint64(16) << 20;
constexpr qint64 kMaxSvgBytes = qint64(1) << 20;

bool TooLarge(QSize size) {
  return size.width() > kMaxSide || size.height() > kMaxSide ||
         qint64(size.width()) * size.height() > kMaxPixels;
}

// Picture number index (or the only one) of bytes in format, by Qt's reader
// of that format alone: content of another format is not guessed at.
QImage ReadWithQt(const QByteArray& bytes, const char* format, int index = -1) {
  QBuffer buffer;
  buffer.setData(bytes);
  buffer.open(QIODevice::ReadOnly);
  QImageReader reader(&buffer, format);
  reader.setAutoDetectImageFormat(false);
  if (!reader.canRead()) throw EInvalidGraphic();
  if (index >= 0 && !reader.jumpToImage(index)) throw EInvalidGraphic();
  const QSize announced = reader.size();
  if (announced.isValid() && TooLarge(announced)) throw EInvalidGraphic();
  QImage image = reader.read();
  if (image.isNull() || image.width() <= 0 || image.height() <= 0 || TooLarge(image.size())) {
    throw EInvalidGraphic();
  }
  return image;
}

// An SVG glyph: drawn in currentColour for the grid, and, when that makes a
// difference, once more in its own colours.
TGlyph ReadSvg(const QByteArray& bytes, int glyphSize, const QColor& currentColour) {
  if (bytes.size() > kMaxSvgBytes) throw EInvalidGraphic();
  const QString reference = SvgExternalReference(bytes);
  if (!reference.isEmpty()) throw EExternalReference(reference);
  QSvgRenderer renderer(bytes);
  if (!renderer.isValid()) throw EInvalidGraphic();
  QSizeF picture = renderer.viewBoxF().size();
  if (picture.isEmpty()) picture = renderer.defaultSize();
  const QSize size = SvgGlyphSize(picture, glyphSize);
  if (size.isEmpty()) throw EInvalidGraphic();
  TGlyph glyph;
  glyph.Alpha = true;
  glyph.Own.Image = DrawSvg(renderer, size);
  if (glyph.Own.Image.isNull()) throw EInvalidGraphic();
  QImage shown = glyph.Own.Image;
  if (UsesCurrentColour(bytes)) {
    glyph.Own.Svg = bytes;
    if (currentColour.isValid() && currentColour.rgb() != qRgb(0, 0, 0))
      shown = glyph.Own.On(currentColour);
    if (shown.isNull()) throw EInvalidGraphic();
  }
  glyph.Bitmap = TBitmap(shown);
  return glyph;
}

QImage ReadIco(const QByteArray& bytes, int glyphSize) {
  const int index = NearestIcoEntry(IcoDirectory(bytes), glyphSize);
  if (index < 0) throw EInvalidGraphic();
  return ReadWithQt(bytes, "ico", index);
}

}  // namespace

EExternalReference::EExternalReference(const QString& reference)
    : Exception(QStringLiteral("Refers to another file: ") + reference) {}

QImage TOwnPicture::On(const QColor& text) const {
  if (Image.isNull()) return Image;
  if (Symbolic) {
    if (!text.isValid()) return Image;
    // Every pixel in the text colour, each keeping its own alpha.
    QImage shape = Image.convertToFormat(QImage::Format_ARGB32);
    const QRgb colour = text.rgb() & RGB_MASK;
    for (int y = 0; y < shape.height(); ++y) {
      auto* line = reinterpret_cast<QRgb*>(shape.scanLine(y));
      for (int x = 0; x < shape.width(); ++x) line[x] = (line[x] & ~RGB_MASK) | colour;
    }
    return shape;
  }
  if (Svg.isEmpty()) return Image;
  return DrawSvg(Svg, Image.size(), text);
}

bool PngHasAlpha(const QByteArray& png) {
  constexpr qsizetype kSignature = 8;
  constexpr qsizetype kColourType = kSignature + 8 + 9;  // in IHDR, after size and depth
  if (png.size() <= kColourType || !png.startsWith("\x89PNG\r\n\x1a\n")) return false;
  const auto* p = reinterpret_cast<const uchar*>(png.constData());
  const uchar colourType = p[kColourType];
  if (colourType == 4 || colourType == 6) return true;  // grey or colour, each with alpha
  // tRNS comes after IHDR (and PLTE) and before the image data.
  qsizetype at = kSignature;
  while (at + 8 <= png.size()) {
    const quint32 length = qFromBigEndian<quint32>(p + at);
    const QByteArray type = png.mid(at + 4, 4);
    if (type == "tRNS") return true;
    if (type == "IDAT" || type == "IEND") return false;
    if (length > quint32(png.size())) return false;
    at += 12 + qsizetype(length);
  }
  return false;
}

bool IsGlyphSize(int size) {
  return std::find(std::begin(kGlyphSizes), std::end(kGlyphSizes), size) != std::end(kGlyphSizes);
}

QSize SvgGlyphSize(QSizeF pictureSize, int glyphSize) {
  if (glyphSize <= 0 || !(pictureSize.width() > 0) || !(pictureSize.height() > 0)) return {};
  const double width = std::round(glyphSize * pictureSize.width() / pictureSize.height());
  if (!(width <= double(kMaxSvgImages) * glyphSize)) return {};
  return {std::max(1, int(width)), glyphSize};
}

std::vector<TIcoEntry> IcoDirectory(const QByteArray& bytes) {
  constexpr qsizetype kHeader = 6;
  constexpr qsizetype kEntry = 16;
  if (bytes.size() < kHeader) return {};
  const auto* p = reinterpret_cast<const uchar*>(bytes.constData());
  if (qFromLittleEndian<quint16>(p) != 0 || qFromLittleEndian<quint16>(p + 2) != 1) return {};
  const qsizetype count = qFromLittleEndian<quint16>(p + 4);
  if (count == 0 || kHeader + count * kEntry > bytes.size()) return {};
  std::vector<TIcoEntry> entries;
  entries.reserve(size_t(count));
  for (qsizetype i = 0; i < count; ++i) {
    const uchar* e = p + kHeader + i * kEntry;
    const quint32 length = qFromLittleEndian<quint32>(e + 8);
    const quint32 offset = qFromLittleEndian<quint32>(e + 12);
    if (length == 0 || offset > quint64(bytes.size()) || length > quint64(bytes.size()) - offset) {
      return {};
    }
    // A size byte of 0 stands for 256; a PNG picture says its own size.
    TIcoEntry entry{e[0] ? e[0] : 256, e[1] ? e[1] : 256, qFromLittleEndian<quint16>(e + 6)};
    const QByteArray picture = bytes.mid(offset, qMin<qsizetype>(length, 24));
    if (picture.size() == 24 && picture.startsWith("\x89PNG\r\n\x1a\n") &&
        picture.mid(12, 4) == "IHDR") {
      const auto* ihdr = reinterpret_cast<const uchar*>(picture.constData()) + 16;
      const quint32 w = qFromBigEndian<quint32>(ihdr);
      const quint32 h = qFromBigEndian<quint32>(ihdr + 4);
      if (w == 0 || h == 0 ||
          TooLarge(
              QSize(int(qMin<quint32>(w, kMaxSide + 1)), int(qMin<quint32>(h, kMaxSide + 1))))) {
        return {};
      }
      entry.Width = int(w);
      entry.Height = int(h);
    }
    entries.push_back(entry);
  }
  return entries;
}

int NearestIcoEntry(const std::vector<TIcoEntry>& entries, int glyphSize) {
  int best = -1;
  auto better = [glyphSize](const TIcoEntry& a, const TIcoEntry& b) {
    const int sideA = std::max(a.Width, a.Height);
    const int sideB = std::max(b.Width, b.Height);
    const int offA = std::abs(sideA - glyphSize);
    const int offB = std::abs(sideB - glyphSize);
    if (offA != offB) return offA < offB;
    if (sideA != sideB) return sideA > sideB;
    return a.BitCount > b.BitCount;
  };
  for (int i = 0; i < int(entries.size()); ++i) {
    if (best < 0 || better(entries[size_t(i)], entries[size_t(best)])) best = i;
  }
  return best;
}

TGlyph DecodeGlyph(const QByteArray& bytes, TGlyphFormat format, int glyphSize,
                   const QColor& currentColour) {
  TGlyph glyph;
  if (format == TGlyphFormat::Bmp) {
    glyph.Bitmap.LoadFromBytes(bytes);
    if (glyph.Bitmap.Height() <= 0) throw EInvalidGraphic();
    return glyph;
  }
  if (!IsGlyphSize(glyphSize)) glyphSize = kDefaultGlyphSize;
  if (format == TGlyphFormat::Svg) return ReadSvg(bytes, glyphSize, currentColour);
  QImage image;
  switch (format) {
    case TGlyphFormat::Svg:
      break;
    case TGlyphFormat::Ico:
      image = ReadIco(bytes, glyphSize);
      break;
    case TGlyphFormat::Png:
      image = ReadWithQt(bytes, "png");
      break;
    case TGlyphFormat::Xpm:
      image = ReadWithQt(bytes, "xpm");
      break;
    case TGlyphFormat::Gif:
      image = ReadWithQt(bytes, "gif");
      break;
    case TGlyphFormat::Bmp:
      break;
  }
  // A PNG without alpha is keyed as a BMP strip is; every other picture is
  // drawn by its own alpha, opaque where it has none.
  glyph.Alpha = format != TGlyphFormat::Png || PngHasAlpha(bytes);
  if (glyph.Alpha) {
    image = image.convertToFormat(QImage::Format_ARGB32);
    glyph.Own.Image = image;
  }
  glyph.Bitmap = TBitmap(image);
  return glyph;
}

TGlyph LoadThemeIcon(const QString& fileName, const TGlyphReadOptions& options) {
  TGlyph glyph = LoadGlyph(fileName, options);
  const qsizetype dot = fileName.lastIndexOf(QLatin1Char('.'));
  const QStringView base = QStringView(fileName).left(dot < 0 ? fileName.size() : dot);
  // "-symbolic", its right-to-left and left-to-right forms, and the
  // pre-drawn "name.symbolic.png" of older themes.
  const bool symbolic =
      base.endsWith(QLatin1String("-symbolic")) || base.endsWith(QLatin1String("-symbolic-rtl")) ||
      base.endsWith(QLatin1String("-symbolic-ltr")) || base.endsWith(QLatin1String(".symbolic"));
  if (symbolic && !glyph.Own.IsNull()) {
    glyph.Own.Symbolic = true;
    if (options.CurrentColour.isValid())
      glyph.Bitmap = TBitmap(glyph.Own.On(options.CurrentColour));
  }
  return glyph;
}

TGlyph SymbolicGlyph(const QImage& shape, const QColor& currentColour) {
  TGlyph glyph;
  glyph.Alpha = true;
  glyph.Own.Image = shape.convertToFormat(QImage::Format_ARGB32);
  glyph.Own.Symbolic = true;
  glyph.Bitmap = TBitmap(currentColour.isValid() ? glyph.Own.On(currentColour) : glyph.Own.Image);
  return glyph;
}

TGlyph LoadGlyph(const QString& fileName, const TGlyphReadOptions& options) {
  const TGlyphFormat format = FormatOfFile(fileName);
  if (format == TGlyphFormat::Bmp) {
    // Exactly as a glyph file has always been read.
    TGlyph glyph;
    glyph.Bitmap.LoadFromFile(fileName);
    if (glyph.Bitmap.Height() <= 0) throw EInvalidGraphic();
    return glyph;
  }
  // Asked through the file layer: Qt's files cannot take every name.
  if (FileStampOf(fileName).Size > kMaxFileBytes) throw EInvalidGraphic();
  return DecodeGlyph(ReadFileBytes(fileName), format, options.GlyphSize, options.CurrentColour);
}

}  // namespace pl
