#include "platform/store/FormStorage.h"

#include "platform/widgets/ErrorReport.h"

#include "platform/files/AppPaths.h"
#include "platform/files/Exception.h"
#include "platform/store/IniFile.h"
#include "platform/widgets/Dialogs.h"
#include "platform/widgets/Placement.h"
#include "platform/widgets/ScreenFit.h"

#include <QDialog>
#include <QEvent>
#include <QGuiApplication>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <array>
#include <exception>

namespace pl {

namespace {

// How long after its frame comes a window is watched for a late move. Long:
// on a busy machine the move and the end of the watch can reach the event
// loop together, in either order, and only a client area standing exactly
// where the frame belongs is put back, which no move by the user leaves.
constexpr int kLateMovesMs = 10000;

const QString kFormVersion = QStringLiteral("FormVersion");
const QString kFlags = QStringLiteral("Flags");
const QString kShowCmd = QStringLiteral("ShowCmd");
const QString kPixelsPerInch = QStringLiteral("PixelsPerInch");
const QString kMinMaxPos = QStringLiteral("MinMaxPos");
const QString kNormPos = QStringLiteral("NormPos");
const QString kActiveControl = QStringLiteral("ActiveControl");
const QString kVisible = QStringLiteral("Visible");

// The show states of the placement record.
constexpr int kShowNormal = 1;
constexpr int kShowMinimized = 2;
constexpr int kShowMaximized = 3;
constexpr int kRestoreToMaximized = 2;  // flag

int PixelsPerInch(const QWidget* w) {
  const QScreen* s = w->screen() ? w->screen() : QGuiApplication::primaryScreen();
  return s ? qRound(s->logicalDotsPerInch()) : 96;
}

// "(1024x768)": the screen a file was written with, so that a file taken to
// another screen size falls back on the plain keys.
QString ScreenSuffix() {
  const QScreen* s = QGuiApplication::primaryScreen();
  const QSize size = s ? s->size() : QSize();
  return QStringLiteral("(%1x%2)").arg(size.width()).arg(size.height());
}

// Four numbers separated by commas or blanks; each missing or unreadable one
// takes its default.
std::array<int, 4> ParsePos(const QString& text, const std::array<int, 4>& defaults) {
  static const QRegularExpression separators(QStringLiteral("[, ]+"));
  const QStringList words = text.split(separators, Qt::SkipEmptyParts);
  std::array<int, 4> out = defaults;
  for (int i = 0; i < 4 && i < words.size(); ++i) out[i] = StrToIntDef(words[i], defaults[i]);
  return out;
}

// "pl::TFavorites" -> "TFavorites": the section names the class as the
// window knows it.
QString ShortClassName(const QObject* obj) {
  if (!obj) return QString();
  const QString name = QString::fromLatin1(obj->metaObject()->className());
  const qsizetype ns = name.lastIndexOf(QLatin1String("::"));
  return ns >= 0 ? name.mid(ns + 2) : name;
}

bool FixedSize(const QWidget* w) { return w->minimumSize() == w->maximumSize(); }

bool OnSomeScreen(const QRect& rect) {
  const auto screens = QGuiApplication::screens();
  if (screens.isEmpty()) return true;
  for (const QScreen* s : screens) {
    if (s->geometry().intersects(rect)) return true;
  }
  return false;
}

QList<QRect> AvailableAreas() {
  QList<QRect> areas;
  for (const QScreen* s : QGuiApplication::screens()) areas << s->availableGeometry();
  return areas;
}

bool IsIntegerType(int typeId) {
  switch (typeId) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
      return true;
    default:
      return false;
  }
}

}  // namespace

TFormStorage::TFormStorage(QWidget* form) : QObject(form), form_(form) {
  if (!form) return;
  form->installEventFilter(this);
  // A dialog that ends by accept() or reject() hides without a close event;
  // its end is its close.
  if (auto* dialog = qobject_cast<QDialog*>(form)) {
    connect(dialog, &QDialog::finished, this, [this] {
      if (!saved_ && !destroyed_) SaveReported(false);
    });
  }
}

TFormStorage::~TFormStorage() = default;

QString TFormStorage::FormSection() const {
  if (!iniSection_.isEmpty()) return iniSection_;
  return formClass_.isEmpty() ? ShortClassName(form_) : formClass_;
}

QString TFormStorage::LinkSection(const QString& componentName) const {
  const QString prefix = iniSection_.isEmpty() ? QString() : iniSection_ + QLatin1Char('\\');
  const QString cls = formClass_.isEmpty() ? ShortClassName(form_) : formClass_;
  return prefix + cls + QLatin1Char('.') + componentName;
}

TIniFile& TFormStorage::IniFile() {
  if (!open_) throw Exception(QStringLiteral("%1: keine geöffnete Datei").arg(objectName()));
  return *open_;
}

