#pragma once
// Qt's own texts (the standard buttons of Qt's and our message dialogs, input and file dialogs, edit menus)
// in Brazilian Portuguese, as the rest of the suite reads.
#include <QCoreApplication>
#include <QTranslator>

namespace vd {

// Loads Qt's Brazilian Portuguese translation from where Qt keeps its translations and installs it on the
// application (which owns it). Returns it, or nullptr, changing nothing, when it is not installed.
QTranslator* installQtPortuguese(QCoreApplication& app);

}  // namespace vd
