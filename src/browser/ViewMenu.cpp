/*
 * Builds the popup menu of view choices and keeps one set of options that the menu shows and the
 * glyph source reads by. A menu choice copies the current options, changes one field and hands the
 * copy to SetOptions, which stores it and runs Apply. Apply sets the check marks again, announces
 * the face, gives the source its read options and last lets the source react to the change.
 * Loading from the settings store takes the same path without that last step, and saving writes
 * only after a real change.
 */
#include "browser/ViewMenu.h"

#include "glyphwidgets/GlyphSpeedButton.h"
#include "platform/widgets/Dialogs.h"
#include "platform/widgets/ErrorReport.h"
#include "platform/widgets/StatusBar.h"
#include "sources/GlyphSourceController.h"

#include <QAction>
#include <QActionGroup>
#include <QColorDialog>
#include <QEvent>
#include <QMenu>
#include <QWidget>

namespace pl {

namespace {

// An extension "svg" gives "SVG (*.svg)".
QString FormatCaption(TGlyphFormat format) {
  const QString extension = FormatExtension(format);
  return QStringLiteral("%1 (*.%2)").arg(extension.toUpper(), extension);
}

// Makes the action's object name: "svg" gives "FormatSvg". The extension must not be empty, since
// its first character is replaced in place.
QString FormatItemName(TGlyphFormat format) {
  QString extension = FormatExtension(format);
  extension[0] = extension[0].toUpper();
  return QStringLiteral("Format") + extension;
}

}  // namespace

TViewMenu::TViewMenu(QWidget* window, TStatusBar* bar, TGlyphSourceController& sources,
                     TFormStorage* store)
    : QObject(window),
      window_(window),
      bar_(bar),
      sources_(sources),
      store_(store),
      menu_(new QMenu(window)) {
  setObjectName(QStringLiteral("ViewOptions"));
  // Build must come before ShowChecks, which uses the item pointers that Build fills in; two of
  // them are null until then.
  Build();
  ShowChecks();
  // The store is optional. It is held in a QPointer, so the destructor finds null and skips
  // RemoveLink when the store has gone first.
  if (store_) store_->AddLink(this);

  // Without this policy the bar does not emit customContextMenuRequested. The signal's point is in
  // the bar's own coordinates, hence the mapping to the screen.
  bar_->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(bar_, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& at) { menu_->popup(bar_->mapToGlobal(at)); });
  // This action stands in no menu; adding it to the window is what makes F10 work there.
  auto* key = new QAction(window_);
  key->setObjectName(QStringLiteral("ViewMenuKey"));
  key->setShortcut(Qt::Key_F10);
  key->setShortcutContext(Qt::WindowShortcut);
  window_->addAction(key);
  connect(key, &QAction::triggered, this, &TViewMenu::PopupAtBar);
}

TViewMenu::~TViewMenu() {
  if (store_) store_->RemoveLink(this);
}

QAction* TViewMenu::Item(QMenu* menu, const QString& name, const QString& caption, bool checkable) {
  QAction* a = menu->addAction(caption);
  a->setObjectName(name);
  a->setCheckable(checkable);
  return a;
}

void TViewMenu::Build() {
  menu_->setObjectName(QStringLiteral("ViewMenu"));

  QMenu* formats = menu_->addMenu(QStringLiteral("&Formats"));
  formats->setObjectName(QStringLiteral("FormatsMenu"));
  for (TGlyphFormat format : kGlyphFormats) {
    QAction* a = Item(formats, FormatItemName(format), FormatCaption(format), true);
    // Listed before the BMP item is skipped below, so that ShowChecks reaches that item too and
    // keeps it checked.
    formatItems_.emplace_back(format, a);
    // Glyph strips are BMP files first of all; the other formats come on top.
    if (format == TGlyphFormat::Bmp) {
      a->setEnabled(false);
      continue;
    }
    // Connected to triggered, not toggled: setChecked in ShowChecks does not emit triggered, so
    // refreshing the marks cannot lead back into SetOptions.
    ConnectGuarded(a, &QAction::triggered, this, [this, format](bool on) {
      TViewOptions o = options_;
      o.Read.Formats.setFlag(format, on);
      SetOptions(o);
    });
  }

  QMenu* sizes = menu_->addMenu(QStringLiteral("Glyph &Size (SVG, ICO)"));
  sizes->setObjectName(QStringLiteral("GlyphSizeMenu"));
  // An action group is exclusive by default, so checking one size unchecks the one before.
  auto* sizeGroup = new QActionGroup(sizes);
  for (int size : kGlyphSizes) {
    QAction* a = Item(sizes, QStringLiteral("GlyphSize%1").arg(size),
                      QStringLiteral("%1 x %1").arg(size), true);
    sizeGroup->addAction(a);
    sizeItems_.emplace_back(size, a);
    ConnectGuarded(a, &QAction::triggered, this, [this, size] {
      TViewOptions o = options_;
      o.Read.GlyphSize = size;
      SetOptions(o);
    });
  }

  QMenu* faces = menu_->addMenu(QStringLiteral("&Background"));
  faces->setObjectName(QStringLiteral("BackgroundMenu"));
  auto* faceGroup = new QActionGroup(faces);
  const std::pair<TFace, const char*> faceNames[] = {
      {TFace::System, "System"}, {TFace::Light, "Light"}, {TFace::Dark, "Dark"}};
  for (const auto& [face, name] : faceNames) {
    const QString caption = QLatin1Char('&') + QLatin1String(name);
    QAction* a = Item(faces, QStringLiteral("Background") + QLatin1String(name), caption, true);
    faceGroup->addAction(a);
    faceItems_.emplace_back(face, a);
    // The init-capture copies the value, as C++17 does not let a lambda capture a structured
    // binding by its plain name.
    ConnectGuarded(a, &QAction::triggered, this, [this, face = face] {
      TViewOptions o = options_;
      o.Face = face;
      SetOptions(o);
    });
  }
  QAction* colour =
      Item(faces, QStringLiteral("BackgroundColour"), QStringLiteral("&Colour..."), true);
  // In the same group as the fixed faces. A checked item of an exclusive group still emits
  // triggered when clicked, so another colour can be picked while this one is in use.
  faceGroup->addAction(colour);
  faceItems_.emplace_back(TFace::Colour, colour);
  ConnectGuarded(colour, &QAction::triggered, this, [this] { ChooseColour(); });

  menu_->addSeparator();
  colourKeyItem_ =
      Item(menu_, QStringLiteral("ShowColourKey"), QStringLiteral("Show Colour &Key"), true);
  ConnectGuarded(colourKeyItem_, &QAction::triggered, this, [this](bool on) {
    TViewOptions o = options_;
    o.ShowColourKey = on;
    SetOptions(o);
  });

  likeItem_ = Item(menu_, QStringLiteral("LikeInFavourites"),
                   QStringLiteral("More Like This in All &Favourites"), true);
  ConnectGuarded(likeItem_, &QAction::triggered, this, [this](bool on) {
    TViewOptions o = options_;
    o.LikeInFavourites = on;
    SetOptions(o);
  });

  menu_->addSeparator();
  magnifierItem_ = Item(menu_, QStringLiteral("Magnifier"), QStringLiteral("&Magnifier"), false);
  // Its key works in the window as well as in the open menu.
  magnifierItem_->setShortcut(Qt::Key_F9);
  magnifierItem_->setShortcutContext(Qt::WindowShortcut);
  window_->addAction(magnifierItem_);
  connect(magnifierItem_, &QAction::triggered, this, &TViewMenu::MagnifierRequested);
}

