#pragma once

#include "platform/store/StringList.h"

#include <QObject>
#include <QString>
#include <QStringList>

namespace pl {

// Splits one text at every occurrence of a separator into a list of pieces,
// and joins a list back into one text with that separator. Lists of
// directories, patterns and file names travel as one ";"-separated text.
class TBrkApart : public QObject {
  Q_OBJECT
  Q_PROPERTY(QString BreakString READ BreakString WRITE SetBreakString)
  Q_PROPERTY(QString BaseString READ BaseString WRITE SetBaseString)
  Q_PROPERTY(bool AllowEmptyString READ AllowEmptyString WRITE SetAllowEmptyString)
  Q_PROPERTY(QStringList StringList READ StringListValue WRITE SetStringListValue)

 public:
  explicit TBrkApart(QObject* owner = nullptr);

  // The separator, of any length; an empty one is never found.
  const QString& BreakString() const { return breakString_; }
  void SetBreakString(const QString& value) { breakString_ = value; }
  // The whole text.
  const QString& BaseString() const { return baseString_; }
  void SetBaseString(const QString& value) { baseString_ = value; }
  // Whether empty pieces count.
  bool AllowEmptyString() const { return allowEmptyString_; }
  void SetAllowEmptyString(bool value) { allowEmptyString_ = value; }
  // The pieces, in order. Writing copies the entries into the list owned here.
  TStringList& StringList() { return stringList_; }
  const TStringList& StringList() const { return stringList_; }
  void SetStringList(const TStringList& list);

  // Replaces the pieces with those of BaseString: every separator closes a
  // piece, and the text after the last one is a piece of its own.
  void BreakApart();
  // Replaces BaseString with the pieces joined by the separator. The first
  // piece is taken whatever it holds; later empty ones only when they count.
  void Combine();

  QStringList StringListValue() const { return stringList_.ToStringList(); }
  void SetStringListValue(const QStringList& list) { stringList_.Assign(list); }

 private:
  QString baseString_;
  QString breakString_;
  bool allowEmptyString_ = false;
  TStringList stringList_;
};

}  // namespace pl
