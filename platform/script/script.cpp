/*
 * Gathers what the host offers and the script's text into one Program, then hands that Program to
 * the interpreter under the stored limits. Names are lower-cased into tables of indexes, while the
 * values and functions sit in vectors beside them. A run needs a successful compile first, and
 * starting a new compile withdraws the earlier permission even if the new text fails.
 */
#include "platform/script/script.h"

#include "platform/script/script_p.h"

namespace vd::script {

// Members are set in declaration order, so message() finds line_ and text_ ready when bytes_ is
// built from it.
ScriptError::ScriptError(int line, QString text) : line_(line), text_(std::move(text)), bytes_(message().toUtf8()) {}

QString ScriptError::message() const {
  return line_ > 0 ? QStringLiteral("Linha %1: %2").arg(line_).arg(text_) : text_;
}

struct Script::Impl {
  detail::Program program;
  Limits limits;
  bool compiled = false;
};

Script::Script() : d(std::make_unique<Impl>()) {}
Script::~Script() = default;

void Script::addVariable(const QString& name, const QVariant& value) {
  auto& p = d->program;
  QVariant v = value;
  // Host values are given in the script's own kinds.
  switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
      v = value.toLongLong();
      break;
    case QMetaType::Float:
    case QMetaType::Double:
      v = value.toDouble();
      break;
    case QMetaType::Bool:
      break;
    default:
      v = value.toString();
  }
  const QString k = name.toLower();
  // A name added again keeps its index and changes only its value.
  if (const auto it = p.hostVariables.find(k); it != p.hostVariables.end()) {
    p.hostValues[*it] = v;
    return;
  }
  p.hostVariables.insert(k, int(p.hostValues.size()));
  p.hostValues.push_back(v);
}

void Script::addFunction(const QString& name, int minArgs, int maxArgs, HostFunction f) {
  auto& p = d->program;
  p.hostFunctionIndex.insert(name.toLower(), int(p.hostFunctions.size()));
  p.hostFunctions.push_back({name, minArgs, maxArgs, std::move(f)});
}

void Script::setLimits(const Limits& limits) {
  d->limits = limits;
}

void Script::addUnit(const QString& source) {
  detail::parseUnit(d->program, source);
}

void Script::compile(const QString& source) {
  d->compiled = false;
  detail::parseProgram(d->program, source);
  d->compiled = true;
}

void Script::run() {
  if (!d->compiled) throw ScriptError(0, QStringLiteral("O script não foi compilado"));
  detail::execute(d->program, d->limits);
}

}  // namespace vd::script
