#pragma once

// What the main window needs of a pack as a source of glyphs, apart from its
// windows: which paths are packs, and the unpacking of a large pack into a
// folder that is then searched like a directory of glyph files.

#include <QString>

#include <functional>

namespace pl {

// A path is a pack when the extension of its last component (from its last
// "." on) is exactly ".plk"; letter case counts, so "x.PLK" is a directory.
bool IsPackPath(const QString& path);

// The name under which a glyph of the given stored name is unpacked: the part
// after its last "\" or "/", leading blanks kept. Empty when that part cannot
// name a file inside the folder ("", ".", "..", or one holding a NUL), which
// would land on the folder itself or outside it.
QString UnpackedFileName(const QString& storedName);

// Writes every glyph of the pack into folder as a BMP file named by
// UnpackedFileName, in pack order, each written and let go before the next is
// read; a later glyph of a name overwrites an earlier one, and a glyph whose
// name gives no file is left out. opened runs once the pack is open for
// reading. Throws what reading the pack or writing a file throws (the pack's
// errors, EFCreateError, EWriteError); the files written before stay. Returns
// the number of glyphs read.
int UnpackGlyphs(const QString& pack, const QString& folder, const std::function<void()>& opened);

class TFileOperation;

// The folder into which large packs are unpacked for browsing: "Tmp" in the
// program's data folder. The program marks the folder it makes, and deletes
// only a folder with its mark: a "Tmp" that the user made (or a link named
// so) is never deleted nor written into. With such a folder in the way, the
// glyphs go into a folder of the program's own beside it ("Tmp-XXXXXX"),
// which goes again as "Tmp" would.
class TTmpFolder {
 public:
  // The hidden file that marks a folder as the program's own.
  static constexpr char kMark[] = ".pictolumina-tmp";

  explicit TTmpFolder(QString path = {});

  // The folder in use: the standard one until a foreign folder forced
  // another.
  const QString& Path() const { return path_; }
  // Sets the standard folder (tests keep theirs elsewhere).
  void SetPath(const QString& path);

  // Makes an empty folder of the program's own for the next pack and returns
  // its path: the folder in use is deleted first when it is the program's.
  // When no folder can be made, returns the path all the same; writing the
  // first glyph then fails and says so.
  QString Renew(TFileOperation& remover);
  // Deletes the folder in use, silently, when it is the program's own; a
  // folder that cannot be deleted stays.
  void Remove(TFileOperation& remover);

  // Whether path is a real folder (not a link) that carries the mark.
  static bool IsOwnFolder(const QString& path);

 private:
  QString standard_;
  QString path_;
};

}  // namespace pl
