#include "browser/Glyphmain.h"
#include "collections/packs.h"
#include "collections/tmpsel.h"
#include "platform/Application.h"
#include "platform/Help.h"
#include "resources/Resources.h"
#include "settings/GlyphFavos.h"

#include <QSessionManager>

#include <memory>

int main(int argc, char* argv[]) {
  pl::TApplication app(argc, argv);
  app.setWindowIcon(pl::ApplicationIcon());
  pl::InstallHelpKey();
  pl::EnableMenuAnimation();

  // The windows, all hidden, in this order; the first is the main window.
  pl::TGlyphMainForm GlyphMainForm;
  // The main window destroys the favourites window when it closes.
  GlyphMainForm.SetFavorites(std::make_unique<pl::TFavorites>());
  pl::TTmpForm TmpForm;
  pl::TPackForm PackForm;
  GlyphMainForm.SetSideWindows(&TmpForm, &PackForm);

  // Closing the main window ends the program, whatever side window is open.
  // exit(), not quit(): quit() would ask every window to close again, and
  // the pack editor would ask about the glyphs the user just gave up.
  app.setQuitOnLastWindowClosed(false);
  QObject::connect(
      &GlyphMainForm, &pl::TGlyphMainForm::Closed, &app, [] { QCoreApplication::exit(0); },
      Qt::QueuedConnection);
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
