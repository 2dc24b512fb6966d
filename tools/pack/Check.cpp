#include "Check.h"

#include "Report.h"
#include "Similar.h"

#include "collections/GlyphSetCheck.h"
#include "collections/PackFile.h"
#include "platform/files/Exception.h"

#include <QFileInfo>
#include <QStringList>

#include <cstdio>
#include <optional>
#include <vector>

namespace pl::pack {

std::optional<TGlyphFormats> ParseFormatList(const QString& list) {
  TGlyphFormats formats = TGlyphFormat::Bmp;
  if (list.compare(QLatin1String("all"), Qt::CaseInsensitive) == 0) {
    for (const TGlyphFormat f : kGlyphFormats) formats |= f;
    return formats;
  }
  for (const QString& name : list.split(QLatin1Char(','))) {
    bool known = false;
    for (const TGlyphFormat f : kGlyphFormats) {
      if (name.compare(FormatExtension(f), Qt::CaseInsensitive) == 0) {
        formats |= f;
        known = true;
      }
    }
    if (!known) return std::nullopt;
  }
  return formats;
}

int Check(const QString& target, const TGlyphReadOptions& options, int near) {
  TGlyphSetCheck check;
  const bool folder = QFileInfo(target).isDir();
  // The glyphs go to their likeness as they are read: each is read once, and
  // the signatures are taken on the other cores meanwhile.
  std::optional<TLikenessCollector> likeness;
  if (near > 0) likeness.emplace();
  try {
    if (folder) {
      TGlyphSetCheck::TReadGlyph collect;
      if (likeness) {
        collect = [&](const QString& name, const TGlyph* glyph) {
          if (glyph) {
            likeness->Add(name, *glyph);
          } else {
            likeness->AddUnreadable(name);
          }
        };
      }
      check.AddFolder(target, options, collect);
    } else {
      ReadPack(target, [&](const QString& name, const TBitmap& bitmap) {
        check.Add(name, bitmap);
        if (likeness) likeness->Add(name, bitmap);
      });
    }
  } catch (const EFOpenError& e) {
    // The tool's report: standard error and the exit status.
    Err(e.Message());  // names the file already
    return 1;
  } catch (const Exception& e) {
    // Half a pack would give half a report: none is given.
    Err(QStringLiteral("%1: %2 (after %3 glyphs)").arg(target, e.Message()).arg(check.Count()));
    return 1;
  }
  if (folder && check.Count() == 0) {
    // Nothing checked is no finding: the folder is likely not the one meant,
    // or its glyphs are of a format not asked for.
    const QString mask = options.SearchMask().replace(QLatin1Char(';'), QStringLiteral(", "));
    Err(options.Formats == TGlyphFormats(TGlyphFormat::Bmp)
            ? QStringLiteral("%1: found no glyphs (%2; --formats names others)").arg(target, mask)
            : QStringLiteral("%1: found no glyphs (%2)").arg(target, mask));
    return 1;
  }
  std::vector<TGlyphFinding> findings = check.Findings();
  if (likeness && check.Count() > 1) {
    for (TGlyphFinding& f : LookAlikes(likeness->Finish(), near)) findings.push_back(std::move(f));
  }
  QByteArray out;
  for (const TGlyphFinding& f : findings) out += FindingText(f).toUtf8() + '\n';
  std::fwrite(out.constData(), 1, size_t(out.size()), stdout);
  return findings.empty() ? 0 : 1;
}

}  // namespace pl::pack
