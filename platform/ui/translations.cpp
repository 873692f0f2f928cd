#include "platform/ui/translations.h"

#include <QLibraryInfo>

namespace vd {

QTranslator* installQtPortuguese(QCoreApplication& app) {
  auto* t = new QTranslator(&app);
  const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
  // qtbase holds the widgets' texts; the older all-in-one file stands in where only it exists.
  if (!t->load(QStringLiteral("qtbase_pt_BR"), folder) && !t->load(QStringLiteral("qt_pt_BR"), folder)) {
    delete t;
    return nullptr;
  }
  app.installTranslator(t);
  return t;
}

}  // namespace vd
