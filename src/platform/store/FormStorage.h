#pragma once

#include "platform/files/Events.h"

#include <QFlags>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QStringList>

class QWidget;

namespace pl {

class TIniFile;
class TFormStorage;

enum TPlacementOption { fpState = 0x1, fpPosition = 0x2, fpActiveControl = 0x4 };
Q_DECLARE_FLAGS(TPlacementOptions, TPlacementOption)
Q_DECLARE_OPERATORS_FOR_FLAGS(TPlacementOptions)

// A component that keeps its values through a window's store: told to load
// while the store restores and to save while it saves, using the store's
// open file (the recent-sources list is one).
class TStorageLink {
 public:
  virtual ~TStorageLink() = default;
  virtual void LoadFromStorage(TFormStorage& storage) = 0;
  virtual void SaveToStorage(TFormStorage& storage) = 0;
};

// The settings store of a window. Created with the window as its parent, it
// watches the window: each time the window is shown it restores the window's
// section of the ini file (then the window's own show handling runs); when
// the window closes (a close that the window accepts, or a dialog that
// finishes) it saves. A window that may be destroyed while still open calls
// FormDestroy() first thing in its destructor (or is deleted with
// deleteLater()), so that the store saves while every control still exists.
//
// Saving and restoring report their failures in the error box and never stop
// the show, the close or the destruction. A save writes the whole window in
// one atomic replacement of the file.
//
// Stored properties are "Component.Property": a child of the window found by
// objectName and a Q_PROPERTY of it, kept by its type: QString as text, int
// as a decimal integer, bool as "0"/"1", QStringList in a section of its own.
class TFormStorage : public QObject {
  Q_OBJECT
 public:
  explicit TFormStorage(QWidget* form);
  ~TFormStorage() override;

  QString IniFileName() const { return iniFileName_; }
  void SetIniFileName(const QString& fileName) { iniFileName_ = fileName; }
  QString IniSection() const { return iniSection_; }
  void SetIniSection(const QString& section) { iniSection_ = section; }
  TPlacementOptions Options() const { return options_; }
  void SetOptions(TPlacementOptions options) { options_ = options; }
  QStringList StoredProps() const { return storedProps_; }
  void SetStoredProps(const QStringList& props) { storedProps_ = props; }
  int Version() const { return version_; }
  void SetVersion(int version) { version_ = version; }
  bool Active() const { return active_; }
  void SetActive(bool active) { active_ = active; }

  // Raised after a restore that was not skipped for its version.
  TNotifyEvent OnRestorePlacement;

  QWidget* Form() const { return form_; }
  // The section of the window's own values: IniSection, else the class name
  // of the window (without its namespace).
  QString FormSection() const;
  // The section of a linked component: IniSection and "\" when it is set,
  // then the window's class name, "." and the component's name.
  QString LinkSection(const QString& componentName) const;

  // Restore and save by hand; both throw what fails. The store calls them
  // itself at the moments named above.
  void RestoreFormPlacement();
  void SaveFormPlacement();
  // Saves as a close does, now, and reports what fails: for a window whose
  // close handler runs after its values are saved. The close saves no more.
  void SaveOnClose();
  // The window is being destroyed: saves (with "Visible" 1) unless the
  // window has saved since it was last shown. Runs once; never throws.
  void FormDestroy();

  // For linked components while the store loads or saves: the open file and
  // the store's rules for text (trimmed, quoted so that quotes survive).
  TIniFile& IniFile();
  QString ReadString(const QString& section, const QString& key, const QString& def);
  void WriteString(const QString& section, const QString& key, const QString& value);

  void AddLink(TStorageLink* link);
  void RemoveLink(TStorageLink* link);

  bool Restored() const { return restored_; }
  bool SavedSinceShow() const { return saved_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Save(bool destroying);
  void SaveReported(bool destroying);
  void SavePlacement(TIniFile& ini, const QString& section);
  void RestorePlacement(const TIniFile& ini, const QString& section);
  void SaveProperty(TIniFile& ini, const QString& section, const QString& prop);
  void RestoreProperty(const QString& section, const QString& prop);
  void RestoreActiveControl();

  QPointer<QWidget> form_;
  QString formClass_;
  QString iniFileName_;
  QString iniSection_;
  TPlacementOptions options_ = TPlacementOptions(fpState) | fpPosition;
  QStringList storedProps_;
  int version_ = 0;
  bool active_ = true;

  QList<TStorageLink*> links_;
  TIniFile* open_ = nullptr;   // while a load or save runs
  bool restored_ = false;      // restored at least once in this run
  bool saved_ = false;         // saved since the window was last shown
  bool failureShown_ = false;  // a failed save of this showing was reported
  bool closeSaved_ = false;    // SaveOnClose ran for this showing
  bool destroyed_ = false;
};

// A window that keeps its settings through a store of its own. The store
// saves when the window is destroyed while still open (the program ends with
// it open), so that no window has to remember to: derive from this after the
// window's widget class.
class TStoredWindow {
 public:
  TStoredWindow(const TStoredWindow&) = delete;
  TStoredWindow& operator=(const TStoredWindow&) = delete;

 protected:
  // Makes the store, a child of window named storeName.
  TStoredWindow(QWidget* window, const QString& storeName);
  ~TStoredWindow();
  TFormStorage* Store() const { return store_; }

 private:
  TFormStorage* store_;
};

}  // namespace pl
