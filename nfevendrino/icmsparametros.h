#pragma once
// The ICMS record of one product item when no taxation rule applies: its base, amount, tax substitution and
// Simples Nacional credit computed from the item, the invoice, the company, the registers and the general
// parameters; and the Simples Nacional records of both ways of taxing.
#include <QHash>
#include <QString>
#include <optional>

#include "nfevendrino/registro.h"
#include "nfevendrino/tributacao.h"
#include "platform/data/connection.h"

namespace nfevendrino {

class ICMSParametros {
 public:
  // `empresa` is the company code of the command line (the product's key); `decimais` those of every
  // formatted number; the item's own NF-e tax data are read only on `firebird`.
  ICMSParametros(vd::Connection& c, QString empresa, int decimais, const Linha& nota, const Linha& item,
                 const Linha& emp, bool firebird = true);

  // The record of a company outside the Simples Nacional regime, by the item's CST; empty for a CST of no
  // record.
  QString registroCST();
  // The record of a Simples Nacional company, by the item's CSOSN; empty for a code of no record. With
  // `regra` the values come from the item's taxation rule and its computed amounts.
  QString registroCSOSN(const TES* regra = nullptr, const TImpostosItem* valores = nullptr);

  // The item's base-determination modes (first character) and the IPI that enters the ICMS bases.
  QString modBC, modBCST;
  double ValorIPIBase = 0;

  // The quantities of the computation, as the last record left them.
  double BaseICMS = 0, BaseICMSReduzida = 0, ValorICMS = 0;
  double BaseICMSProprio = 0, ValorICMSProprio = 0, BaseICMSST = 0, BaseICMSSTReduzida = 0, ValorICMSST = 0,
         DeducaoICMSST = 0, BaseDeducaoICMSST = 0, RateioOutrasDespesas = 0;

 private:
  std::optional<QString> parametro(const char* codigo) const;
  bool sim(const char* codigo) const { return parametro(codigo) == QStringLiteral("Sim"); }
  bool nao(const char* codigo) const { return parametro(codigo) == QString::fromUtf8("Não"); }
  // The percentage of general parameter 4.18.186; nullopt without its row. A text that is no whole number
  // stops the writing.
  std::optional<int> percentualDeducao() const;
  std::optional<Linha> linha(const QString& sql, const vd::Params& params) const;
  std::optional<Linha> cliente() const;
  std::optional<Linha> produto() const;
  std::optional<Linha> situacao() const;
  bool devolucao() const;
  bool exibeICMS() const;
  bool aplicaSubstituicao() const;
  double liquido(double valor) const;
  QString fdt(double valor) const;
  // Rounded to cents as the "0.00" text reads back.
  static double R(double valor);

  void calculaBaseICMS();
  void calculaSubstituicao(bool x10);
  void preparaSimples();
  void proprioSimples(bool n10h);
  void substituicaoSimples();
  void retidoSimples();
  QString creditoSN(const TImpostosItem* valores);

  vd::Connection& c_;
  QString empresa_;
  int decimais_;
  const Linha& nota_;
  const Linha& item_;
  const Linha& emp_;
  mutable QHash<QString, std::optional<Linha>> lidas_;
};

}  // namespace nfevendrino
