// Any bytes as a BMP file: what BmpDecodesByHeader vouches for must decode,
// or a pack could hold a glyph that no one can show.
#include "platform/files/Bitmap.h"
#include "platform/files/Exception.h"

#include <QCoreApplication>

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // Qt's reader warns about every broken file, which is noise here.
  qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
  if (!pl::BmpDecodesByHeader(bytes)) return 0;
  try {
    pl::TBitmap().LoadFromBytes(bytes);
  } catch (const pl::Exception&) {
    std::abort();
  }
  return 0;
}
