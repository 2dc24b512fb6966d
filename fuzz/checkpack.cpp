// Checks the glyphs that a pack made of arbitrary bytes holds, and makes an
// image list of them: every finding is one line that names glyphs of the
// set, and an image list is as wide as its glyphs with its key in the corner.
#include "collections/GlyphSetCheck.h"
#include "collections/ImageListExport.h"
#include "collections/PackFile.h"
#include "platform/files/Exception.h"

#include <QBuffer>

#include <cstdint>
#include <cstdlib>
#include <utility>
#include <vector>

namespace {

void Require(bool condition) {
  if (!condition) std::abort();
}

}  // namespace

// Qt's image reader warns about every short file; that is noise here.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  QBuffer in;
  in.setData(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
  in.open(QIODevice::ReadOnly);
  pl::TGlyphSetCheck check;
  std::vector<pl::TPackItem> items;
  try {
    pl::ReadPack(in, [&](const QString& name, pl::TBitmap bitmap) {
      check.Add(name, bitmap);
      items.push_back({name, std::move(bitmap)});
    });
  } catch (const pl::Exception&) {
  }
  QStringList names;
  for (const pl::TPackItem& item : items) names << item.Name;
  for (const pl::TGlyphFinding& f : check.Findings()) {
    Require(!f.Names.isEmpty() && !pl::FindingText(f).contains(QLatin1Char('\n')));
    for (const QString& n : f.Names) Require(names.contains(n));
  }
  try {
    const pl::TImageList list = pl::MakeImageList(items);
    Require(list.Keyed.width() == list.Size * int(items.size()) &&
            list.Keyed.height() == list.Size);
    Require(list.Alpha.size() == list.Keyed.size() && list.Names.size() == qsizetype(items.size()));
    Require(list.Keyed.pixel(0, list.Size - 1) == list.Key);
    Require(!pl::EncodeBmp24(list.Keyed).isEmpty());
  } catch (const pl::EExportError&) {
  }
  return 0;
}
