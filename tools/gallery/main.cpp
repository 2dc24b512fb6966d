// pl_gallery [SAMPLES_DIR]: rows of glyph speed buttons (raised, flat,
// disabled, pressed, down) over sample strips, the picture buttons, every
// picture, and buttons that open the about box and the help.
#include "platform/files/AppPaths.h"

#include "glyphwidgets/GlyphSpeedButton.h"
#include "platform/files/Bitmap.h"
#include "platform/widgets/Dialogs.h"
#include "platform/widgets/DropDownButton.h"
#include "platform/widgets/ErrorReport.h"
#include "platform/widgets/Help.h"
#include "resources/Resources.h"
#include "settings/About.h"

#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QLabel>
#include <QPushButton>

namespace {

pl::TBitmap Load(const QString& dir, const QString& name) {
  pl::TBitmap b;
  try {
    b.LoadFromFile(QDir(dir).filePath(name));
  } catch (const std::exception&) {
    // A reading failure is a finding: a missing sample leaves its row empty.
  }
  return b;
}

}  // namespace

int main(int argc, char* argv[]) {
  // Must come before the icon and the widgets, which need a running application. Declared first,
  // it is also destroyed last, after the window.
  QApplication app(argc, argv);
  QApplication::setWindowIcon(pl::ApplicationIcon());
  pl::InstallHelpKey();
  const QString samples =
      argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(PL_SAMPLES_DIR);

  // Lives on the stack and owns the widgets created with new below, which are deleted along with
  // it.
  QWidget window;
  window.setWindowTitle(QStringLiteral("Pictolumina widgets"));
  window.resize(420, 330);

  const char* states[] = {"raised", "flat", "disabled", "pressed", "down"};
  for (int i = 0; i < 5; ++i) {
    auto* caption = new QLabel(QString::fromLatin1(states[i]), &window);
    caption->setGeometry(10 + 60 * i, 8, 56, 16);
  }
  // 16 px 4 images 24-bit, 16 px single image, 16 px 4 images 16-colour,
  // 24 px 4 images 24-bit, 24 px 2 images 16-colour.
  const char* rows[] = {"disk_tc.bmp", "folder_tc.bmp", "arrowleft.bmp", "folder24.bmp",
                        "heart24.bmp"};
  for (int r = 0; r < 5; ++r) {
    const pl::TBitmap glyph = Load(samples, QString::fromLatin1(rows[r]));
    auto* panel = new QWidget(&window);  // a group per row
    panel->setGeometry(10, 28 + 34 * r, 300, 28);
    for (int i = 0; i < 5; ++i) {
      auto* b = new pl::TGlyphSpeedButton(panel);
      b->setObjectName(QStringLiteral("Row%1State%2").arg(r).arg(i));
      b->setGeometry(60 * i, 0, 25, 25);
      b->SetGlyph(glyph);
      // The images in a strip are square, so width over height counts them: 96 x 24 gives 4. A
      // bitmap that failed to load may have height 0; it counts as one image, which also avoids
      // dividing by zero.
      b->SetNumGlyphs(glyph.Height() ? glyph.Width() / glyph.Height() : 1);
      b->SetGroupIndex(1);
      b->SetHint(QStringLiteral("%1 images, %2").arg(b->NumGlyphs()).arg(states[i]));
      // The column number follows the order of states[]. The raised and pressed columns keep the
      // button's defaults.
      if (i == 1) b->SetFlat(true);
      if (i == 2) b->setEnabled(false);
      if (i == 4) b->SetDown(true);
    }
  }

  auto* about = new pl::TDropDownButton(&window);
  about->setGeometry(330, 8, 57, 57);
  about->SetFlat(true);
  about->SetLayout(pl::TDropDownButton::blGlyphTop);
  about->SetGlyph(QPixmap(QStringLiteral(":/pictures/about.png")));
  about->setText(QStringLiteral("&About"));
  about->SetHint(QStringLiteral("About this Norwick App!"));
  // Capturing the window by reference is sound because it outlives the event loop, and as the
  // connection's context it ends the connection when destroyed.
  pl::ConnectGuarded(about, &QToolButton::clicked, &window, [&window] {
    pl::TAboutBox box(&window);
    pl::ShowModal(&box);
  });

  auto* menu = new QMenu(&window);
  menu->addAction(QStringLiteral("/home/me/glyphs"));
  menu->addAction(QStringLiteral("/home/me/packs/arrows.plk"));
  auto* dropdown = new pl::TDropDownButton(&window);
  dropdown->setGeometry(395, 40, 15, 25);
  dropdown->SetDropDownMenu(menu);

  auto* help = new QPushButton(QIcon(QStringLiteral(":/pictures/help.png")),
                               QStringLiteral("&Help"), &window);
  help->setGeometry(330, 80, 75, 25);
  pl::ConnectGuarded(help, &QPushButton::clicked, &window, [] {
    // The file is set on each click, before the topic is asked for.
    pl::SetHelpFile(pl::HelpFilePath());
    pl::HelpContext(2);
  });
  pl::SetHelpContext(help, 70);

  // Every picture, in a row, on the button face.
  int x = 10;
  int y = 205;
  QDirIterator it(QStringLiteral(":/pictures"));
  QStringList pictures;
  while (it.hasNext()) pictures << it.next();
  // The iterator promises no order, so the paths are sorted to give the same layout on every run.
  pictures.sort();
  for (const QString& path : pictures) {
    const QPixmap pix(path);
    // Starts a new row when the picture's right edge would pass 410, which leaves a margin of 10
    // in the 420-wide window. At x = 390 a 32-pixel picture would end at 422, so it moves to x =
    // 10, 40 pixels further down.
    if (x + pix.width() > 410) {
      x = 10;
      y += 40;
    }
    auto* label = new QLabel(&window);
    label->setPixmap(pix);
    label->setToolTip(QFileInfo(path).baseName());
    label->setGeometry(x, y, pix.width(), pix.height());
    x += pix.width() + 8;
  }

  window.show();
  return QApplication::exec();
}
