/*
 * Opens TCP port 3050 through whichever firewall tool is installed, trying ufw before firewalld,
 * and reports the outcome as a value with a message for the user.
 */
#include "util/firewall.h"

#include <QStandardPaths>
#include <QStringList>
#include <utility>
#include <vector>

#include "platform/core/process.h"

namespace vd::util {

namespace {

constexpr int kToolWaitMs = 60000;

// Runs the commands in order and stops at the first that fails, so a later one can rely on those
// before it. The time limit applies to each command, not to the whole list.
FirewallOutcome run(const QString& tool, const std::vector<QStringList>& commands) {
  for (const QStringList& args : commands) {
    RunOptions o;
    o.captureOutput = true;
    o.timeoutMs = kToolWaitMs;
    const ProcessResult r = runAndWait(tool, args, {}, o);
    if (!r.started || r.crashed || r.exitCode != 0) {
      const QString why = r.started ? QString::fromLocal8Bit(r.output).trimmed() : r.error;
      return {false, QStringLiteral("Não foi possível liberar a porta 3050 (Firebird) no firewall: ") + why};
    }
  }
  return {true, {}};
}

}  // namespace

FirewallOutcome openFirebirdPort() {
  const QString ufw = QStandardPaths::findExecutable(QStringLiteral("ufw"));
  if (!ufw.isEmpty())
    return run(ufw, {{QStringLiteral("allow"), QStringLiteral("3050/tcp"), QStringLiteral("comment"),
                      QStringLiteral("Firebird")}});
  const QString firewalld = QStandardPaths::findExecutable(QStringLiteral("firewall-cmd"));
  // --permanent changes only the stored configuration; the reload then brings the rule into the
  // running firewall.
  if (!firewalld.isEmpty())
    return run(firewalld,
               {{QStringLiteral("--permanent"), QStringLiteral("--add-port=3050/tcp")}, {QStringLiteral("--reload")}});
  return {false, QStringLiteral("Nenhum firewall (ufw ou firewalld) encontrado: a porta 3050 (Firebird) não foi "
                                "alterada.")};
}

}  // namespace vd::util
