// A glyph file of any format over any bytes: the first byte chooses the
// format, the glyph size and whether currentColor is drawn in white (an SVG
// on a dark face), the rest is the file. What decodes is also turned into
// the BMP strip a pack would hold, which must read back.
#include "glyphview/BmpStrip.h"
#include "glyphview/GlyphReader.h"
#include "platform/files/Exception.h"

#include <QGuiApplication>

#include <cstdint>
#include <cstdlib>
#include <iterator>

// An SVG may hold text, which needs the fonts of a GUI application; Qt's
// readers warn about every broken file, which is noise here.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  static QGuiApplication app(*argc, *argv);
  qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const pl::TGlyphFormat format = pl::kGlyphFormats[data[0] % std::size(pl::kGlyphFormats)];
  const int glyphSize = pl::kGlyphSizes[(data[0] / 8) % std::size(pl::kGlyphSizes)];
  const QColor current = (data[0] & 0x80) != 0 ? QColor(Qt::white) : QColor();
  const QByteArray bytes(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
  pl::TGlyph glyph;
  try {
    glyph = pl::DecodeGlyph(bytes, format, glyphSize, current);
  } catch (const pl::Exception&) {
    return 0;
  }
  if (glyph.Bitmap.Height() <= 0) std::abort();
  // Its own picture is the picture shown, in its own colours.
  if (glyph.Alpha && glyph.Own.Image.size() != glyph.Bitmap.Image().size()) std::abort();
  const pl::TBitmap bmp = pl::BmpGlyph(glyph);
  pl::TBitmap back;
  back.LoadFromBytes(bmp.SaveToBytes());
  if (back.Image().size() != glyph.Bitmap.Image().size()) std::abort();
  return 0;
}
