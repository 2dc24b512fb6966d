#include "collections/GlyphSetCheck.h"

#include "platform/files/DirList.h"
#include "platform/files/Exception.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QImage>

#include <algorithm>
#include <map>
#include <tuple>

namespace pl {

namespace {

constexpr QRgb kRgbMask = 0x00ffffff;

// Two independent 64-bit hashes of the pixels stand for the pixels: two
// different pictures share both only by a chance far too small to matter.
constexpr size_t kHashStarts[2] = {0x9e3779b97f4a7c15u, 0xc2b2ae3d27d4eb4fu};

// The picture as 32-bit pixels (0xAARRGGBB) row after row, so that a
// 16-colour and a true-colour copy of the same picture compare equal. What
// Qt decodes a true-colour BMP to is such already; a colour-table picture is
// looked up into scratch, as Qt's own conversion does (indexes beyond the
// table are transparent black) but without a new image for every glyph;
// anything else is converted.
struct TPixels {
  const QRgb* bits = nullptr;
  int width = 0;
  int height = 0;
  QImage converted;  // holds the pixels when they had to be converted

  const QRgb* Line(int y) const { return bits + qsizetype(y) * width; }
};

TPixels Pixels32(const QImage& image, std::vector<QRgb>& scratch) {
  TPixels p;
  p.width = image.width();
  p.height = image.height();
  const QImage::Format format = image.format();
  if ((format == QImage::Format_RGB32 || format == QImage::Format_ARGB32) &&
      image.bytesPerLine() == qsizetype(p.width) * 4) {
    p.bits = reinterpret_cast<const QRgb*>(image.constBits());
  } else if (format == QImage::Format_Indexed8 && image.colorCount() > 0) {
    QRgb table[256] = {};
    const int colours = std::min(image.colorCount(), 256);
    for (int i = 0; i < colours; ++i) table[i] = image.color(i);
    scratch.resize(size_t(p.width) * size_t(p.height));
    QRgb* to = scratch.data();
    for (int y = 0; y < p.height; ++y) {
      const uchar* from = image.constScanLine(y);
      for (int x = 0; x < p.width; ++x) *to++ = table[from[x]];
    }
    p.bits = scratch.data();
  } else {
    p.converted = image.convertToFormat(QImage::Format_ARGB32);
    p.bits = reinterpret_cast<const QRgb*>(p.converted.constBits());
  }
  return p;
}

// Whether a file of this name is a glyph of one of the formats: its
// extension, without regard to case, is the format's. BMP is always one.
bool IsListedFormat(const QString& name, TGlyphFormats formats) {
  const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
  if (dot < 0) return false;
  const QStringView extension = QStringView(name).mid(dot + 1);
  return std::any_of(std::begin(kGlyphFormats), std::end(kGlyphFormats), [&](TGlyphFormat f) {
    return (f == TGlyphFormat::Bmp || formats.testFlag(f)) &&
           extension.compare(FormatExtension(f), Qt::CaseInsensitive) == 0;
  });
}

QString Quoted(const QString& name) {
  const bool plain = std::none_of(name.cbegin(), name.cend(), [](QChar c) {
    return c.unicode() < 0x20 || c.unicode() == 0x7f || c == QLatin1Char('"');
  });
  if (plain) return QLatin1Char('"') + name + QLatin1Char('"');
  QString out;
  out.reserve(name.size() + 2);
  out += QLatin1Char('"');
  for (const QChar c : name) {
    if (c.unicode() < 0x20 || c.unicode() == 0x7f) {
      out += QStringLiteral("\\x%1").arg(c.unicode(), 2, 16, QLatin1Char('0'));
    } else if (c == QLatin1Char('"')) {
      out += QStringLiteral("\\\"");
    } else {
      out += c;
    }
  }
  out += QLatin1Char('"');
  return out;
}

QString QuotedList(const QStringList& names) {
  QStringList quoted;
  quoted.reserve(names.size());
  for (const QString& n : names) quoted << Quoted(n);
  return quoted.join(QStringLiteral(", "));
}

}  // namespace

QString FindingText(const TGlyphFinding& f) {
  QString who = QuotedList(f.Names);
  switch (f.Kind) {
    case TGlyphFinding::fkUnreadable:
      return QStringLiteral("%1: cannot be read: %2").arg(who, f.Reason);
    case TGlyphFinding::fkNoPicture:
      return QStringLiteral("%1: holds no picture").arg(who);
    case TGlyphFinding::fkWidth:
      return QStringLiteral("%1: %2 x %3: the width is not a multiple of the height")
          .arg(who)
          .arg(f.Width)
          .arg(f.Height);
    case TGlyphFinding::fkHeight:
      return QStringLiteral("%1: %2 pixels high, where most of the set is %3")
          .arg(who)
          .arg(f.Height)
          .arg(f.SetHeight);
    case TGlyphFinding::fkKeyAlone:
      return QStringLiteral(
                 "%1: the key colour #%2 appears nowhere else in the first image, so nothing is "
                 "transparent")
          .arg(who)
          .arg(f.Key & kRgbMask, 6, 16, QLatin1Char('0'));
    case TGlyphFinding::fkSameImage:
      return QStringLiteral("%1: identical images").arg(who);
    case TGlyphFinding::fkNameCase:
      return QStringLiteral("%1: the same name without regard to case").arg(who);
    case TGlyphFinding::fkLookAlike:
      // A group of more than two is joined by pairs: the farthest of them.
      return (f.Names.size() > 2 ? QStringLiteral("%1: look alike (distance up to %2)")
                                 : QStringLiteral("%1: look alike (distance %2)"))
          .arg(who)
          .arg(f.Distance);
  }
  return who;
}

int CommonHeight(std::span<const int> heights) {
  std::map<int, int> counts;  // ordered: the first of the most common is the smallest
  for (const int h : heights) ++counts[h];
  int best = 0;
  int bestCount = 0;
  for (const auto& [height, count] : counts) {
    if (count > bestCount) {
      best = height;
      bestCount = count;
    }
  }
  return best;
}

void TGlyphSetCheck::Add(const QString& name, const TBitmap& bitmap, bool alpha) {
  TSummary g;
  g.name = name;
  g.read = true;
  g.width = bitmap.Width();
  g.height = bitmap.Height();
  if (!bitmap.Empty()) {
    const TPixels pixels = Pixels32(bitmap.Image(), scratch_);
    const int w = pixels.width;
    const int h = pixels.height;
    size_t hashes[2] = {kHashStarts[0] ^ size_t(w) << 32 ^ size_t(h),
                        kHashStarts[1] ^ size_t(h) << 32 ^ size_t(w)};
    for (size_t& hash : hashes) hash = qHashBits(pixels.bits, size_t(w) * size_t(h) * 4, hash);
    g.hash[0] = hashes[0];
    g.hash[1] = hashes[1];
    if (alpha) {
      glyphs_.push_back(std::move(g));
      return;
    }

    // The first image as a button shows it: width div image count wide.
    // The key usually sits beside itself in the bottom row, so the search
    // starts there.
    const int firstWidth = w / ImageCount(bitmap);
    g.key = pixels.Line(h - 1)[0] & kRgbMask;
    g.keyAlone = true;
    for (int y = h - 1; y >= 0 && g.keyAlone; --y) {
      const QRgb* line = pixels.Line(y);
      for (int x = y == h - 1 ? 1 : 0; x < firstWidth; ++x) {
        if ((line[x] & kRgbMask) == g.key) {
          g.keyAlone = false;
          break;
        }
      }
    }
  }
  glyphs_.push_back(std::move(g));
}

void TGlyphSetCheck::AddUnreadable(const QString& name, const QString& reason) {
  TSummary g;
  g.name = name;
  g.reason = reason;
  glyphs_.push_back(std::move(g));
}

QStringList ListedGlyphFiles(const QString& dir, const TGlyphReadOptions& options) {
  const QFileInfo info(dir);
  if (!info.isDir() || !info.isReadable()) throw EFOpenError(dir);
  // Devices, pipes and sockets are left out: reading a pipe could wait forever.
  const QList<TSearchRec> entries =
      ListDirectory(dir, QStringLiteral("*.*"), faReadOnly | faHidden | faArchive);
  QStringList names;
  names.reserve(entries.size());
  for (const TSearchRec& e : entries) {
    if (IsListedFormat(e.Name, options.Formats)) names << e.Name;
  }
  names.sort();  // by code point: the same report whatever the locale
  return names;
}

void TGlyphSetCheck::AddFolder(const QString& dir, const TGlyphReadOptions& options,
                               const TReadGlyph& read) {
  const QStringList names = ListedGlyphFiles(dir, options);
  const QString prefix = dir.endsWith(QLatin1Char('/')) ? dir : dir + QLatin1Char('/');
  for (const QString& name : names) {
    pl::TGlyph glyph;
    try {
      glyph = LoadGlyph(prefix + name, options);
    } catch (const Exception& e) {
      // A reading failure is the file's finding.
      if (QFileInfo(prefix + name).size() == 0) {
        Add(name, TBitmap());
      } else {
        AddUnreadable(name, e.Message());
      }
      if (read) read(name, nullptr);
      continue;
    }
    Add(name, glyph.Bitmap, glyph.Alpha);
    if (read) read(name, &glyph);
  }
}

std::vector<TGlyphFinding> TGlyphSetCheck::Findings() const {
  using F = TGlyphFinding;
  std::vector<F> out;
  const auto pictured = [](const TSummary& g) { return g.read && g.width > 0 && g.height > 0; };
  const auto add = [&](F::TKind kind, const TSummary& g) -> F& {
    F& f = out.emplace_back();
    f.Kind = kind;
    f.Names = QStringList{g.name};
    f.Width = g.width;
    f.Height = g.height;
    return f;
  };

  for (const TSummary& g : glyphs_) {
    if (!g.read) add(F::fkUnreadable, g).Reason = g.reason;
  }
  for (const TSummary& g : glyphs_) {
    if (g.read && !pictured(g)) add(F::fkNoPicture, g);
  }
  for (const TSummary& g : glyphs_) {
    if (pictured(g) && g.width % g.height != 0) add(F::fkWidth, g);
  }

  std::vector<int> heights;
  for (const TSummary& g : glyphs_) {
    if (pictured(g)) heights.push_back(g.height);
  }
  const int common = CommonHeight(heights);
  for (const TSummary& g : glyphs_) {
    if (pictured(g) && g.height != common) add(F::fkHeight, g).SetHeight = common;
  }

  for (const TSummary& g : glyphs_) {
    if (pictured(g) && g.keyAlone) add(F::fkKeyAlone, g).Key = g.key;
  }

  // Identical pictures: sorting by size and hash brings them together;
  // each group is then reported at the place of its first glyph.
  std::vector<int> order;
  for (int i = 0; i < int(glyphs_.size()); ++i) {
    if (pictured(glyphs_[i])) order.push_back(i);
  }
  const auto key = [&](int i) {
    const TSummary& g = glyphs_[i];
    return std::tie(g.width, g.height, g.hash[0], g.hash[1]);
  };
  std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return key(a) < key(b); });
  std::vector<std::vector<int>> groups;
  for (size_t i = 0; i < order.size();) {
    size_t j = i + 1;
    while (j < order.size() && key(order[j]) == key(order[i])) ++j;
    if (j - i > 1) groups.emplace_back(order.begin() + qsizetype(i), order.begin() + qsizetype(j));
    i = j;
  }
  std::sort(groups.begin(), groups.end());
  for (const std::vector<int>& group : groups) {
    F& f = add(F::fkSameImage, glyphs_[size_t(group.front())]);
    for (size_t k = 1; k < group.size(); ++k) f.Names << glyphs_[size_t(group[k])].name;
  }

  // Names the same but for case; exactly equal names (a pack may hold
  // them) are such names too.
  // Each glyph's group is the first glyph of its folded name; a group is
  // reported where its first glyph stands.
  QHash<QString, int> firstOf;
  firstOf.reserve(qsizetype(glyphs_.size()));
  std::vector<int> groupOf(glyphs_.size());
  std::vector<int> members(glyphs_.size(), 0);
  for (int i = 0; i < int(glyphs_.size()); ++i) {
    const QString folded = glyphs_[size_t(i)].name.toCaseFolded();
    auto it = firstOf.find(folded);
    if (it == firstOf.end()) it = firstOf.insert(folded, i);
    const int first = *it;
    groupOf[size_t(i)] = first;
    ++members[size_t(first)];
  }
  std::vector<size_t> reported(glyphs_.size(), 0);  // index into out, for a group's first
  for (size_t i = 0; i < glyphs_.size(); ++i) {
    const size_t first = size_t(groupOf[i]);
    if (members[first] < 2) continue;
    if (first == i) {
      reported[first] = out.size();
      F& f = out.emplace_back();
      f.Kind = F::fkNameCase;
    }
    out[reported[first]].Names << glyphs_[i].name;
  }
  return out;
}

QStringList CheckReport(std::span<const TPackItem> glyphs) {
  TGlyphSetCheck check;
  for (const TPackItem& glyph : glyphs) check.Add(glyph.Name, glyph.Bitmap);
  QStringList lines;
  for (const TGlyphFinding& finding : check.Findings()) lines << FindingText(finding);
  if (lines.isEmpty()) lines << QStringLiteral("No findings.");
  return lines;
}

}  // namespace pl
