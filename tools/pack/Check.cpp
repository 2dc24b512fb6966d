#include "Check.h"

#include "collections/GlyphSetCheck.h"
#include "collections/PackFile.h"
#include "platform/Exception.h"

#include <QFileInfo>

#include <cstdio>

namespace pl::pack {

namespace {

void Err(const QString& text) {
  std::fflush(stdout);
  const QByteArray line = "pictolumina-pack: " + text.toUtf8() + '\n';
  std::fwrite(line.constData(), 1, size_t(line.size()), stderr);
}

}  // namespace

int Check(const QString& target) {
  TGlyphSetCheck check;
  try {
    if (QFileInfo(target).isDir()) {
      check.AddFolder(target);
    } else {
      ReadPack(target,
               [&](const QString& name, const TBitmap& bitmap) { check.Add(name, bitmap); });
    }
  } catch (const EFOpenError& e) {
    Err(e.Message());  // names the file already
    return 1;
  } catch (const Exception& e) {
    // Half a pack would give half a report: none is given.
    Err(QStringLiteral("%1: %2 (after %3 glyphs)").arg(target, e.Message()).arg(check.Count()));
    return 1;
  }
  const std::vector<TGlyphFinding> findings = check.Findings();
  QByteArray out;
  for (const TGlyphFinding& f : findings) out += FindingText(f).toUtf8() + '\n';
  std::fwrite(out.constData(), 1, size_t(out.size()), stdout);
  return findings.empty() ? 0 : 1;
}

}  // namespace pl::pack
