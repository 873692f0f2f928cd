#pragma once
// The screens and operations that the sale screen's keys and buttons open but that other parts of the
// program build (lookups, fiscal operations, payments, printouts, item cancellation). Each is reached by
// its name; a name nobody has registered yet tells the operator that it is not available in this version,
// so no key is ever silently ignored. The parts that build one register it here.
#include <QHash>
#include <QString>
#include <functional>

namespace riziza {

class TelasVenda {
 public:
  using Abertura = std::function<void()>;
  void registra(const QString& nome, Abertura abertura) { telas_[nome] = std::move(abertura); }
  bool registrada(const QString& nome) const { return telas_.contains(nome); }
  // Runs the screen or operation; not registered: the notice of `indisponivel`.
  void abre(const QString& nome) const;
  // "<what it is> ainda não está disponível nesta versão." for a known name, else with the name itself.
  static QString indisponivel(const QString& nome);

 private:
  QHash<QString, Abertura> telas_;
};

}  // namespace riziza
