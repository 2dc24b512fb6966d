#include "browser/CommandLine.h"
#include "browser/Glyphmain.h"
#include "collections/packs.h"
#include "collections/tmpsel.h"
#include "platform/widgets/Application.h"
#include "platform/widgets/Help.h"
#include "resources/Resources.h"
#include "settings/GlyphFavos.h"

#include <QFile>
#include <QSessionManager>

#include <cstdio>
#include <memory>

namespace {

void Print(std::FILE* to, const QString& text) { std::fputs(text.toLocal8Bit().constData(), to); }

}  // namespace

int main(int argc, char* argv[]) {
  // Read before the application object: --help and --version need no display.
  QStringList args;
  for (int i = 1; i < argc; ++i) args << QFile::decodeName(argv[i]);
  const pl::TCommandLine commandLine = pl::ParseCommandLine(args);
  switch (commandLine.Action) {
    case pl::TCommandLine::ShowHelp:
      Print(stdout, pl::CommandLineHelp());
      return 0;
    case pl::TCommandLine::ShowVersion:
      Print(stdout, pl::VersionText() + QLatin1Char('\n'));
      return 0;
    case pl::TCommandLine::Misuse:
      Print(stderr, QStringLiteral("pictolumina: %1\n%2\nTry 'pictolumina --help'.\n")
                        .arg(commandLine.Error, pl::UsageLine()));
      return 2;
    case pl::TCommandLine::Run:
      break;
  }

  pl::TApplication app(argc, argv);
  app.setWindowIcon(pl::ApplicationIcon());
  // Ties the windows to the installed menu entry (its icon, on Wayland).
  QGuiApplication::setDesktopFileName(QStringLiteral("com.example.pictolumina"));
  pl::InstallHelpKey();
  pl::EnableMenuAnimation();

  // The windows, all hidden, in this order; the first is the main window.
  pl::TGlyphMainForm GlyphMainForm;
  // The main window destroys the favourites window when it closes.
  GlyphMainForm.SetFavorites(std::make_unique<pl::TFavorites>());
  pl::TTmpForm TmpForm;
  pl::TPackForm PackForm;
  GlyphMainForm.SetSideWindows(&TmpForm, &PackForm);
  // Opened in place of the stored source when the window first shows.
  if (!commandLine.Source.isEmpty()) GlyphMainForm.OpenSourceFromCommandLine(commandLine.Source);

  // Closing the main window ends the program, whatever side window is open,
  // once its settings are saved (or their error box answered).
  app.setQuitOnLastWindowClosed(false);
  QObject::connect(&GlyphMainForm, &pl::TGlyphMainForm::Closed, &app, &pl::QuitAfterThisEvent);
#ifndef QT_NO_SESSIONMANAGER
  // The session ending closes the main window as the user would, so that the
  // settings are stored and unsaved pack glyphs are asked about; a No from
  // the user there keeps the session from ending.
  QObject::connect(
      &app, &QGuiApplication::commitDataRequest, &GlyphMainForm,
      [&](QSessionManager& manager) {
        if (!GlyphMainForm.isVisible()) return;
        if (!manager.allowsInteraction()) {
          if (!PackForm.HasUnsavedGlyphs()) GlyphMainForm.close();
          return;
        }
        const bool closed = GlyphMainForm.close();
        manager.release();
        if (!closed) manager.cancel();
      },
      Qt::DirectConnection);
#endif
  GlyphMainForm.show();
  return pl::TApplication::exec();
}
