/*
 * Runs a child through QProcess and folds the outcome into a ProcessResult; the overload with a
 * bare timeout only fills a RunOptions and calls the other one. The calling thread blocks until
 * the child has ended, so no event loop is needed.
 */
#include "platform/core/process.h"

#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>

namespace vd {

static QString folderOf(const QString& program, const QString& workingDir) {
  if (!workingDir.isEmpty()) return workingDir;
  return QFileInfo(program).absolutePath();
}

ProcessResult runAndWait(const QString& program, const QStringList& args, const QString& workingDir,
                         std::optional<int> timeoutMs) {
  RunOptions options;
  options.timeoutMs = timeoutMs;
  return runAndWait(program, args, workingDir, options);
}

ProcessResult runAndWait(const QString& program, const QStringList& args, const QString& workingDir,
                         const RunOptions& options) {
  const std::optional<int> timeoutMs = options.timeoutMs;
  ProcessResult r;
  QProcess p;
  p.setProgram(program);
  p.setArguments(args);
  p.setWorkingDirectory(folderOf(program, workingDir));
  p.setProcessChannelMode(options.captureOutput ? QProcess::MergedChannels : QProcess::ForwardedChannels);
  // The given variables are laid over a copy of this process's environment, replacing equal names;
  // with none given the child simply inherits it.
  if (!options.environment.empty()) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const auto& [name, value] : options.environment) env.insert(name, value);
    p.setProcessEnvironment(env);
  }
  p.start();
  if (!p.waitForStarted(-1)) {
    r.error = p.errorString();
    return r;
  }
  r.started = true;
  if (!p.waitForFinished(timeoutMs ? *timeoutMs : -1)) {
    r.error = QStringLiteral("timed out");
    // kill only sends the signal; the second wait collects the child before the QProcess is
    // destroyed. On this path exitCode stays -1 and output stays empty, even when capture was
    // asked for.
    p.kill();
    p.waitForFinished(-1);
    r.crashed = true;
    return r;
  }
  if (options.captureOutput) r.output = p.readAll();
  r.crashed = p.exitStatus() != QProcess::NormalExit;
  // A crashed child has no meaningful exit code, so the default -1 is kept.
  r.exitCode = r.crashed ? -1 : p.exitCode();
  if (r.crashed) r.error = p.errorString();
  return r;
}

bool startDetached(const QString& program, const QStringList& args, const QString& workingDir) {
  return QProcess::startDetached(program, args, folderOf(program, workingDir));
}

}  // namespace vd
