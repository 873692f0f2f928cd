#pragma once
// Starting other programs of the suite: an argument list, never a shell, so that no text taken from a
// setting or a file can turn into another command.
#include <QString>
#include <QStringList>
#include <optional>

namespace vd {

struct ProcessResult {
  bool started = false;  // false: the program could not be started (missing, not executable)
  int exitCode = -1;     // valid when started and it ended normally
  bool crashed = false;
  QString error;  // why it did not start or did not end normally
};

// Starts `program` with `args` in `workingDir` (the program's own folder when empty) and waits until it
// ends, without a time limit unless `timeoutMs` is given (then it is killed after that long and the
// result says so).
ProcessResult runAndWait(const QString& program, const QStringList& args, const QString& workingDir = {},
                         std::optional<int> timeoutMs = std::nullopt);

// Starts the program and does not wait; answers whether it started.
bool startDetached(const QString& program, const QStringList& args, const QString& workingDir = {});

}  // namespace vd
