// The sale's price table: the customer's own, or a cycle through the company's tables (Alt+T).
#include "platform/ui/guard.h"
#include "riziza/entradaitens_p.h"
#include "riziza/vendariziza.h"
#include "shared/acesso.h"
#include "shared/dialogos.h"
#include "shared/parametros.h"

namespace riziza {

using namespace itens;

namespace {

// The prefix takes 10 of the 20 characters, so 10 remain for the description: "PROMOCAO VERAO"
// shows as "Produto - PROMOCAO V".
QString legenda(const QString& descricao) {
  return (QStringLiteral("Produto - ") + descricao).left(20);
}

}  // namespace

// Steps through the tables by ascending TP_ID, one per call, and returns the caption to show. With
// tables 3 and 7, successive calls select 3, 7, none, then 3 again.
QString TFVendaRiziza::ProximaTabelaPreco(const QString& atual) {
  if (!db().isFirebird()) {
    sale.IdTabelaPreco = 0;
    RecusaProduto(QStringLiteral("Atenção! Funcionalidade Tabela de Preços disponível apenas para versão Firebird!"));
  }
  const QString direito = QStringLiteral("4.19.04.003");
  // The right is checked only while PedidoAtual is blank. A supervisor's release counts only if
  // that supervisor holds the same right.
  if (sale.PedidoAtual.trimmed().isEmpty() && !::funcoes::TemPermissao(sessao().UsuarioLogado, direito)) {
    login.UsuarioAnterior = sessao().UsuarioLogado;
    const auto lib = ::funcoes::PedeSenhaSupervisor(direito);
    if (!lib.Liberado || !::funcoes::TemPermissao(lib.UsuarioSupervisor, direito)) {
      ::funcoes::MensagemSistema(
          QStringLiteral("Usuário sem permissão para utilizar Tabela de Preços! - (4.19.04.003 - "
                         "Vender com Tabela de Preços Balcão/Orçam.)"));
      // Must come before abortSilently, which does not return.
      sessao().UsuarioLogado = login.UsuarioAnterior;
      vd::abortSilently();
    }
  }
  // The next table of the company after the one shown; past the last one the sale has none.
  const auto r = db().selectFirst(
      QStringLiteral("TP_ID, TP_DESCRICAO"),
      QStringLiteral("from tabelapreco where tp_empresa = :Empresa and tp_id > :Ultimo order by tp_id"),
      {{"Empresa", sessao().Empresa}, {"Ultimo", cicloTabelaPreco_.value_or(-2147483647)}});
  // Also reached when the company has no tables at all. Clearing the position makes the next call
  // start again from the lowest id.
  if (!r) {
    sale.IdTabelaPreco = 0;
    cicloTabelaPreco_.reset();
    return QStringLiteral("Produto");
  }
  Q_UNUSED(atual);
  sale.IdTabelaPreco = r->value(QStringLiteral("TP_ID")).toInt();
  cicloTabelaPreco_ = sale.IdTabelaPreco;
  const QString descricao = itens::texto(*r, "TP_DESCRICAO");
  if (gravacao)
    gravacao->LogOperacao(*this, {}, {},
                          QStringLiteral("Tabela de Preço \"") + QString::number(sale.IdTabelaPreco) +
                              QStringLiteral(" - ") + descricao + QStringLiteral("\" selecionada"),
                          QStringLiteral("Venda Balcão "));
  return legenda(descricao);
}

// Both fields are cleared before the lookup, so a previous customer's table cannot linger when
// this one has none; the caller then gets padrao back. The cycle position stays empty even when a
// table is found, so the next Alt+T starts at the company's first table.
QString TFVendaRiziza::TabelaPrecoCliente(const QString& padrao, const QString& cliente) {
  cicloTabelaPreco_.reset();
  sale.IdTabelaPreco = 0;
  if (!db().isFirebird()) return padrao;
  const auto r = db().selectFirst(QStringLiteral("TP_DESCRICAO, TP_ID"),
                                  QStringLiteral("FROM TABELAPRECO INNER JOIN CLIENTE ON (TP_ID = CLI_IDTABELAPRECO) "
                                                 "WHERE TP_EMPRESA = :EMPRESA AND CLI_CODIGO = :CLI"),
                                  {{"EMPRESA", sessao().Empresa}, {"CLI", cliente}});
  // The inner join also gives no row when the customer's table belongs to another company.
  if (!r) return padrao;
  sale.IdTabelaPreco = r->value(QStringLiteral("TP_ID")).toInt();
  return legenda(itens::texto(*r, "TP_DESCRICAO"));
}

}  // namespace riziza
