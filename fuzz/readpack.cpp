// ReadPack over arbitrary bytes, read both as a file (size known) and as a
// pipe (size unknown): the two must deliver the same glyphs and fail alike.
#include "collections/PackFile.h"
#include "common/SequentialDevice.h"
#include "platform/files/Exception.h"

#include <QBuffer>

#include <cstdint>
#include <cstdlib>

namespace {

struct TOutcome {
  int glyphs = 0;
  qint64 pixels = 0;
  QString error;
};

TOutcome Read(QIODevice& in) {
  TOutcome out;
  in.open(QIODevice::ReadOnly | QIODevice::Unbuffered);
  try {
    pl::ReadPack(in, [&](const QString& name, const pl::TBitmap& bitmap) {
      ++out.glyphs;
      out.pixels += qint64(bitmap.Width()) * bitmap.Height() + name.size();
    });
  } catch (const pl::Exception& e) {
    out.error = e.Message();
  }
  return out;
}

}  // namespace

// Qt's image reader warns about every short file; that is noise here.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
  QBuffer file;
  file.setData(bytes);
  const TOutcome a = Read(file);
  pl::TSequentialDevice pipe(bytes);
  const TOutcome b = Read(pipe);
  if (a.glyphs != b.glyphs || a.pixels != b.pixels || a.error != b.error) std::abort();
  return 0;
}
