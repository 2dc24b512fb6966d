/*
 * Turns a list of glyphs into export files held in memory, then hands them all to
 * SaveFilesTogether in one call. Both exports refuse unusable lists first, cut each glyph to its
 * first image and tell transparent pixels by that glyph's own key. The strip export also needs one
 * height and one key for all glyphs, and moves every glyph to that common key; the export per
 * glyph leaves keys and sizes as they are. File names come from the glyph texts through SafeName
 * and ExportNames, and the functions that foretell paths use the same steps, so that a question
 * about replacing files names those that will be written.
 */
#include "collections/ImageListExport.h"

#include "collections/GlyphName.h"
#include "collections/GlyphSetCheck.h"
#include "platform/files/Bitmap.h"
#include "platform/files/SafeFileGroup.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QImageWriter>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>
#include <QXmlStreamWriter>
#include <QtEndian>

#include <algorithm>
#include <vector>

namespace pl {

namespace {

// Colours are compared without their top byte: a pixel read from an image may carry any alpha
// there, while a key is kept with that byte zero.
constexpr QRgb kRgbMask = 0x00ffffff;
constexpr QRgb kMagenta = 0xff00ff;
constexpr int kMaxNameLength = 100;
constexpr int kMaxNamedInMessage = 10;
constexpr qint64 kMaxImageListPixels = qint64(1) << 26;  // 256 MB in each of the two images

// How many files the question before replacing them names one by one.
constexpr int kMaxNamedFiles = 20;

// A glyph's first image: the left square of its strip (narrower strips
// whole), as 32-bit pixels, and the key colour of it.
struct TFirstImage {
  QImage pixels;  // Format_RGB32 or Format_ARGB32; alpha is not looked at
  QRgb key = 0;   // without alpha