void TViewMenu::ShowChecks() {
  for (const auto& [format, a] : formatItems_) {
    a->setChecked(format == TGlyphFormat::Bmp || options_.Read.Formats.testFlag(format));
  }
  for (const auto& [size, a] : sizeItems_) a->setChecked(size == options_.Read.GlyphSize);
  for (const auto& [face, a] : faceItems_) a->setChecked(face == options_.Face);
  colourKeyItem_->setChecked(options_.ShowColourKey);
  likeItem_->setChecked(options_.LikeInFavourites);
}

void TViewMenu::PopupAtBar() { menu_->popup(bar_->mapToGlobal(QPoint(0, 0))); }

void TViewMenu::ChooseColour() {
  QColorDialog dialog(FaceColour(), window_);
  dialog.setObjectName(QStringLiteral("FaceColourDialog"));
  dialog.setWindowTitle(QStringLiteral("Background Colour"));
  dialog.setOption(QColorDialog::DontUseNativeDialog);
  // The click has already moved the group's mark to the colour item, so a cancelled dialog has to
  // set the marks again from options_.
  if (ShowModal(&dialog) != QDialog::Accepted || !dialog.selectedColor().isValid()) {
    ShowChecks();  // the choice stays as it was
    return;
  }
  TViewOptions o = options_;
  o.Face = TFace::Colour;
  o.FaceColour = dialog.selectedColor();
  o.FaceColour.setAlpha(255);
  SetOptions(o);
}

// An invalid colour from FaceColourOf stands for the system face, shown here as the window
// palette's button colour.
QColor TViewMenu::FaceColour() const {
  const QColor face = FaceColourOf(options_);
  if (face.isValid()) return face;
  return window_->palette().color(QPalette::Button);
}

void TViewMenu::SetOptions(const TViewOptions& options) {
  const TViewOptions before = options_;
  options_ = options;
  // BMP is put back before the comparison, so options that differ from the old ones only by
  // lacking it do not count as a change.
  options_.Read.Formats |= TGlyphFormat::Bmp;
  // Stays set for the rest of the run, even if a later choice restores the first options.
  if (!(options_ == before)) changed_ = true;
  Apply(before, true);
}

void TViewMenu::Apply(const TViewOptions& before, bool reopen) {
  ShowChecks();
  const QColor face = FaceColourOf(options_);
  emit FaceChosen(face);
  // An SVG's currentColor is the text colour of the face its button has.
  TGlyphReadOptions read = options_.Read;
  // Set on a copy, so that the colour derived from the face and palette does not get into the
  // stored options_.
  read.CurrentColour = FaceTextColour(face, window_->palette());
  sources_.SetReadOptions(read);
  emit Applied();

  // Comes after SetReadOptions, so that a source opened again is read with the new options.
  if (reopen) sources_.ReadOptionsChanged(before.Read);
}

void TViewMenu::LoadFromStorage(TFormStorage& storage) {
  const TViewOptions before = options_;
  // Leaves changed_ alone, so loading by itself does not cause a write in SaveToStorage.
  options_ = TViewOptions::ReadFrom(storage.IniFile());
  // Loaded before the stored source opens: nothing to open again.
  Apply(before, false);
}

void TViewMenu::SaveToStorage(TFormStorage& storage) {
  if (changed_) options_.WriteTo(storage.IniFile());
}

QString TViewMenu::ColourKeyFor(const TGlyphSpeedButton* button) const {
  if (!options_.ShowColourKey || !button) return {};
  return ColourKeyText(TGlyph{button->Glyph(), !button->ColourKeyed()});
}

}  // namespace pl
