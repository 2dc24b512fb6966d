#pragma once

#include "platform/files/Events.h"

#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QPointer>

class QFontMetrics;

namespace pl {

class TFileListBox;

// Whether a file name matches a mask of one or more patterns separated by
// ";": "*" any run, "?" one character, letters A to Z without regard to
// case; "*.*" matches every name, with or without a dot.
bool MatchesMask(const QString& name, const QString& mask);

// The path shortened to a width: leading folders give way to ".../" (in the
// platform's separator) while the root and the last folder stay.
QString MinimizeName(const QString& path, const QFontMetrics& metrics, int maxWidth);

// The folders of a directory: its path, one line per level, then its
// sub-folders (hidden ones left out). A double click or Enter on a line
// opens that folder; every change of the current directory also changes the
// process's working directory, refills the attached file list and rewrites
// the attached label. It starts at the process's working directory.
class TDirectoryListBox : public QListWidget {
  Q_OBJECT
 public:
  explicit TDirectoryListBox(QWidget* parent = nullptr);

  // The current directory: a full path without a trailing separator, the
  // root excepted.
  QString Directory() const { return dir_; }
  // Opens a folder. Throws EOSError when it cannot be entered; the list then
  // stays where it was.
  void SetDirectory(const QString& path);
  // Opens the folder a line stands for.
  void OpenItem(int row);
  QString PathOf(int row) const;

  TFileListBox* FileList() const { return fileList_; }
  void SetFileList(TFileListBox* list);
  QLabel* DirLabel() const { return label_; }
  void SetDirLabel(QLabel* label);

  TNotifyEvent OnChange;

 signals:
  void DirectoryChanged(const QString& dir);

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void Fill();
  void UpdateLabel();

  QString dir_;
  QPointer<TFileListBox> fileList_;
  QPointer<QLabel> label_;
};

// The files of a directory whose names match Mask (default "*.*"), sorted;
// for viewing.
class TFileListBox : public QListWidget {
  Q_OBJECT
 public:
  explicit TFileListBox(QWidget* parent = nullptr);

  QString Mask() const { return mask_; }
  void SetMask(const QString& mask);
  QString Directory() const { return dir_; }
  void SetDirectory(const QString& dir);
  void Refill();

 private:
  QString mask_ = QStringLiteral("*.*");
  QString dir_;
};

// The drives: here the mounted volumes. Choosing one moves the attached
// directory list to its root; the box follows the list to the volume that
// holds its directory.
class TDriveComboBox : public QComboBox {
  Q_OBJECT
 public:
  explicit TDriveComboBox(QWidget* parent = nullptr);

  TDirectoryListBox* DirList() const { return dirList_; }
  void SetDirList(TDirectoryListBox* list);
  // The root of the chosen volume.
  QString Drive() const;
  void Refresh();

 private:
  void Follow(const QString& dir);
  void Chosen(int index);

  QPointer<TDirectoryListBox> dirList_;
  int shown_ = -1;
};

}  // namespace pl
