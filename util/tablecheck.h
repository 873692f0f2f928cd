// The damaged-table check before a local-table update: every table file of the data folder is opened,
// and opened again in each of its index orders; a table that fails is written to the day's error report
// ("ErrorLog" + ddMMyyyyhhmm + ".TXT" in the folder) and loses its leftover index files, which the
// builders then add again.
#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

#include "util/progress.h"

namespace vd::util {

struct TableCheck {
  QString report;       // the report file, made empty first
  QStringList damaged;  // table file names, in folder order
  QString message;      // set when the check itself could not run
};

// `now` names the report and dates its lines. Nothing here stops the update.
TableCheck verificaTabelas(const QString& dataFolder, const QDateTime& now, Progress& progress);
// True when the table file opens and reads in its natural order and in every index order.
bool tabelaIntegra(const QString& dataFolder, const QString& tableFile);

}  // namespace vd::util
