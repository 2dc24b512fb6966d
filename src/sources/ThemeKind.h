#pragma once

#include "sources/GlyphSource.h"
#include "themes/IconTheme.h"

#include <QHash>

#include <memory>

namespace pl {

// An installed icon theme, chosen by its index.theme: one glyph per icon
// name, from the folder the desktop rules choose for the glyph size of the
// view; listed anew when that size changes.
class TThemeKind : public TGlyphSourceKind {
 public:
  bool Takes(const QString& path) const override;
  void Open(TGlyphSourceController& controller, const QString& path) const override;
  // Another glyph size chooses other folders.
  bool ListsAnew(const TGlyphReadOptions& before, const TGlyphReadOptions& now) const override {
    return now.GlyphSize != before.GlyphSize;
  }
  TListedSource ListNow(const QString& path, const TGlyphReadOptions& options) const override;
};

const std::shared_ptr<const TGlyphSourceKind>& ThemeKind();

// The icons of a theme listed for one size, as the grid reads its entries
// (the files chosen): named by icon name, described with their context and
// sizes, filtered by context, symbolic ones drawn in the text colour.
class TThemeEntries : public TGlyphSourceKind {
 public:
  explicit TThemeEntries(TIconTheme theme);

  const TIconTheme& Theme() const { return theme_; }
  // The files chosen, in the order of the icons' names.
  QStringList Entries() const;

  bool Takes(const QString&) const override { return false; }
  void Open(TGlyphSourceController&, const QString&) const override {}
  QStringView EntryName(const QString& entry) const override;
  QString Describe(const QString& entry) const override;
  bool HasContexts() const override { return true; }
  QString EntryContext(const QString& entry) const override;
  TGlyph ReadGlyph(const QString& entry, const TGlyphReadOptions& options) const override;

  // "edit-copy" LF CR "Actions, sizes 16 22 32 scalable"
  static QString IconText(const TThemeIcon& icon);

 private:
  const TThemeIcon* IconOf(const QString& entry) const;

  TIconTheme theme_;
  QHash<QString, int> byFile_;  // entry -> icon
};

}  // namespace pl
