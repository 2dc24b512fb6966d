#include "Similar.h"

#include "Report.h"

#include "collections/PackFile.h"
#include "fonts/IconFont.h"
#include "platform/files/Exception.h"
#include "similar/LikenessBuilder.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>

#include <memory>

namespace pl::pack {

namespace {

// A name the user gives for a glyph of a pack: its stored name, or that name
// without the blanks around it and its folder part ("  arrow.bmp" is
// "arrow.bmp"), with or without its extension.
bool NamesGlyph(const QString& stored, const QString& given) {
  if (stored == given) return true;
  QString name = stored.trimmed();
  name = name.mid(
      std::max(name.lastIndexOf(QLatin1Char('/')), name.lastIndexOf(QLatin1Char('\\'))) + 1);
  if (name == given) return true;
  const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
  return dot > 0 && name.left(dot) == given;
}

// Reads every glyph of the set's names as source reads them, on all cores:
// their signatures, and a hash of each picture.
void BuildSet(TLikenessSource source, TLikenessSet& set);

}  // namespace

bool ReadLikenessSet(const QString& target, const TGlyphReadOptions& options,
                     const TThemeInput& theme, TLikenessSet& set) {
  TLikenessSource source;
  std::vector<TBitmap> packed;
  QStringList files;
  try {
    if (!theme.Index.isEmpty()) {
      for (const TThemeIcon& icon : ThemeIcons(theme)) {
        set.Names << icon.Name;
        files << icon.File;
      }
      TGlyphReadOptions sized = options;
      sized.GlyphSize = theme.Size;
      source.Read = [&files, sized](int i) { return LoadThemeIcon(files[i], sized); };
    } else if (QFileInfo(target).isDir()) {
      const QString prefix = target.endsWith(QLatin1Char('/')) ? target : target + QLatin1Char('/');
      for (const QString& name : ListedGlyphFiles(target, options)) {
        set.Names << name;
        files << prefix + name;
      }
      source.Read = [&files, options](int i) { return LoadGlyph(files[i], options); };
    } else {
      ReadPack(target, [&](const QString& name, const TBitmap& bitmap) {
        set.Names << name;
        packed.push_back(bitmap);
      });
      source.Read = [&packed](int i) {
        TGlyph glyph;
        glyph.Bitmap = packed[size_t(i)];
        return glyph;
      };
    }
  } catch (const Exception& e) {
    // The tool's report: standard error and the exit status.
    Err(e.Message().contains(target) ? e.Message() : target + QStringLiteral(": ") + e.Message());
    return false;
  }
  if (set.Names.isEmpty()) {
    Err(QStringLiteral("%1: found no glyphs").arg(theme.Index.isEmpty() ? target : theme.Index));
    return false;
  }
  BuildSet(std::move(source), set);
  return true;
}

bool ReadFontLikenessSet(const TFontInput& input, TLikenessSet& set) {
  const std::shared_ptr<const TIconFont> font = OpenFont(input);
  if (!font) return false;
  for (const TFontGlyph& glyph : font->Glyphs()) set.Names << glyph.Name;
  TLikenessSource source;
  source.Read = [font, size = input.Size](int i) { return DrawnGlyph(*font, size_t(i), size); };
  BuildSet(std::move(source), set);
  return true;
}

namespace {

void BuildSet(TLikenessSource source, TLikenessSet& set) {
  source.Count = int(set.Names.size());
  set.Pixels.assign(size_t(source.Count), QByteArray());
  source.Read = [read = source.Read, &set](int i) {
    TGlyph glyph = read(i);
    const QImage image = glyph.Bitmap.Image().convertToFormat(QImage::Format_ARGB32);
    QCryptographicHash hash(QCryptographicHash::Sha1);
    hash.addData(QByteArray::number(image.width()) + 'x' + QByteArray::number(image.height()));
    for (int y = 0; y < image.height(); ++y) {
      hash.addData(QByteArrayView(reinterpret_cast<const char*>(image.constScanLine(y)),
                                  qsizetype(image.width()) * 4));
    }
    set.Pixels[size_t(i)] = hash.result();  // each worker its own entries
    return glyph;
  };
  source.Key = [&set](int i) { return set.Names[i]; };
  source.Stamp = [](int) { return TLikenessStamp{}; };
  // No cache: the tool leaves nothing behind in the user's folders.
  set.Store = TLikenessBuilder(QString()).Build(source).Store;
}

}  // namespace

std::vector<TGlyphFinding> LookAlikes(const TLikenessSet& set, int below) {
  std::vector<TGlyphFinding> found;
  const int n = set.Store.Count();
  for (int i = 0; i < n; ++i) {
    if (!set.Store.Readable(i)) continue;
    const TGlyphSignature a = set.Store.Signature(i);
    for (int j = i + 1; j < n; ++j) {
      if (!set.Store.Readable(j)) continue;
      const int d = SignatureDistance(a, set.Store.Signature(j));
      if (d >= below || set.Pixels[size_t(i)] == set.Pixels[size_t(j)]) continue;
      TGlyphFinding f;
      f.Kind = TGlyphFinding::fkLookAlike;
      f.Names = QStringList{set.Names[i], set.Names[j]};
      f.Distance = d;
      found.push_back(std::move(f));
    }
  }
  std::stable_sort(found.begin(), found.end(), [](const TGlyphFinding& a, const TGlyphFinding& b) {
    return a.Distance < b.Distance;
  });
  return found;
}

int Similar(const TLikenessSet& set, const QString& glyph, const TGlyphReadOptions& options,
            int n) {
  int asked = int(set.Names.indexOf(glyph));
  for (int i = 0; asked < 0 && i < int(set.Names.size()); ++i) {
    if (NamesGlyph(set.Names[i], glyph)) asked = i;
  }
  TGlyphSignature signature;
  if (asked >= 0) {
    if (!set.Store.Readable(asked)) {
      Err(QStringLiteral("%1: cannot be read").arg(glyph));
      return 1;
    }
    signature = set.Store.Signature(asked);
  } else if (QFileInfo(glyph).isFile()) {
    try {
      signature = SignatureOf(LoadGlyph(glyph, options));
    } catch (const Exception& e) {
      // The tool's report: standard error and the exit status.
      Err(e.Message().contains(glyph) ? e.Message() : glyph + QStringLiteral(": ") + e.Message());
      return 1;
    }
  } else {
    Err(QStringLiteral("%1: no such glyph in the source, nor a file").arg(glyph));
    return 1;
  }
  QByteArray out;
  for (const TLikeness& like : set.Store.Nearest(signature, n, asked))
    out += QByteArray::number(like.Distance) + '\t' + set.Names[like.Entry].toUtf8() + '\n';
  Out(out);
  return 0;
}

}  // namespace pl::pack
