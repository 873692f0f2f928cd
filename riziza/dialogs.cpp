#include "dialogs.h"

#include <QApplication>
#include <QMessageBox>
#include <QWidget>

#include <stdexcept>

namespace riziza {

namespace {
std::shared_ptr<Dialogs>& current() {
  static std::shared_ptr<Dialogs> d;
  return d;
}
int& gateDepth() {
  static int depth = 0;
  return depth;
}
}  // namespace

void WidgetDialogs::show(const DialogRequest& r) {
  QMessageBox::Icon icon = QMessageBox::NoIcon;
  switch (r.kind) {
    case DialogKind::Error: icon = QMessageBox::Critical; break;
    case DialogKind::Information: icon = QMessageBox::Information; break;
    case DialogKind::Warning: icon = QMessageBox::Warning; break;
    default: break;
  }
  QMessageBox box(icon, r.title, r.text, QMessageBox::Ok, QApplication::activeWindow());
  if (r.kind == DialogKind::Notice) {
    QFont f = box.font();
    f.setBold(true);
    f.setPointSize(12);
    box.setFont(f);
    box.setMinimumSize(600, 250);
  }
  box.exec();
}

bool WidgetDialogs::ask(const DialogRequest& r) {
  return QMessageBox::question(QApplication::activeWindow(), r.title, r.text, QMessageBox::Yes | QMessageBox::No) ==
         QMessageBox::Yes;
}

void ScriptedDialogs::show(const DialogRequest& r) {
  shown.push_back(r);
  if (onShow) onShow(r);
}

bool ScriptedDialogs::ask(const DialogRequest& r) {
  shown.push_back(r);
  if (onShow) onShow(r);
  if (answers_.empty()) throw std::logic_error(("unexpected question: " + r.text).toStdString());
  const bool a = answers_.front();
  answers_.pop_front();
  return a;
}

QStringList ScriptedDialogs::texts() const {
  QStringList t;
  for (const auto& r : shown) t << r.text;
  return t;
}

Dialogs& dialogs() {
  auto& d = current();
  if (!d) d = std::make_shared<WidgetDialogs>();
  return *d;
}

void setDialogs(std::shared_ptr<Dialogs> d) { current() = std::move(d); }

void InputGate::block() { gateDepth() = 1; }
void InputGate::unblock() { gateDepth() = 0; }
bool InputGate::blocked() { return gateDepth() > 0; }

void guarded(const std::function<void()>& handler) {
  try {
    handler();
  } catch (const SilentAbort&) {
  } catch (const std::exception& e) {
    InputGate::unblock();
    dialogs().show({DialogKind::Error, QStringLiteral("VENDRINO - Venda Balcão"), QString::fromStdString(e.what())});
  }
  InputGate::unblock();
}

void MensagemSistema(const QString& text) {
  InputGate::unblock();
  dialogs().show({DialogKind::Notice, QStringLiteral("VENDRINO - Sistemas Comerciais"), text});
}

void MensagemRiziza(const QString& text, const QString& kind) {
  InputGate::unblock();
  dialogs().show({kind == QLatin1String("E") ? DialogKind::Error : DialogKind::Information,
                  QStringLiteral("VENDRINO - Venda Balcão"), text});
}

}  // namespace riziza