QString TFormStorage::ReadString(const QString& section, const QString& key, const QString& def) {
  return TrimBlanks(IniFile().ReadString(section, key, def));
}

void TFormStorage::WriteString(const QString& section, const QString& key, const QString& value) {
  QString text = TrimBlanks(value);
  // A value enclosed in quotes would lose them on reading; one more pair
  // keeps them.
  if (!text.isEmpty() && text.front() == text.back() &&
      (text.front() == QLatin1Char('"') || text.front() == QLatin1Char('\''))) {
    text = QLatin1Char('"') + text + QLatin1Char('"');
  }
  IniFile().WriteString(section, key, text);
}

void TFormStorage::AddLink(TStorageLink* link) {
  if (link && !links_.contains(link)) links_ << link;
}

void TFormStorage::RemoveLink(TStorageLink* link) { links_.removeAll(link); }

bool TFormStorage::eventFilter(QObject* watched, QEvent* event) {
  if (watched != form_ || destroyed_) return false;
  switch (event->type()) {
    case QEvent::Show:
      // A window coming back from minimized is not a new showing.
      if (!event->spontaneous()) Guard([this] { RestoreFormPlacement(); });
      return false;
    case QEvent::Close: {
      // The window's own close check runs first; only a close it accepts is
      // saved.
      QPointer<TFormStorage> self(this);
      try {
        static_cast<QObject*>(form_.data())->event(event);
      } catch (const std::exception& e) {
        // An entry point: a close handler that fails is reported and keeps
        // the window open.
        event->ignore();
        ReportException(e);
      }
      if (self && form_ && event->isAccepted() && form_->windowHandle() && !saved_ &&
          !closeSaved_) {
        SaveReported(false);
      }
      return true;
    }
    case QEvent::DeferredDelete:
      FormDestroy();
      return false;
    default:
      return false;
  }
}

void TFormStorage::FormDestroy() {
  if (destroyed_) return;
  if (restored_ && !saved_) SaveReported(true);
  destroyed_ = true;
  if (form_) form_->removeEventFilter(this);
}

void TFormStorage::SaveReported(bool destroying) {
  try {
    Save(destroying);
  } catch (const std::exception& e) {
    // Reported here, so that the window closes all the same. A write that
    // failed as the window closed is not reported again when
    // the store retries at destruction.
    if (!(destroying && failureShown_)) ReportException(e);
    failureShown_ = true;
  }
}

void TFormStorage::SaveFormPlacement() { Save(false); }

void TFormStorage::SaveOnClose() {
  closeSaved_ = true;
  SaveReported(false);
}

void TFormStorage::Save(bool destroying) {
  if (!active_ || !restored_ || !form_ || iniFileName_.isEmpty()) return;
  TIniFile ini(iniFileName_, StartingSettingsFor(iniFileName_));
  TIniFile::Update update(ini);
  open_ = &ini;
  const auto closeFile = qScopeGuard([this] { open_ = nullptr; });

  const QString section = FormSection();
  ini.WriteString(section, kFormVersion, QString::number(version_));
  SavePlacement(ini, section);
  if (options_.testFlag(fpActiveControl)) {
    const QWidget* focus = form_->focusWidget();
    if (focus && focus != form_ && !focus->objectName().isEmpty()) {
      ini.WriteString(section, kActiveControl, focus->objectName());
    }
  }
  ini.WriteString(section, kVisible, destroying ? QStringLiteral("1") : QStringLiteral("0"));
  for (TStorageLink* link : std::as_const(links_)) link->SaveToStorage(*this);
  for (const QString& prop : std::as_const(storedProps_)) SaveProperty(ini, section, prop);
  update.Commit();
  saved_ = true;
}

void TFormStorage::SavePlacement(TIniFile& ini, const QString& section) {
  const QWidget* w = form_;
  const Qt::WindowStates state = w->windowState();
  const bool minimized = state.testFlag(Qt::WindowMinimized);
  const bool maximized = state.testFlag(Qt::WindowMaximized);
  const int flags = minimized && maximized ? kRestoreToMaximized : 0;
  const int showCmd = minimized ? kShowMinimized : maximized ? kShowMaximized : kShowNormal;

  // The normal rectangle with the frame, as the placement record has it.
  QRect normal = w->normalGeometry();
  if (!normal.isValid()) normal = w->geometry();
  const QRect frame = w->frameGeometry();
  const QRect inner = w->geometry();
  normal.adjust(frame.left() - inner.left(), frame.top() - inner.top(),
                frame.right() - inner.right(), frame.bottom() - inner.bottom());

  const QString suffix = ScreenSuffix();
  const QString minMax = QStringLiteral("-1,-1,-1,-1");
  const QString norm = QStringLiteral("%1,%2,%3,%4")
                           .arg(normal.left())
                           .arg(normal.top())
                           .arg(normal.left() + normal.width())
                           .arg(normal.top() + normal.height());
  ini.WriteString(section, kFlags, QString::number(flags));
  ini.WriteString(section, kShowCmd, QString::number(showCmd));
  ini.WriteString(section, kPixelsPerInch, QString::number(PixelsPerInch(w)));
  ini.WriteString(section, kMinMaxPos + suffix, minMax);
  ini.WriteString(section, kMinMaxPos, minMax);
  ini.WriteString(section, kNormPos + suffix, norm);
  ini.WriteString(section, kNormPos, norm);
}

