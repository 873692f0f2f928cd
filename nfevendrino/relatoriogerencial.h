#pragma once
// The management report of the issued NF-e: the company's invoices of a period in the chosen status groups,
// narrowed by one filter (CFOP, state, customer or city, every value bound), each row with the values computed
// from its items (products, IPI, PIS, COFINS, ISSQN) and the header's ICMS, the rows of each report tab and
// their totals, and the correction letters of an invoice.
#include <QString>
#include <memory>
#include <optional>

#include "nfevendrino/auditoria.h"
#include "platform/data/connection.h"
#include "platform/report/datasource.h"

namespace nfevendrino {

enum class FiltroGerencial { Todos, CFOP, Estados, Cliente, Cidade };

struct CriterioGerencial {
  QString dataInicial, dataFinal;  // "dd/MM/yyyy" as typed
  bool Digitacao = true, Assinada = true, Impressa = true, Cancelada = true;
  FiltroGerencial filtro = FiltroGerencial::Todos;
  QString cfop;  // as the masked edit holds it ("5.102", ".")
  QString estado, cliente, nomeCliente, cidade;
};

// The CFOP without its dot: four characters taken whole, otherwise the first and the third to fifth; the
// empty mask (".") gives an empty text.
QString CFOPSemPonto(const QString& edit);

// The report's tabs, in their order.
enum class AbaGerencial { Digitacao, Assinada, Impressa, Cancelada, CartaCorrecao };

struct TotaisGerencial {
  double Produtos = 0, ICMS = 0, Frete = 0, Seguro = 0, Desconto = 0, OutrasDespesas = 0, ICMSST = 0, PIS = 0,
         COFINS = 0, IPI = 0, ISSQN = 0, NFe = 0;
};

class RelatorioGerencial {
 public:
  RelatorioGerencial(vd::Connection& c, const Auditoria& auditoria, QString empresa, QString tipoNota);

  // "Gerar Relatório": the right, general parameter 4.18.123 (the company's PIS/COFINS rates), the dates and at
  // least one status (each refusal its notice and false, nothing read), then the query with its computed values.
  bool Gerar(const CriterioGerencial& criterio);
  // Closes the report (entering the page again).
  void Fecha() {
    linhas_.reset();
    comCarta_.clear();
  }

  // Every row of the last report: the invoice's columns and VALORPRODUTO, VALORICMS, VALORIPI, VALORPIS,
  // VALORCOFINS, VALORISSQN. Null before the first report.
  std::shared_ptr<const vd::report::TableData> Linhas() const { return linhas_; }
  bool PisCofinsEmpresa() const { return pisCofinsEmpresa_; }

  // The rows a tab accepts, in the report's order, and their totals.
  QList<int> LinhasDaAba(AbaGerencial aba) const;
  TotaisGerencial Totais(AbaGerencial aba) const;
  // The tabs shown for the status groups chosen (the correction letters only for an NF-e).
  QList<AbaGerencial> AbasVisiveis(const CriterioGerencial& criterio) const;

  // The correction letters (NFCARTACORRECAO) of one invoice, by sequence.
  vd::ResultSet CartasCorrecao(int linha) const;

 private:
  void calcula(const vd::ResultSet& notas);
  bool aceita(AbaGerencial aba, int linha) const;

  vd::Connection& c_;
  const Auditoria& auditoria_;
  QString empresa_, tipo_;
  bool pisCofinsEmpresa_ = false;
  std::shared_ptr<vd::report::TableData> linhas_;
  QList<bool> comCarta_;
};

}  // namespace nfevendrino
