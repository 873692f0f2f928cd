#pragma once
// Inside the TXT reader: one line split into its fields with the conversions of the layout, and the state of
// one reading. Record handlers are spread over leitortxt*.cpp by part of the document.
#include <QStringList>

#include "nfevendrino/leitortxt.h"

namespace nfevendrino::leitura {

using vd::Currency;
using vd::TDateTime;

// One record of the file: its identifier and fields 1..n, read by the layout's kinds. Every failure names the
// line, the record and the field.
class Campos {
 public:
  Campos(int linha, QString id, QStringList campos) : linha(linha), id(std::move(id)), campos_(std::move(campos)) {}

  const int linha;
  const QString id;

  // Field n (1-based) as written; "" when the line has fewer fields.
  QString t(int n) const { return n >= 1 && n <= campos_.size() ? campos_[n - 1] : QString(); }
  bool vazio(int n) const { return t(n).trimmed().isEmpty(); }
  int inteiro(int n, bool obrigatorio = false) const;
  // Amount: a decimal with "." or "," rounded to 2 places. Rate: kept to 4 places.
  Currency valor(int n, bool obrigatorio = false) const { return decimal(n, obrigatorio).rounded(2); }
  Currency taxa(int n, bool obrigatorio = false) const { return decimal(n, obrigatorio).rounded(4); }
  // A unit value with the given decimals (2 to 6), halves away from zero; empty gives 0.
  double unitario(int n, int decimais) const;
  // "YYYY-MM-DD" (anything after the day, such as a time, is ignored); required.
  TDateTime data(int n) const;
  // The same date with the time of day now.
  TDateTime dataComHoraAtual(int n) const;
  // "DD/MM/YYYY"; required.
  TDateTime dataLocal(int n) const;
  // "hh:mm:ss" or "hh:mm"; nullopt when empty.
  std::optional<TDateTime> hora(int n) const;

  [[noreturn]] void erro(const QString& texto) const;
  [[noreturn]] void invalido(int n, const char* tipo) const;

 private:
  Currency decimal(int n, bool obrigatorio) const;
  void exigido(int n) const;
  QStringList campos_;
};

struct Estado {
  explicit Estado(const ContextoLeitura& c) : contexto(c) {}
  const ContextoLeitura& contexto;
  vd::nfe::TNFe nfe;
  QString adicionalProduto;       // H field 2, for the next I
  Currency baseRetida, stRetido;  // N08 fields 3 and 4 over all items
  Currency descontosItens;        // I field 17 over all items
  Currency foraDoTotal;           // I field 10 of the items that do not add to the invoice total
  bool temItem = false;

  // The item the tax and detail records complete: the last one an I record created.
  vd::nfe::TDetCollectionItem& itemAtual(const Campos& r);
};

// Record handlers by part of the document.
void cabecalho(Estado& e, const Campos& r);  // A to GA
void itens(Estado& e, const Campos& r);      // H, I, J, K, L, L01 to L117
void tributos(Estado& e, const Campos& r);   // N02 to UA
void totais(Estado& e, const Campos& r);     // W02 to ZB
void fechamento(Estado& e);                  // after the last line

}  // namespace nfevendrino::leitura