void TFormStorage::SaveProperty(TIniFile& ini, const QString& section, const QString& prop) {
  const qsizetype dot = prop.indexOf(QLatin1Char('.'));
  if (dot <= 0) return;
  const QString component = prop.left(dot);
  const QString name = prop.mid(dot + 1);
  const QObject* obj = form_->findChild<QObject*>(component);
  if (!obj) return;  // not on this window: dropped
  const QVariant value = obj->property(name.toLatin1().constData());
  if (!value.isValid()) return;
  const QString key = component + QLatin1Char('_') + name;
  const int type = value.metaType().id();
  if (type == QMetaType::QStringList) {
    const QString listSection = section + QLatin1Char('.') + key;
    const QStringList list = value.toStringList();
    ini.EraseSection(listSection);
    if (list.isEmpty()) return;
    WriteString(listSection, QStringLiteral("Count"), QString::number(list.size()));
    for (int i = 0; i < list.size(); ++i) {
      WriteString(listSection, QStringLiteral("Item%1").arg(i), list[i]);
    }
  } else if (type == QMetaType::Bool) {
    WriteString(section, key, value.toBool() ? QStringLiteral("1") : QStringLiteral("0"));
  } else if (IsIntegerType(type)) {
    WriteString(section, key, QString::number(value.toLongLong()));
  } else {
    WriteString(section, key, value.toString());
  }
}

void TFormStorage::RestoreFormPlacement() {
  if (!active_ || !form_) return;
  saved_ = false;
  failureShown_ = false;
  closeSaved_ = false;
  formClass_ = ShortClassName(form_);
  if (iniFileName_.isEmpty()) {
    restored_ = true;
    return;
  }

  TIniFile ini(iniFileName_, StartingSettingsFor(iniFileName_));
  bool apply = false;
  QString activeControl;
  {
    TIniFile::Update update(ini);  // one reading of the file; nothing is written
    open_ = &ini;
    const auto closeFile = qScopeGuard([this] { open_ = nullptr; });
    const QString section = FormSection();
    apply = ini.ReadInteger(section, kFormVersion, 0) >= version_;
    if (apply) {
      RestorePlacement(ini, section);
      for (TStorageLink* link : std::as_const(links_)) link->LoadFromStorage(*this);
      for (const QString& prop : std::as_const(storedProps_)) RestoreProperty(section, prop);
      if (options_.testFlag(fpActiveControl))
        activeControl = ReadString(section, kActiveControl, {});
    }
  }
  // From here on the window saves, even when its after-restore handler fails.
  restored_ = true;
  if (!apply) return;

  std::exception_ptr failure;
  try {
    if (OnRestorePlacement) OnRestorePlacement(this);
  } catch (...) {
    // Thrown on once the focus is restored.
    failure = std::current_exception();
  }
  if (!activeControl.isEmpty() && form_) {
    QWidget* w = form_->findChild<QWidget*>(activeControl);
    if (w && w->focusPolicy() != Qt::NoFocus && w->isEnabled() && w->isVisibleTo(form_))
      w->setFocus();
  }
  if (failure) std::rethrow_exception(failure);
}