  bool Transparent(int x, int y) const {
    // Reads the scan line as QRgb, which holds only for the 32-bit formats that FirstImage makes
    // sure of.
    return (reinterpret_cast<const QRgb*>(pixels.constScanLine(y))[x] & kRgbMask) == key;
  }
};

// The bitmap must not be empty, since the key is read from row h - 1. The callers see to that with
// RequireGlyphs or by passing over empty glyphs.
TFirstImage FirstImage(const TBitmap& bitmap) {
  const int h = bitmap.Height();
  // A 32 x 16 strip gives its left 16 x 16; a 10 x 16 one is taken whole and stays 10 wide, so
  // users of the result must go by its width and not by its height.
  QImage first = bitmap.Image().copy(0, 0, std::min(bitmap.Width(), h), h);
  if (first.format() != QImage::Format_RGB32 && first.format() != QImage::Format_ARGB32)
    first = first.convertToFormat(QImage::Format_RGB32);
  TFirstImage out;
  out.pixels = std::move(first);
  // The key is taken after the cut and the conversion, from the same pixels it will be compared
  // with, so the bottom-left pixel itself is always transparent.
  out.key = out.pixels.pixel(0, h - 1) & kRgbMask;
  return out;
}

// A glyph's own picture's first image, as FirstImage takes it, in ARGB32
// with its alpha; null for a glyph without one.
QImage OwnFirstImage(const TPackItem& glyph) {
  if (glyph.Picture.isNull()) return {};
  const int h = glyph.Picture.height();
  // The result is not premultiplied, so its pixels can be copied as they are into the ARGB32 strip
  // of MakeImageList.
  return glyph.Picture.copy(0, 0, std::min(glyph.Picture.width(), h), h)
      .convertToFormat(QImage::Format_ARGB32);
}

QString Quote(const QString& text) { return QLatin1Char('"') + text + QLatin1Char('"'); }

void RequireGlyphs(std::span<const TPackItem> glyphs) {
  if (glyphs.empty()) throw EExportError(QStringLiteral("There are no glyphs to export."));
  for (const TPackItem& g : glyphs) {
    if (g.Bitmap.Empty()) throw EExportError(Quote(g.Name) + QStringLiteral(" has no picture."));
  }
}

// Takes the height CommonHeight gives as the right one and names the others: with heights 16, 16
// and 24 the message lists the glyph of 24.
void RequireOneHeight(std::span<const TPackItem> glyphs) {
  std::vector<int> heights;
  for (const TPackItem& g : glyphs) heights.push_back(g.Bitmap.Height());
  const int common = CommonHeight(heights);
  QStringList odd;
  int more = 0;
  for (const TPackItem& g : glyphs) {
    if (g.Bitmap.Height() == common) continue;
    if (odd.size() < kMaxNamedInMessage) {
      odd << QStringLiteral("%1 (%2)").arg(Quote(g.Name)).arg(g.Bitmap.Height());
    } else {
      // Past the limit glyphs are only counted, so the message stays short: of 13 odd ones, 10 are
      // named and "and 3 more" follows.
      ++more;
    }
  }
  if (odd.isEmpty()) return;
  QString message =
      QStringLiteral("The glyphs of an image list must have one height. Not %1 pixels high: %2")
          .arg(common)
          .arg(odd.join(QStringLiteral(", ")));
  if (more > 0) message += QStringLiteral(" and %1 more").arg(more);
  throw EExportError(message + QLatin1Char('.'));
}

QString KeyText(QRgb key) {
  // Six digits with leading zeros, without the alpha: 0xff000080 becomes "#000080".
  return QStringLiteral("#%1").arg(key & kRgbMask, 6, 16, QLatin1Char('0'));
}

QByteArray EncodePng(const QImage& image) {
  QByteArray out;
  QBuffer buffer(&out);
  buffer.open(QIODevice::WriteOnly);
  QImageWriter writer(&buffer, "png");
  if (!writer.write(image)) throw EWriteError();
  return out;
}

// "toolbar.bmp" from a save dialog names the export "toolbar".
QString WithoutExportSuffix(const QString& basePath) {
  for (const char* suffix : {".bmp", ".png", ".json", ".qrc"}) {
    const QLatin1String s(suffix);
    // At most one suffix goes: "toolbar.png.bmp" gives "toolbar.png". The size check keeps a path
    // that is nothing but a suffix from becoming empty.
    if (basePath.endsWith(s, Qt::CaseInsensitive) && basePath.size() > s.size())
      return basePath.chopped(s.size());
  }
  return basePath;
}

QByteArray IndexBytes(const QJsonObject& index) {
  return QJsonDocument(index).toJson(QJsonDocument::Indented);
}

bool IsDeviceName(const QString& name) {
  // Only the part before the first dot counts, in any letter case, as Windows takes "con.txt" for
  // the device too.
  const QString stem = name.section(QLatin1Char('.'), 0, 0).toUpper();
  static const QSet<QString> devices = {
      "CON",  "PRN",  "AUX",  "NUL",  "COM1", "COM2", "COM3", "COM4", "COM5", "COM6", "COM7",
      "COM8", "COM9", "LPT1", "LPT2", "LPT3", "LPT4", "LPT5", "LPT6", "LPT7", "LPT8", "LPT9"};
  return devices.contains(stem);
}

// The steps build on each other: characters are replaced first, then the start is cleaned, the
// length cut, and the end cleaned, because the cut can leave a dot or blank last. The tests for an
// empty name and a device name come after all of these, since only then is the name settled:
// "CON." loses its dot and becomes "_CON".
QString SafeName(const QString& text) {
  QString name = StoredNameFilePart(text).trimmed();
  // The export adds its own extension later; without this a text "open.bmp" would give
  // "open.bmp.png".
  if (name.endsWith(QLatin1String(".bmp"), Qt::CaseInsensitive)) name.chop(4);
  QString out;
  out.reserve(name.size());
  for (const QChar c : name) {
    const char16_t u = c.unicode();
    const bool bad = u < 0x20 || u == 0x7f || QStringView(u"/\\<>:\"|?*").contains(c);
    if (bad) {
      out += QLatin1Char('_');
    } else if (c == QLatin1Char('.') && out.endsWith(QLatin1Char('.'))) {
      continue;  // no ".." anywhere
    } else {
      out += c;
    }
  }
  qsizetype start = 0;
  while (start < out.size() &&
         (out[start] == QLatin1Char('.') || out[start] == QLatin1Char('-') || out[start].isSpace()))
    ++start;
  out.remove(0, start);
  if (out.size() > kMaxNameLength) {
    qsizetype cut = kMaxNameLength;
    // A surrogate pair across the limit is dropped whole; half of it would be no valid character.
    if (out[cut - 1].isHighSurrogate()) --cut;
    out.truncate(cut);
  }
  // Windows drops dots and blanks at the end of a file name.
  while (!out.isEmpty() && (out.back() == QLatin1Char('.') || out.back().isSpace())) out.chop(1);
  if (out.isEmpty()) return QStringLiteral("glyph");
  if (IsDeviceName(out)) out.prepend(QLatin1Char('_'));
  return out;
}

}  // namespace

// Gathers each visible pixel's colour from all first images, then looks for a key among the
// colours not gathered. If the first glyph is keyed white and the second, keyed green, shows
// white, white is refused and magenta is tried next.
QRgb CommonKeyColour(std::span<const TPackItem> glyphs) {
  std::vector<QRgb> shown;  // the colours of pixels that stay visible
  QRgb firstKey = kMagenta;
  bool first = true;
  for (const TPackItem& g : glyphs) {
    if (g.Bitmap.Empty()) continue;
    const TFirstImage image = FirstImage(g.Bitmap);
    // The first key comes from the first glyph that has a picture; without any, it stays magenta.
    if (first) firstKey = image.key;
    first = false;
    for (int y = 0; y < image.pixels.height(); ++y) {
      const auto* line = reinterpret_cast<const QRgb*>(image.pixels.constScanLine(y));
      for (int x = 0; x < image.pixels.width(); ++x) {
        const QRgb rgb = line[x] & kRgbMask;
        if (rgb != image.key) shown.push_back(rgb);
      }
    }
  }
  // The binary search below needs the colours sorted; duplicates do no harm.
  std::sort(shown.begin(), shown.end());
  const auto unused = [&](QRgb c) { return !std::binary_search(shown.begin(), shown.end(), c); };
  if (unused(firstKey)) return firstKey | 0xff000000;
  for (QRgb k = 0; k <= kRgbMask; ++k) {
    // The mask makes the count wrap from black to white, so the loop tries each of the 2^24
    // colours once, magenta itself at k = 0.
    const QRgb c = (kMagenta - k) & kRgbMask;
    if (unused(c)) return c | 0xff000000;
  }
  return kMagenta | 0xff000000;  // every colour is shown: no key can be clean
}

QStringList ExportNames(std::span<const TPackItem> glyphs) {
  QStringList names;
  QSet<QString> taken;
  for (const TPackItem& g : glyphs) {
    const QString base = SafeName(g.Name);
    QString name = base;
    // Tries numbers until one is free, as a text may already look numbered: "a", "a", "a_2" become
    // "a", "a_2", "a_2_2". Case is folded because "Open" and "open" would be one file where the
    // file system ignores case.
    for (int n = 2; taken.contains(name.toCaseFolded()); ++n)
      name = base + QStringLiteral("_%1").arg(n);
    taken.insert(name.toCaseFolded());
    names << name;
  }
  return names;
}

void CheckImageList(std::span<const TPackItem> glyphs) {
  // Must come first: the steps after it take the front glyph and rely on every glyph having a
  // picture.
  RequireGlyphs(glyphs);
  RequireOneHeight(glyphs);
  const int size = glyphs.front().Bitmap.Height();
  // A glyph's picture is small for its file, but a narrow one would make a
  // square cell of its height: a few tall glyphs could ask for gigabytes.
  if (qint64(size) * size * qint64(glyphs.size()) > kMaxImageListPixels) {
    throw EExportError(QStringLiteral("An image list of %1 glyphs of %2 x %2 pixels is too large.")
                           .arg(glyphs.size())
                           .arg(size));
  }
}

void CheckGlyphFiles(std::span<const TPackItem> glyphs) { RequireGlyphs(glyphs); }

TImageList MakeImageList(std::span<const TPackItem> glyphs) {
  CheckImageList(glyphs);
  TImageList list;
  list.Size = glyphs.front().Bitmap.Height();
  list.Key = CommonKeyColour(glyphs);
  list.Names = ExportNames(glyphs);
  const int size = list.Size;
  // Cannot overflow, because CheckImageList has bounded size * size * count to 2^26.
  const int width = size * int(glyphs.size());
  list.Keyed = QImage(width, size, QImage::Format_RGB32);
  list.Alpha = QImage(width, size, QImage::Format_ARGB32);
  if (list.Keyed.isNull() || list.Alpha.isNull()) throw EOutOfMemory();
  // A new QImage holds undefined pixels. The fill gives every transparent pixel its final value,
  // as well as the space to the right of a narrow glyph; the loops then write visible pixels only.
  list.Keyed.fill(list.Key);
  list.Alpha.fill(Qt::transparent);
  for (size_t i = 0; i < glyphs.size(); ++i) {
    const TFirstImage image = FirstImage(glyphs[i].Bitmap);
    const QImage own = OwnFirstImage(glyphs[i]);
    const int x0 = int(i) * size;
    for (int y = 0; y < size; ++y) {
      const auto* from = reinterpret_cast<const QRgb*>(image.pixels.constScanLine(y));
      auto* keyed = reinterpret_cast<QRgb*>(list.Keyed.scanLine(y)) + x0;
      auto* alpha = reinterpret_cast<QRgb*>(list.Alpha.scanLine(y)) + x0;
      for (int x = 0; x < image.pixels.width(); ++x) {
        // Skipping the glyph's own key is what changes it to the common one: white pixels of a
        // glyph keyed white stay magenta in a strip keyed magenta.
        if (!image.Transparent(x, y)) {
          keyed[x] = from[x] | 0xff000000;
          alpha[x] = from[x] | 0xff000000;
        }
      }
      // The own picture's pixels as they are, alpha and all.
      if (!own.isNull()) {
        // Replaces what the keyed pixels put in this row of the alpha strip; the keyed strip keeps
        // them. The picture has to be as high as the glyph's bitmap, as both are read by the same
        // y.
        const auto* ownLine = reinterpret_cast<const QRgb*>(own.constScanLine(y));
        std::copy_n(ownLine, own.width(), alpha);
      }
    }
  }
  return list;
}

// Writes the 14-byte file header and the 40-byte info header, then the pixels from byte 54 on.
// Header fields not set here, and the padding of the rows, stay zero from the array's initial
// fill.
QByteArray EncodeBmp24(const QImage& image) {
  const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
  const int w = rgb.width();
  const int h = rgb.height();
  // Rows are padded to a multiple of four bytes: 5 pixels take 15 bytes and a stride of 16.
  const quint32 stride = (quint32(w) * 3 + 3) & ~3u;
  const quint32 pixelBytes = stride * quint32(h);
  QByteArray out(54 + qsizetype(pixelBytes), '\0');
  auto* p = reinterpret_cast<uchar*>(out.data());
  p[0] = 'B';
  p[1] = 'M';
  qToLittleEndian<quint32>(54 + pixelBytes, p + 2);
  qToLittleEndian<quint32>(54, p + 10);
  qToLittleEndian<quint32>(40, p + 14);
  qToLittleEndian<qint32>(w, p + 18);
  qToLittleEndian<qint32>(h, p + 22);  // positive: the bottom row first
  qToLittleEndian<quint16>(1, p + 26);
  qToLittleEndian<quint16>(24, p + 28);
  qToLittleEndian<quint32>(pixelBytes, p + 34);
  for (int y = 0; y < h; ++y) {
    const auto* line = reinterpret_cast<const QRgb*>(rgb.constScanLine(h - 1 - y));
    uchar* row = p + 54 + qsizetype(y) * stride;
    for (int x = 0; x < w; ++x) {
      uchar* pixel = row + qsizetype(3) * x;
      pixel[0] = uchar(qBlue(line[x]));
      pixel[1] = uchar(qGreen(line[x]));
      pixel[2] = uchar(qRed(line[x]));
    }
  }
  return out;
}

QStringList ImageListFiles(const QString& basePath) {
  const QString base = WithoutExportSuffix(basePath);
  return {base + QStringLiteral(".bmp"), base + QStringLiteral(".png"),
          base + QStringLiteral(".json")};
}

QStringList ExportImageList(const QString& basePath, std::span<const TPackItem> glyphs) {
  // Made before anything else, so that a refused list throws with no file touched.
  const TImageList list = MakeImageList(glyphs);
  const QString base = WithoutExportSuffix(basePath);
  const QString baseName = QFileInfo(base).fileName();

  QJsonArray entries;
  for (qsizetype i = 0; i < list.Names.size(); ++i) {
    entries.append(QJsonObject{{"index", int(i)},
                               {"x", int(i) * list.Size},
                               {"name", list.Names[i]},
                               {"text", glyphs[size_t(i)].Name}});
  }
  const QJsonObject index{{"bmp", baseName + QStringLiteral(".bmp")},
                          {"png", baseName + QStringLiteral(".png")},
                          {"size", list.Size},
                          {"key", KeyText(list.Key)},
                          {"glyphs", entries}};

  // Takes basePath and not base, because ImageListFiles removes a suffix itself: for "a.png.bmp" a
  // second removal would turn "a.png" into "a". The order of its paths is the one the contents
  // below are paired with.
  QStringList paths = ImageListFiles(basePath);
  SaveFilesTogether({{paths[0], EncodeBmp24(list.Keyed)},
                     {paths[1], EncodePng(list.Alpha)},
                     {paths[2], IndexBytes(index)}});
  return paths;
}

// Has to build its paths exactly as ExportGlyphFiles does, in the same order; a change to names,
// folder or suffix belongs in both. The glyphs are not checked here, so an empty list gives just
// the two BASE files.
QStringList GlyphFiles(const QString& basePath, std::span<const TPackItem> glyphs,
                       TGlyphFileFormat format) {
  const QString base = WithoutExportSuffix(basePath);
  const QString folder = QFileInfo(base).path() + QLatin1Char('/');
  const QString suffix =
      format == TGlyphFileFormat::Png ? QStringLiteral(".png") : QStringLiteral(".bmp");
  QStringList paths;
  for (const QString& name : ExportNames(glyphs)) paths << folder + name + suffix;
  paths << base + QStringLiteral(".qrc") << base + QStringLiteral(".json");
  return paths;
}

QString ReplaceQuestion(const QStringList& existing) {
  // An empty list means nothing to ask, and front() below needs an element.
  if (existing.isEmpty()) return {};
  // An export's files share a folder: named once.
  const QString folder = QFileInfo(existing.front()).path();
  const bool oneFolder = std::all_of(existing.begin(), existing.end(), [&](const QString& path) {
    return QFileInfo(path).path() == folder;
  });
  QStringList named;
  for (const QString& path : existing.mid(0, kMaxNamedFiles))
    named << (oneFolder ? QFileInfo(path).fileName() : path);
  if (existing.size() > kMaxNamedFiles)
    named << QStringLiteral("and %1 more").arg(existing.size() - kMaxNamedFiles);
  const bool one = existing.size() == 1;
  QString where =
      oneFolder ? QStringLiteral(" in %1").arg(QDir::toNativeSeparators(folder)) : QString();
  // The folder is put in before the names are joined on, so a "%1" in a file name is left as it
  // is.
  return (one ? QStringLiteral("This file exists already%1:")
              : QStringLiteral("These files exist already%1:"))
             .arg(where) +
         QLatin1Char('\n') + named.join(QLatin1Char('\n')) + QLatin1Char('\n') +
         (one ? QStringLiteral("Replace it?") : QStringLiteral("Replace them?"));
}

QStringList ExportGlyphFiles(const QString& basePath, std::span<const TPackItem> glyphs,
                             TGlyphFileFormat format) {
  RequireGlyphs(glyphs);
  const QString base = WithoutExportSuffix(basePath);
  const QFileInfo baseInfo(base);
  const QString baseName = baseInfo.fileName();
  const QString folder = baseInfo.path() + QLatin1Char('/');
  const QStringList names = ExportNames(glyphs);
  const QString suffix =
      format == TGlyphFileFormat::Png ? QStringLiteral(".png") : QStringLiteral(".bmp");

  // Paths and contents grow in step, one of each per glyph, and are paired by position at the end.
  QStringList paths;
  std::vector<QByteArray> contents;
  QJsonArray entries;
  QByteArray qrc;
  QXmlStreamWriter xml(&qrc);
  xml.setAutoFormatting(true);
  xml.writeDTD(QStringLiteral("<!DOCTYPE RCC>"));
  xml.writeStartElement(QStringLiteral("RCC"));
  xml.writeAttribute(QStringLiteral("version"), QStringLiteral("1.0"));
  xml.writeStartElement(QStringLiteral("qresource"));
  xml.writeAttribute(QStringLiteral("prefix"), QLatin1Char('/') + baseName);
  for (size_t i = 0; i < glyphs.size(); ++i) {
    const TFirstImage image = FirstImage(glyphs[i].Bitmap);
    const QImage own = OwnFirstImage(glyphs[i]);
    QByteArray bytes;
    // The BMP keeps the keyed pixels, key colour included, even for a glyph with its own picture,
    // since 24 bits hold no alpha.
    if (format == TGlyphFileFormat::Bmp) {
      bytes = EncodeBmp24(image.pixels);
    } else if (!own.isNull()) {
      bytes = EncodePng(own);
    } else {
      QImage alpha = image.pixels.convertToFormat(QImage::Format_ARGB32);
      for (int y = 0; y < alpha.height(); ++y) {
        // The non-const scanLine detaches the copy, so clearing pixels here leaves image.pixels,
        // which Transparent still reads, unchanged.
        auto* line = reinterpret_cast<QRgb*>(alpha.scanLine(y));
        for (int x = 0; x < alpha.width(); ++x)
          line[x] = image.Transparent(x, y) ? 0 : line[x] | 0xff000000;
      }
      bytes = EncodePng(alpha);
    }
    const QString file = names[qsizetype(i)] + suffix;
    paths << folder + file;
    contents.push_back(std::move(bytes));
    xml.writeTextElement(QStringLiteral("file"), file);
    entries.append(QJsonObject{{"index", int(i)},
                               {"file", file},
                               {"name", names[qsizetype(i)]},
                               {"text", glyphs[i].Name},
                               {"width", image.pixels.width()},
                               {"height", image.pixels.height()}});
  }
  // Closes the open elements, and must run before qrc is copied into the contents, or the file
  // would lack its end tags.
  xml.writeEndDocument();

  // Same order as the two contents added next: the .qrc, then the index. Their extensions keep
  // them apart from a glyph file that has the same name as BASE.
  paths << base + QStringLiteral(".qrc") << base + QStringLiteral(".json");
  contents.push_back(qrc);
  contents.push_back(
      IndexBytes(QJsonObject{{"qrc", baseName + QStringLiteral(".qrc")}, {"glyphs", entries}}));
  TFileContents files;
  files.reserve(contents.size());
  for (qsizetype i = 0; i < paths.size(); ++i) files.emplace_back(paths[i], contents[size_t(i)]);
  // The only step that writes to disk; whatever throws before it leaves the folder as it was.
  SaveFilesTogether(files);
  return paths;
}

}  // namespace pl
