/*
 * Resolves a program's path, runs it from its own folder and reports how the run went.
 */
#include "riziza/programasexternos.h"

#include <QDir>
#include <QFileInfo>

#include "platform/core/paths.h"
#include "platform/core/process.h"

namespace riziza {

ProgramaExecutado ExecutaProgramaEspera(const QString& programa, const QStringList& parametros, int limiteMs) {
  ProgramaExecutado r;
  const QString caminho = vd::mapWindowsPath(programa.trimmed());
  if (caminho.isEmpty()) return r;
  const QFileInfo arquivo(QDir(vd::programFolder()).absoluteFilePath(caminho));
  if (!arquivo.isFile() || !arquivo.isExecutable()) return r;
  const vd::ProcessResult p =
      vd::runAndWait(arquivo.absoluteFilePath(), parametros, arquivo.absolutePath(), std::optional<int>(limiteMs));
  r.iniciado = p.started;
  // A program that never started does not count as ended, and only the "timed out" error text
  // marks one that outlasted the wait.
  r.terminou = p.started && p.error != u"timed out";
  r.codigo = p.exitCode;
  return r;
}

}  // namespace riziza