void TFormStorage::RestorePlacement(const TIniFile& ini, const QString& section) {
  QWidget* w = form_;
  if (options_.testFlag(fpPosition)) {
    const QString suffix = ScreenSuffix();
    QString minMax = TrimBlanks(ini.ReadString(section, kMinMaxPos + suffix, {}));
    if (minMax.isEmpty()) minMax = TrimBlanks(ini.ReadString(section, kMinMaxPos, {}));
    QString norm = TrimBlanks(ini.ReadString(section, kNormPos + suffix, {}));
    if (norm.isEmpty()) norm = TrimBlanks(ini.ReadString(section, kNormPos, {}));
    const int ppi = PixelsPerInch(w);
    // Positions taken at another resolution would land elsewhere.
    if ((!minMax.isEmpty() || !norm.isEmpty()) &&
        ini.ReadInteger(section, kPixelsPerInch, ppi) == ppi) {
      const QRect frame = w->frameGeometry();
      auto [left, top, right, bottom] = ParsePos(
          norm,
          {frame.left(), frame.top(), frame.left() + frame.width(), frame.top() + frame.height()});
      if (FixedSize(w)) {
        right = left + frame.width();
        bottom = top + frame.height();
      }
      const QRect target(QPoint(left, top), QSize(right - left, bottom - top));
      // A place on a screen that is no longer there would hide the window.
      if (left < right && OnSomeScreen(target)) {
        // Wholly on the screen that holds most of it.
        const QRect fitted = FitOnScreen(target, AvailableAreas());
        // The stored place is the frame's: a window manager must put the
        // frame there, not the client area (which would creep down by the
        // caption's height at every start).
        // Once the native window exists, only its frame position says so;
        // and a window manager that frames the window after Qt placed it
        // may still take the place for the client's, so it is checked again.
        const QPoint place = fitted.topLeft();
        if (QWindow* handle = w->windowHandle()) handle->setFramePosition(place);
        w->move(place);
        WhenFramed(w, [w, place] {
          // Only a client area that still stands where the frame should
          // (not a window moved since, by the user or the program).
          const auto putFrameBack = [w, place] {
            if (w->geometry().topLeft() == place && w->frameGeometry().topLeft() != place) {
              w->move(place);
            }
          };
          // Just framed (within a poll of being shown, before anyone could
          // move it): a window manager that placed it by its own rule, not
          // at the place asked for (seen on a busy machine), is overruled
          // once. Without one there is no frame and nothing to overrule.
          const QWindow* handle = w->windowHandle();
          if (handle && !handle->frameMargins().isNull() && w->frameGeometry().topLeft() != place)
            w->move(place);
          // A size asked for before the frame came (a grid that grew) may
          // reach the window manager after it, with the old place.
          CheckMovesFor(w, kLateMovesMs, putFrameBack);
          // Its frame, known only now, may reach past the screen's edge.
          KeepOnScreen(w);
        });
        if (!FixedSize(w)) {
          w->resize(std::max(1, fitted.width() - (frame.width() - w->width())),
                    std::max(1, fitted.height() - (frame.height() - w->height())));
        }
      }
    }
  }
  if (options_.testFlag(fpState)) {
    Qt::WindowStates state = w->windowState() & ~(Qt::WindowMinimized | Qt::WindowMaximized);
    switch (ini.ReadInteger(section, kShowCmd, 0)) {
      case 2:
      case 6:
      case 7:
        state |= Qt::WindowMinimized;
        break;
      case 3:
        state |= Qt::WindowMaximized;
        break;
      default:
        break;
    }
    w->setWindowState(state);
  }
}

void TFormStorage::RestoreProperty(const QString& section, const QString& prop) {
  const qsizetype dot = prop.indexOf(QLatin1Char('.'));
  if (dot <= 0) return;
  const QString component = prop.left(dot);
  const QString name = prop.mid(dot + 1);
  QObject* obj = form_->findChild<QObject*>(component);
  if (!obj) return;
  const QByteArray propName = name.toLatin1();
  const QString key = component + QLatin1Char('_') + name;
  try {
    const QVariant current = obj->property(propName.constData());
    if (!current.isValid()) return;
    const int type = current.metaType().id();
    if (type == QMetaType::QStringList) {
      const QString listSection = section + QLatin1Char('.') + key;
      const std::optional<QStringList> list = ReadStoredList(
          ReadString(listSection, QStringLiteral("Count"), QStringLiteral("0")),
          IniFile().ReadSection(listSection),
          [&](int i) { return ReadString(listSection, QStringLiteral("Item%1").arg(i), {}); });
      if (!list) return;
      obj->setProperty(propName.constData(), *list);
    } else if (type == QMetaType::Bool) {
      const QString text =
          ReadString(section, key, current.toBool() ? QStringLiteral("1") : QStringLiteral("0"));
      obj->setProperty(propName.constData(), StrToIntDef(text, 0) != 0);
    } else if (IsIntegerType(type)) {
      const QString text = ReadString(section, key, QString::number(current.toLongLong()));
      QVariant value(StrToIntDef(text, 0));
      value.convert(current.metaType());
      obj->setProperty(propName.constData(), value);
    } else {
      obj->setProperty(propName.constData(), ReadString(section, key, current.toString()));
    }
  } catch (const std::exception&) {
    // The store's rule: a value the component refuses is skipped, and the
    // window shows all the same.
  }
}

TStoredWindow::TStoredWindow(QWidget* window, const QString& storeName)
    : store_(new TFormStorage(window)) {
  store_->setObjectName(storeName);
}

// Runs before the window's widget class is taken down: every control that a
// stored value comes from is still there.
TStoredWindow::~TStoredWindow() { store_->FormDestroy(); }

}  // namespace pl
