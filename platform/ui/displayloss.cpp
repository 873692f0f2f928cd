/*
 * Puts a handler in front of Qt's current message handler, passes each message on, and ends the
 * process when the message reports a broken X11 connection.
 */
#include "platform/ui/displayloss.h"

#include <unistd.h>

#include <QString>
#include <QtGlobal>
#include <cstdio>

namespace vd {

namespace {

QtMessageHandler previousHandler = nullptr;

void handler(QtMsgType type, const QMessageLogContext& context, const QString& message) {
  if (previousHandler) {
    previousHandler(type, context, message);
  } else {
    std::fprintf(stderr, "%s\n", qPrintable(message));
  }
  if (message.startsWith(QLatin1String("The X11 connection broke"))) {
    // _exit() flushes no stdio buffers and runs no static destructors, so the report is flushed
    // here first.
    std::fflush(stderr);
    ::_exit(1);
  }
}

}  // namespace

void endAtOnceWhenTheDisplayIsLost() {
  // A second installation would record handler() as its own predecessor, and it would then call
  // itself without end.
  if (previousHandler) return;
  previousHandler = qInstallMessageHandler(handler);
}

}  // namespace vd
