#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

namespace pl {

// The text of an ini file held in memory: "[Section]" lines followed by
// "key=value" lines. Every line that is not changed is written back byte for
// byte, so a rewrite keeps what it did not touch (comments, foreign keys, the
// Windows-1252 text of a file written elsewhere).
//
// Rules kept:
// - section and key names match without regard to case; the first of equal
//   sections or keys is the one read and written;
// - on reading, blanks around a value and one pair of matching quotes that
//   enclose the whole value are dropped, and at most MaxValueLength
//   characters come back;
// - writing replaces a key in place or adds it after the last line of its
//   section; a new section goes at the end of the file;
// - CRLF, LF and lone CR line ends are read; a rewrite uses the file's own
//   line end (LF for a new file);
// - text is written as UTF-8; a line that is not valid UTF-8 is read as
//   Windows-1252.
//
// A value holding a control character (a line break, say: a Linux directory
// name may hold one) would split its line and could forge keys. Such a value,
// and one that begins with the marker itself, is written as EscapeMarker
// followed by the value with "%" and every control character as "%XX". Every
// other value is written as it stands, so files written elsewhere read as
// they always did.
class TIniDocument {
 public:
  static constexpr int MaxValueLength = 2047;
  static constexpr char EscapeMarker[] = "%pl%";

  TIniDocument() = default;
  static TIniDocument FromBytes(const QByteArray& data);
  QByteArray ToBytes() const;

  // The value with the reading rules applied, or the default when the
  // section or the key is missing.
  QString ReadString(const QString& section, const QString& key, const QString& def) const;
  // Throws EInvalidProperty for a section or key name that the file cannot
  // hold (empty, a line break, "=" in a key, "]" in a section).
  void WriteString(const QString& section, const QString& key, const QString& value);
  void DeleteKey(const QString& section, const QString& key);
  // Removes every section of that name with all its lines.
  void EraseSection(const QString& section);

  bool SectionExists(const QString& section) const;
  bool ValueExists(const QString& section, const QString& key) const;
  // Section names in file order (each name once), and the keys of a section.
  QStringList Sections() const;
  QStringList Keys(const QString& section) const;

 private:
  enum class Kind { Blank, Comment, Key, Other };
  struct Line {
    Kind kind = Kind::Other;
    QByteArray raw;          // as read
    QString key;             // Kind::Key: the name as written in the file
    QString value;           // Kind::Key: the text after "=", as written
    bool rewritten = false;  // raw no longer stands for the line
  };
  struct Section {
    QString name;          // null for the lines before the first section
    QByteArray rawHeader;  // as read; empty for a new section
    std::vector<Line> lines;
    QHash<QString, int> keyIndex;  // folded key -> first line with it
    void Reindex();
  };

  const Section* FindSection(const QString& section) const;
  Section* FindSection(const QString& section);
  const Line* FindKey(const QString& section, const QString& key) const;
  void ReindexSections();

  std::vector<Section> sections_{Section{}};  // [0]: the lines before any section
  QHash<QString, int> sectionIndex_;          // folded name -> first section
  QByteArray eol_ = "\n";
  bool bom_ = false;
};

// One ini file on disk, read and written one key at a time like the
// operating system's profile routines: a missing file, section or key reads
// as the default, the first write creates the file.
//
// Each write replaces the file atomically (temporary file and rename), so an
// interrupted write never leaves half a file. Between BeginUpdate and
// EndUpdate the file is read once and written once, which is how a settings
// store saves a whole window in one replacement.
//
// A starting file stands in for a file that does not exist yet: it is read
// in its place, and the first write puts what it holds, with the change,
// into the file; the starting file itself is never written. (A program whose
// own folder is read-only starts from the settings file there.)
//
// Failures: a file that cannot be written raises EFCreateError naming it,
// and the file stays as it was; a file that exists but cannot be read gives
// defaults to readers and raises EFOpenError on writing, so that it is never
// replaced by a file that lacks what it held.
class TIniFile {
 public:
  explicit TIniFile(QString fileName, QString startingFileName = QString());
  ~TIniFile();
  TIniFile(const TIniFile&) = delete;
  TIniFile& operator=(const TIniFile&) = delete;

  const QString& FileName() const { return fileName_; }

  QString ReadString(const QString& section, const QString& key, const QString& def) const;
  void WriteString(const QString& section, const QString& key, const QString& value);
  // Decimal or "0x" hexadecimal; text that is no number gives the default.
  int ReadInteger(const QString& section, const QString& key, int def) const;
  void WriteInteger(const QString& section, const QString& key, int value);
  bool ReadBool(const QString& section, const QString& key, bool def) const;
  void WriteBool(const QString& section, const QString& key, bool value);
  void DeleteKey(const QString& section, const QString& key);
  void EraseSection(const QString& section);
  bool SectionExists(const QString& section) const;
  bool ValueExists(const QString& section, const QString& key) const;
  QStringList ReadSection(const QString& section) const;  // its keys
  QStringList ReadSections() const;

  // Nested calls are counted; the outermost EndUpdate writes what changed
  // (and throws when that fails), CancelUpdate drops it.
  void BeginUpdate();
  void EndUpdate();
  void CancelUpdate();

  // A scope that reads the file once and, on Commit, writes it once; left
  // without Commit (an exception, say) it drops what was written in it.
  class Update {
   public:
    explicit Update(TIniFile& file) : file_(file) { file_.BeginUpdate(); }
    ~Update() {
      if (!done_) file_.CancelUpdate();
    }
    Update(const Update&) = delete;
    Update& operator=(const Update&) = delete;
    void Commit() {
      done_ = true;
      file_.EndUpdate();
    }

   private:
    TIniFile& file_;
    bool done_ = false;
  };

 private:
  struct Loaded {
    TIniDocument doc;
    bool unreadable = false;  // exists but could not be read
  };
  Loaded Load() const;
  void Store(const TIniDocument& doc) const;
  template <class F>
  auto Read(F&& read) const;
  template <class F>
  void Change(F&& change);

  QString fileName_;
  QString startingFileName_;
  int updateDepth_ = 0;
  std::optional<Loaded> current_;  // held while an update runs
  bool dirty_ = false;
};

// The integer a text stands for: optional sign, then decimal digits or "0x"/
// "0X" and up to eight hexadecimal digits (taken as 32 bits, so "0xFFFFFFFF"
// is -1). Nothing else around it; no value for anything else or for a decimal
// outside the int range.
std::optional<int> ParseInteger(const QString& text);
inline int StrToIntDef(const QString& text, int def) { return ParseInteger(text).value_or(def); }

// The entries of a list kept as "Count" and "Item0" to "Item<Count-1>" in a
// section whose keys are `keys`; `item` reads the text of an index. None
// when Count is no number above 0 (the list is then left as it is). The file
// comes from outside, so its Count is believed only as far as the items it
// holds: the list ends at the last item present, and a missing item between
// present ones reads as empty text only up to kMaxMissingItems in all, so a
// tiny file cannot make a list of millions.
constexpr int kMaxMissingItems = 1024;
std::optional<QStringList> ReadStoredList(const QString& countText, const QStringList& keys,
                                          const std::function<QString(int index)>& item);

// Drops blanks (spaces and tabs) at both ends.
QString TrimBlanks(const QString& text);

}  // namespace pl
