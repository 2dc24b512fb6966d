#include "browser/Glyphmain.h"
#include "collections/packs.h"
#include "collections/tmpsel.h"
#include "platform/Application.h"
#include "platform/Help.h"
#include "resources/Resources.h"
#include "settings/GlyphFavos.h"

#include <memory>

int main(int argc, char* argv[]) {
  pl::TApplication app(argc, argv);
  app.setWindowIcon(pl::ApplicationIcon());
  pl::InstallHelpKey();
  QApplication::setEffectEnabled(Qt::UI_AnimateMenu);  // menus roll open

  // The windows, all hidden, in this order; the first is the main window.
  pl::TGlyphMainForm GlyphMainForm;
  // The main window destroys the favourites window when it closes.
  GlyphMainForm.SetFavorites(std::make_unique<pl::TFavorites>());
  pl::TTmpForm TmpForm;
  pl::TPackForm PackForm;
  GlyphMainForm.SetSideWindows(&TmpForm, &PackForm);

  // Closing the main window ends the program, whatever side window is open,
  // once its settings are saved (or their error box answered).
  app.setQuitOnLastWindowClosed(false);
  QObject::connect(&GlyphMainForm, &pl::TGlyphMainForm::Closed, &app, &pl::QuitAfterThisEvent);
  GlyphMainForm.show();
  return pl::TApplication::exec();
}
