#pragma once
// Starting other programs of the suite: an argument list, never a shell, so that no text taken from a
// setting or a file can turn into another command.
#include <QString>
#include <QStringList>
#include <optional>
#include <utility>
#include <vector>

namespace vd {

struct ProcessResult {
  bool started = false;  // false: the program could not be started (missing, not executable)
  int exitCode = -1;     // valid when started and it ended normally
  bool crashed = false;
  QString error;      // why it did not start or did not end normally
  QByteArray output;  // standard output and error together, when RunOptions::captureOutput
};

// What a run may add: variables set in the child's environment only (a secret the child reads from there
// rather than from its command line, where any user could list it), and whether its output is kept in the
// result instead of being passed through.
struct RunOptions {
  std::vector<std::pair<QString, QString>> environment;
  bool captureOutput = false;
  std::optional<int> timeoutMs;
};

// Starts `program` with `args` in `workingDir` (the program's own folder when empty) and waits until it
// ends, without a time limit unless `timeoutMs` is given (then it is killed after that long and the
// result says so).
ProcessResult runAndWait(const QString& program, const QStringList& args, const QString& workingDir = {},
                         std::optional<int> timeoutMs = std::nullopt);
ProcessResult runAndWait(const QString& program, const QStringList& args, const QString& workingDir,
                         const RunOptions& options);

// Starts the program and does not wait; answers whether it started.
bool startDetached(const QString& program, const QStringList& args, const QString& workingDir = {});

}  // namespace vd
