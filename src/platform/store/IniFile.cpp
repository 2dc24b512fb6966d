/*
 * Keeps ini files as lines, so that a change rewrites the lines it touches and the others go back
 * with the bytes they came with. FromBytes splits the data into sections and lines and builds
 * indexes of folded names; the lookups go through those indexes, and ToBytes puts the lines
 * together again. TIniFile wraps such a document around a file: outside an update each read loads
 * the file and each change loads, edits and stores it. Between BeginUpdate and the matching
 * EndUpdate, reads and changes share one document in memory, and the file is written at most once,
 * by the outermost EndUpdate.
 */
#include "platform/store/IniFile.h"

#include "platform/files/Cp1252.h"
#include "platform/files/Exception.h"
#include "platform/files/SafeFile.h"

#include <QFile>
#include <QRegularExpression>

#include <algorithm>

#include <limits>

namespace pl {

namespace {

bool IsBlank(QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('\t'); }

// The form in which section and key names are compared and indexed: " Width" and "WIDTH" are the
// same name. Every lookup in an index must fold its name first.
QString Fold(const QString& name) { return TrimBlanks(name).toCaseFolded(); }

// Control characters other than tab would not survive as part of a line: a line feed would split
// the value in two. A value that itself begins with the marker is escaped as well, or reading
// would decode text that was never encoded.
bool NeedsEscape(const QString& value) {
  if (value.startsWith(QLatin1String(TIniDocument::EscapeMarker))) return true;
  for (QChar c : value) {
    if ((c.unicode() < 0x20 && c != QLatin1Char('\t')) || c.unicode() == 0x7F) return true;
  }
  return false;
}

// A line feed becomes "%0A" and "%" becomes "%25", so that Unescape cannot take a literal percent
// sign for a code. Only characters up to 0x7F are encoded, which is why two hex digits are enough.
QString Escape(const QString& value) {
  QString out = QLatin1String(TIniDocument::EscapeMarker);
  for (QChar c : value) {
    const char16_t u = c.unicode();
    if (u < 0x20 || u == 0x7F || c == QLatin1Char('%')) {
      out += QStringLiteral("%%1").arg(u, 2, 16, QLatin1Char('0')).toUpper();
    } else {
      out += c;
    }
  }
  return out;
}

// Gives -1 for a character that is no hex digit; Unescape and ParseInteger both test for it.
int HexDigit(QChar c) {
  const char16_t u = c.unicode();
  if (u >= '0' && u <= '9') return u - '0';
  if (u >= 'a' && u <= 'f') return u - 'a' + 10;
  if (u >= 'A' && u <= 'F') return u - 'A' + 10;
  return -1;
}

// The reverse of Escape after its marker; a "%" not followed by two hex
// digits stands for itself.
QString Unescape(QStringView text) {
  QString out;
  out.reserve(text.size());
  for (qsizetype i = 0; i < text.size(); ++i) {
    if (text[i] == QLatin1Char('%') && i + 2 < text.size()) {
      const int hi = HexDigit(text[i + 1]);
      const int lo = HexDigit(text[i + 2]);
      if (hi >= 0 && lo >= 0) {
        out += QChar(char16_t(hi * 16 + lo));
        i += 2;
        continue;
      }
    }
    out += text[i];
  }
  return out;
}

// The reading rules: blanks around dropped, one pair of enclosing quotes
// dropped, at most MaxValueLength characters.
QString ReadValue(const QString& stored) {
  QString value = TrimBlanks(stored);
  // Decoding comes before the quotes are looked at, so a quoted value inside an escaped one loses
  // its quotes too. The sizeof counts the terminating zero of the marker, hence the minus one.
  if (value.startsWith(QLatin1String(TIniDocument::EscapeMarker))) {
    value = TrimBlanks(
        Unescape(QStringView(value).mid(qsizetype(sizeof TIniDocument::EscapeMarker) - 1)));
  }
  // Just one matching pair goes, and blanks inside it stay: "' a '" reads as " a " with its
  // blanks. A lone quote character is kept, since a pair needs two characters.
  if (value.size() >= 2 && value.front() == value.back() &&
      (value.front() == QLatin1Char('"') || value.front() == QLatin1Char('\''))) {
    value = value.mid(1, value.size() - 2);
  }
  if (value.size() > TIniDocument::MaxValueLength) {
    qsizetype cut = TIniDocument::MaxValueLength;
    if (value[cut - 1].isHighSurrogate()) --cut;  // never half a character
    value.truncate(cut);
  }
  return value;
}

// Refuses names that would not read back as written: FromBytes ends a section name at the first
// "]", and a line break would cut the header in two.
void CheckSectionName(const QString& section) {
  const QString name = TrimBlanks(section);
  if (name.isEmpty() || name.contains(QLatin1Char(']')) || name.contains(QLatin1Char('\n')) ||
      name.contains(QLatin1Char('\r'))) {
    throw EInvalidProperty();
  }
}

// An "=" would end the key early, a leading "[" would make the line a section header and a leading
// ";" a comment. The test is on the trimmed name because that is what gets written.
void CheckKeyName(const QString& key) {
  const QString name = TrimBlanks(key);
  if (name.isEmpty() || name.contains(QLatin1Char('=')) || name.contains(QLatin1Char('\n')) ||
      name.contains(QLatin1Char('\r')) || name.startsWith(QLatin1Char('[')) ||
      name.startsWith(QLatin1Char(';'))) {
    throw EInvalidProperty();
  }
}

}  // namespace

// Strips spaces and tabs only, unlike QString::trimmed(), which takes other white space as well.
QString TrimBlanks(const QString& text) {
  qsizetype begin = 0;
  qsizetype end = text.size();
  while (begin < end && IsBlank(text[begin])) ++begin;
  while (end > begin && IsBlank(text[end - 1])) --end;
  if (begin == 0 && end == text.size()) return text;
  return text.mid(begin, end - begin);
}

// Accepts an optional sign, then decimal digits or "0x" and one to eight hex digits. Blanks are
// not skipped, so callers trim first; empty text or a sign alone gives nullopt.
std::optional<int> ParseInteger(const QString& text) {
  qsizetype i = 0;
  bool negative = false;
  if (i < text.size() && (text[i] == QLatin1Char('-') || text[i] == QLatin1Char('+'))) {
    negative = text[i] == QLatin1Char('-');
    ++i;
  }
  if (i + 1 < text.size() && text[i] == QLatin1Char('0') &&
      (text[i + 1] == QLatin1Char('x') || text[i + 1] == QLatin1Char('X'))) {
    i += 2;
    const qsizetype digits = text.size() - i;
    if (digits < 1 || digits > 8) return std::nullopt;
    quint32 value = 0;
    for (; i < text.size(); ++i) {
      const int d = HexDigit(text[i]);
      if (d < 0) return std::nullopt;
      value = value * 16 + quint32(d);
    }
    // The hex digits are taken as a 32-bit pattern: "0xFFFFFFFF" gives -1, and "-0xFFFFFFFF" gives
    // 1. The negation is done unsigned because negating the lowest int would overflow.
    const auto bits = static_cast<qint32>(value);
    return negative ? static_cast<int>(0u - static_cast<quint32>(bits)) : bits;
  }
  if (i >= text.size()) return std::nullopt;
  qint64 value = 0;
  for (; i < text.size(); ++i) {
    const char16_t u = text[i].unicode();
    if (u < '0' || u > '9') return std::nullopt;
    value = value * 10 + (u - '0');
    // One more than the largest int is let through here so that "-2147483648" can be read; the
    // check after the sign is applied refuses the positive 2147483648. Leaving at once also keeps
    // a long row of digits from overflowing the 64-bit value.
    if (value > qint64(std::numeric_limits<int>::max()) + 1) return std::nullopt;
  }
  if (negative) value = -value;
  if (value > std::numeric_limits<int>::max() || value < std::numeric_limits<int>::min()) {
    return std::nullopt;
  }
  return static_cast<int>(value);
}

// --- TIniDocument -----------------------------------------------------------

void TIniDocument::Section::Reindex() {
  keyIndex.clear();
  for (int i = 0; i < int(lines.size()); ++i) {
    if (lines[i].kind != Kind::Key) continue;
    const QString folded = Fold(lines[i].key);
    if (!keyIndex.contains(folded)) keyIndex.insert(folded, i);  // the first one counts
  }
}

// Starts at 1 because section 0 holds the lines before the first header and has no name to be
// found by. Of sections with the same name the first one counts, as with keys.
void TIniDocument::ReindexSections() {
  sectionIndex_.clear();
  for (int i = 1; i < int(sections_.size()); ++i) {
    const QString folded = Fold(sections_[i].name);
    if (!sectionIndex_.contains(folded)) sectionIndex_.insert(folded, i);
  }
}

TIniDocument TIniDocument::FromBytes(const QByteArray& data) {
  TIniDocument doc;
  qsizetype pos = 0;
  if (data.startsWith("\xEF\xBB\xBF")) {
    doc.bom_ = true;
    pos = 3;
  }
  bool eolKnown = false;
  Section* current = &doc.sections_.front();
  while (pos < data.size()) {
    qsizetype end = pos;
    while (end < data.size() && data[end] != '\n' && data[end] != '\r') ++end;
    qsizetype next = end;
    if (end < data.size()) {
      const bool crlf = data[end] == '\r' && end + 1 < data.size() && data[end + 1] == '\n';
      next = end + (crlf ? 2 : 1);
      // The first line end found becomes the one for the whole document, so a file with mixed line
      // ends comes out of ToBytes with a single kind.
      if (!eolKnown) {
        doc.eol_ = crlf ? QByteArray("\r\n") : data.mid(end, 1);
        eolKnown = true;
      }
    }
    const QByteArray raw = data.mid(pos, end - pos);
    pos = next;

    // Decoded line by line, since ToBytes writes changed lines as UTF-8 and leaves the others as
    // they were: one file may hold both encodings.
    const QString text = DecodeUtf8OrCp1252(raw);
    qsizetype first = 0;
    while (first < text.size() && IsBlank(text[first])) ++first;
    Line line;
    line.raw = raw;
    if (first == text.size()) {
      line.kind = Kind::Blank;
    } else if (text[first] == QLatin1Char('[')) {
      qsizetype close = text.indexOf(QLatin1Char(']'), first + 1);
      // A header without "]" takes the rest of the line as its name. Whatever follows a "]" is not
      // part of the name but survives in rawHeader.
      if (close < 0) close = text.size();
      Section section;
      section.name = TrimBlanks(text.mid(first + 1, close - first - 1));
      section.rawHeader = raw;
      doc.sections_.push_back(std::move(section));
      // Taken anew after the push_back, which may have moved the sections in memory.
      current = &doc.sections_.back();
      continue;
    } else if (text[first] == QLatin1Char(';')) {
      line.kind = Kind::Comment;
    } else {
      const qsizetype eq = text.indexOf(QLatin1Char('='), first);
      const QString key = eq < 0 ? QString() : TrimBlanks(text.mid(first, eq - first));
      // A line without "=" or with nothing before it is no key. It keeps the kind a Line starts
      // with and is still added below, so its raw text is not lost.
      if (!key.isEmpty()) {
        line.kind = Kind::Key;
        line.key = key;
        // Stored untrimmed, with its quotes and escapes; ReadValue applies the reading rules each
        // time the value is asked for.
        line.value = text.mid(eq + 1);
      }
    }
    current->lines.push_back(std::move(line));
  }
  for (Section& s : doc.sections_) s.Reindex();
  doc.ReindexSections();
  return doc;
}

// Each line gets a line end, the last one too, even if the data read had none there. A section
// added by WriteString has no raw header, so its header is built from the name.
QByteArray TIniDocument::ToBytes() const {
  QByteArray out;
  if (bom_) out += "\xEF\xBB\xBF";
  for (size_t i = 0; i < sections_.size(); ++i) {
    const Section& s = sections_[i];
    if (i > 0) {
      out += s.rawHeader.isEmpty() ? (QLatin1Char('[') + s.name + QLatin1Char(']')).toUtf8()
                                   : s.rawHeader;
      out += eol_;
    }
    for (const Line& line : s.lines) {
      out += line.rewritten ? (line.key + QLatin1Char('=') + line.value).toUtf8() : line.raw;
      out += eol_;
    }
  }
  return out;
}

const TIniDocument::Section* TIniDocument::FindSection(const QString& section) const {
  const auto it = sectionIndex_.constFind(Fold(section));
  return it == sectionIndex_.cend() ? nullptr : &sections_[*it];
}

TIniDocument::Section* TIniDocument::FindSection(const QString& section) {
  const auto it = sectionIndex_.constFind(Fold(section));
  return it == sectionIndex_.cend() ? nullptr : &sections_[*it];
}

const TIniDocument::Line* TIniDocument::FindKey(const QString& section, const QString& key) const {
  const Section* s = FindSection(section);
  if (!s) return nullptr;
  const auto it = s->keyIndex.constFind(Fold(key));
  return it == s->keyIndex.cend() ? nullptr : &s->lines[*it];
}

QString TIniDocument::ReadString(const QString& section, const QString& key,
                                 const QString& def) const {
  const Line* line = FindKey(section, key);
  return line ? ReadValue(line->value) : def;
}

void TIniDocument::WriteString(const QString& section, const QString& key, const QString& value) {
  // Both checks come before anything is touched, so a refused name leaves the document as it was.
  CheckSectionName(section);
  CheckKeyName(key);
  const QString stored = NeedsEscape(value) ? Escape(value) : value;
  Section* s = FindSection(section);
  if (!s) {
    Section added;
    added.name = TrimBlanks(section);
    sections_.push_back(std::move(added));
    sectionIndex_.insert(Fold(section), int(sections_.size()) - 1);
    s = &sections_.back();
  }
  const auto it = s->keyIndex.constFind(Fold(key));
  if (it != s->keyIndex.cend()) {
    // The key keeps the spelling it has in the document, whatever case the caller used. Of
    // duplicate keys only the first is changed, which is the one reads find.
    Line& line = s->lines[*it];
    line.value = stored;
    line.rewritten = true;
    line.raw.clear();
    return;
  }
  // After the section's last line that is not blank, so that the blank lines
  // that set it apart from the next section stay where they are.
  int at = int(s->lines.size());
  while (at > 0 && s->lines[at - 1].kind == Kind::Blank) --at;
  Line line;
  line.kind = Kind::Key;
  line.key = TrimBlanks(key);
  line.value = stored;
  line.rewritten = true;
  s->lines.insert(s->lines.begin() + at, std::move(line));
  // Only blank lines moved, and they are not in the index.
  s->keyIndex.insert(Fold(key), at);
}

// Removes every line with this key, not just the indexed one; otherwise a later duplicate would
// come into view with its old value.
void TIniDocument::DeleteKey(const QString& section, const QString& key) {
  Section* s = FindSection(section);
  if (!s) return;
  const QString folded = Fold(key);
  const auto before = s->lines.size();
  std::erase_if(s->lines,
                [&](const Line& l) { return l.kind == Kind::Key && Fold(l.key) == folded; });
  // Removing lines shifts the positions that keyIndex holds.
  if (s->lines.size() != before) s->Reindex();
}

void TIniDocument::EraseSection(const QString& section) {
  const QString folded = Fold(section);
  if (!sectionIndex_.contains(folded)) return;
  // All sections of this name go, so that no later duplicate takes the place of the first. The
  // null test spares a section whose name was never set, such as the one FromBytes fills before
  // the first header.
  std::erase_if(sections_,
                [&](const Section& s) { return !s.name.isNull() && Fold(s.name) == folded; });
  ReindexSections();
}

bool TIniDocument::SectionExists(const QString& section) const { return FindSection(section); }

bool TIniDocument::ValueExists(const QString& section, const QString& key) const {
  return FindKey(section, key);
}

QStringList TIniDocument::Sections() const {
  QStringList names;
  for (size_t i = 1; i < sections_.size(); ++i) {
    // Lists a name once: a later section of the same name is not the one in the index, and lookups
    // do not reach it.
    if (sectionIndex_.value(Fold(sections_[i].name)) == int(i)) names << sections_[i].name;
  }
  return names;
}

QStringList TIniDocument::Keys(const QString& section) const {
  QStringList keys;
  if (const Section* s = FindSection(section)) {
    for (int i = 0; i < int(s->lines.size()); ++i) {
      const Line& l = s->lines[i];
      if (l.kind == Kind::Key && s->keyIndex.value(Fold(l.key)) == i) keys << l.key;
    }
  }
  return keys;
}

// --- TIniFile ---------------------------------------------------------------

TIniFile::TIniFile(QString fileName, QString startingFileName)
    : fileName_(std::move(fileName)), startingFileName_(std::move(startingFileName)) {}

// An update still open at this point is dropped; only EndUpdate writes its changes.
TIniFile::~TIniFile() = default;

namespace {
// Missing and Failed are kept apart because a missing file may be created by a change, while one
// that could not be read must block changes.
enum class TRead { Done, Missing, Failed };

// Assigns the document only when the whole file was read; otherwise it stays as the caller passed
// it.
TRead ReadDocument(const QString& fileName, TIniDocument* doc) {
  QFile file(fileName);
  if (!file.open(QIODevice::ReadOnly)) return file.exists() ? TRead::Failed : TRead::Missing;
  const QByteArray data = file.readAll();
  if (file.error() != QFileDevice::NoError) return TRead::Failed;
  *doc = TIniDocument::FromBytes(data);
  return TRead::Done;
}
}  // namespace

TIniFile::Loaded TIniFile::Load() const {
  Loaded loaded;
  // A missing file reads as empty, or as its starting file; one that is
  // there but cannot be read must not be overwritten. An unreadable starting
  // file only gives nothing to start from: it is never written.
  const TRead read = ReadDocument(fileName_, &loaded.doc);
  loaded.unreadable = read == TRead::Failed;
  if (read == TRead::Missing && !startingFileName_.isEmpty()) {
    ReadDocument(startingFileName_, &loaded.doc);
  }
  return loaded;
}

void TIniFile::Store(const TIniDocument& doc) const { SaveFileBytes(fileName_, doc.ToBytes()); }

template <class F>
auto TIniFile::Read(F&& read) const {
  // Inside an update reads see the changes not yet written. Outside one, an unreadable file simply
  // reads as empty, since the unreadable flag matters to Change alone.
  if (current_) return read(current_->doc);
  const Loaded loaded = Load();
  return read(loaded.doc);
}

template <class F>
void TIniFile::Change(F&& change) {
  if (current_) {
    // Thrown at the first change and not by BeginUpdate, so an update that only reads goes through
    // even when the file is unreadable.
    if (current_->unreadable) throw EFOpenError(fileName_);
    change(current_->doc);
    dirty_ = true;
    return;
  }
  // The file is loaded and stored for each single change, so a series of writes belongs between
  // BeginUpdate and EndUpdate. If the change throws, Store is not reached and the file stays as it
  // was.
  Loaded loaded = Load();
  if (loaded.unreadable) throw EFOpenError(fileName_);
  change(loaded.doc);
  Store(loaded.doc);
}

QString TIniFile::ReadString(const QString& section, const QString& key, const QString& def) const {
  return Read([&](const TIniDocument& d) { return d.ReadString(section, key, def); });
}

void TIniFile::WriteString(const QString& section, const QString& key, const QString& value) {
  Change([&](TIniDocument& d) { d.WriteString(section, key, value); });
}

int TIniFile::ReadInteger(const QString& section, const QString& key, int def) const {
  // A missing key is passed on as a null string, which leaves StrToIntDef as the one place where
  // def comes in.
  return StrToIntDef(ReadString(section, key, QString()), def);
}

void TIniFile::WriteInteger(const QString& section, const QString& key, int value) {
  WriteString(section, key, QString::number(value));
}

bool TIniFile::ReadBool(const QString& section, const QString& key, bool def) const {
  // Any number but zero counts as true, so a stored -1 reads as true although WriteBool writes 1.
  return ReadInteger(section, key, def ? 1 : 0) != 0;
}

void TIniFile::WriteBool(const QString& section, const QString& key, bool value) {
  WriteString(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

void TIniFile::DeleteKey(const QString& section, const QString& key) {
  Change([&](TIniDocument& d) { d.DeleteKey(section, key); });
}

void TIniFile::EraseSection(const QString& section) {
  Change([&](TIniDocument& d) { d.EraseSection(section); });
}

bool TIniFile::SectionExists(const QString& section) const {
  return Read([&](const TIniDocument& d) { return d.SectionExists(section); });
}

bool TIniFile::ValueExists(const QString& section, const QString& key) const {
  return Read([&](const TIniDocument& d) { return d.ValueExists(section, key); });
}

QStringList TIniFile::ReadSection(const QString& section) const {
  return Read([&](const TIniDocument& d) { return d.Keys(section); });
}

QStringList TIniFile::ReadSections() const {
  return Read([&](const TIniDocument& d) { return d.Sections(); });
}

// Updates nest: the outermost call loads the file and inner ones only raise the depth.
void TIniFile::BeginUpdate() {
  if (updateDepth_++ == 0) {
    current_ = Load();
    dirty_ = false;
  }
}

void TIniFile::EndUpdate() {
  if (updateDepth_ == 0 || --updateDepth_ > 0) return;
  // The update is over before Store runs, so if Store throws, later reads go to the file again and
  // not to the unsaved document. The reset is needed because a moved-from optional still counts as
  // holding a value.
  std::optional<Loaded> done = std::move(current_);
  current_.reset();
  if (dirty_ && done) {
    dirty_ = false;
    Store(done->doc);
  }
}

// A nested cancel only lowers the depth: the changes made so far stay in the document, and the
// outermost EndUpdate or CancelUpdate decides about them.
void TIniFile::CancelUpdate() {
  if (updateDepth_ == 0 || --updateDepth_ > 0) return;
  current_.reset();
  dirty_ = false;
}

// Rebuilds a list from a count and keys such as "item0". A count that is zero, negative or no
// number gives nullopt, while a positive count without any items gives an empty list.
std::optional<QStringList> ReadStoredList(const QString& countText, const QStringList& keys,
                                          const std::function<QString(int index)>& item) {
  const int count = StrToIntDef(TrimBlanks(countText), 0);
  if (count <= 0) return std::nullopt;
  // At most nine digits, so toInt cannot overflow, and no leading zeros, so "item01" is not a
  // second spelling of "item1".
  static const QRegularExpression itemKey(QStringLiteral("^item(0|[1-9][0-9]{0,8})$"),
                                          QRegularExpression::CaseInsensitiveOption);
  // The work follows the keys that are present and not the count, so a huge count costs nothing by
  // itself.
  std::vector<int> present;
  for (const QString& key : keys) {
    const auto m = itemKey.match(key);
    if (!m.hasMatch()) continue;
    const int index = m.captured(1).toInt();
    if (index < count) present.push_back(index);
  }
  std::sort(present.begin(), present.end());
  present.erase(std::unique(present.begin(), present.end()), present.end());

  QStringList list;
  int missingLeft = kMaxMissingItems;
  int next = 0;  // the index the list has reached
  for (const int index : present) {
    // Items 0 and 3 give the first item, two empty strings and the last item, as long as
    // missingLeft allows both. Once that allowance, shared by the whole list, is used up, later
    // items close up. Missing items after the last present one are not filled in, whatever the
    // count says.
    const int gap = std::min(index - next, missingLeft);
    for (int i = 0; i < gap; ++i) list << QString();
    missingLeft -= gap;
    list << item(index);
    next = index + 1;
  }
  return list;
}

}  // namespace pl
