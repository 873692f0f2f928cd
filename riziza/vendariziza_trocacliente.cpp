// The change of customer during a sale (Alt+C). During item entry it only sends the operator back to the
// customer field, whose exit checks the new code; in the payment phase the new customer goes through the
// rules of a sale to it (blacklisted products, restriction, credit bureau date, overdue instalments, credit
// limit, with supervisor releases) before the order takes it.
#include "platform/core/format.h"
#include "platform/ui/guard.h"
#include "platform/ui/inputgate.h"
#include "riziza/carencia.h"
#include "riziza/entradaitens_p.h"
#include "riziza/senhariziza.h"
#include "riziza/vendariziza.h"
#include "shared/acesso.h"
#include "shared/dialogos.h"
#include "shared/parametros.h"
#include "shared/pedidos.h"

namespace riziza {

using namespace itens;

namespace {

const QString kModulo = QStringLiteral("Venda Balcão ");
const QString kDireitoLimite = QStringLiteral("4.01.11.016");

}  // namespace

// In the payment phase this never returns normally: refusal and success both end in abortSilently,
// so a caller cannot count on code placed after the call. The checks work on the screen fields,
// and PEDIVE keeps its old customer until they have passed.
void TFVendaRiziza::TrocaCliente() {
  auto& ctx = sessao();
  Database& d = db();
  if (!EmPagamento()) {
    TrataCabecalho(QStringLiteral("CLIENTE"));
    VPedv_Cliente->setFocus();
    VPedv_Cliente->selectAll();
    // The salesperson split of the order follows the customer.
    if (!sale.NumeroPedido.trimmed().isEmpty()) {
      d.transaction([&] {
        d.exec(QStringLiteral("DELETE FROM PEDIVEREPRESE WHERE PEDVR_EMPRESA = :E AND PEDVR_PEDIDO = :P"),
               {{"E", ctx.Empresa}, {"P", sale.NumeroPedido}});
      });
      ::funcoes::GravaRateioComissao(ctx.Empresa, sale.NumeroPedido, VPedv_Cliente->text().trimmed(), panel(3));
    }
    return;
  }

  TrataCabecalho(QStringLiteral("CLIENTE"));
  sale.RetornaPagamento = true;
  // Kept before a lookup screen can put another customer in these fields; recusa needs the former
  // values.
  const QString codigoAnterior = VPedv_Cliente->text();
  const QString legendaAnterior = PCliente->text();
  // Every refusal puts the previous customer back on the screen; the order keeps it.
  auto recusa = [&](const QString& texto) {
    ::funcoes::MensagemSistema(texto);
    VPedvv_Cobranca->setFocus();
    VPedv_Cliente->setText(codigoAnterior);
    PCliente->setText(legendaAnterior);
    setPanel(10, codigoAnterior + QStringLiteral(" - ") + legendaAnterior);
    // recusa leaves here and does not come back. The checks below rely on it: they call it without
    // a return of their own and then go on to use values such as *cli.
    vd::abortSilently();
  };
  const auto pedido = d.selectFirst(QStringLiteral("PEDV_NUMERO, PEDV_CLIENTE, PEDV_REPRESENTANTE"),
                                    QStringLiteral("FROM PEDIVE WHERE PEDV_EMPRESA = :E AND PEDV_NUMERO = :P"),
                                    {{"E", ctx.Empresa}, {"P", sale.NumeroPedido}});
  const QString representante = pedido ? itens::texto(*pedido, "PEDV_REPRESENTANTE") : QString();
  auto auditoria = [&](const QString& texto, const QString& cliente) {
    // Without a gravacao object the audit row is skipped and the change still goes on.
    if (gravacao) gravacao->LogOperacao(*this, sale.NumeroPedido, cliente, texto, kModulo);
  };
  // The fields are read at the moment of the call, so this must run after the lookup has filled in
  // the new customer.
  auto textoAlteracao = [&](const char* oQue) {
    return QString::fromUtf8(oQue) + VPedv_Cliente->text().trimmed() + QStringLiteral(" - ") + PCliente->text() +
           QStringLiteral(" /Repres. :") + representante;
  };

  const QString modelo = ::funcoes::LeParametroG(QStringLiteral("4.18.277"));
  // With another value of 4.18.277 no lookup opens, and the code already in the field is what gets
  // checked.
  if (modelo == u"Simples" || modelo == u"Completa") {
    sale.FormOrigemConsulta =
        modelo == u"Simples" ? QStringLiteral("FVendaRiziza") : QStringLiteral("FVendaRizizaCompleta");
    AbreTela(modelo == u"Simples" ? QStringLiteral("TFCons_ClientesB") : QStringLiteral("TFCons_Clientes"));
    // The dependant screen opens when none has been chosen yet and the customer has at least one
    // row in CLIDEPENDENTE.
    if (sale.CodigoDependente.trimmed().isEmpty() &&
        d.selectFirst(QStringLiteral("CLID_CODIGO"), QStringLiteral("FROM CLIDEPENDENTE WHERE CLID_CLIENTE = :C"),
                      {{"C", VPedv_Cliente->text().trimmed()}})) {
      sale.ChamadorDependente = QStringLiteral("FVendaRiziza");
      AbreTela(QStringLiteral("TFDependente"));
    }
    // The row is filed under the customer the order had when it was read above, while the text
    // names the new one.
    auditoria(textoAlteracao("Alteração de Cliente do Pedido pelo Venda Balcão para "),
              pedido ? itens::texto(*pedido, "PEDV_CLIENTE") : QString());
  }

  // Products of the order that the new customer may not buy.
  if (d.isFirebird()) {
    // The products found are joined into one text, such as " - 10-A - 12-B"; an empty text means
    // that no product of the order is barred.
    QString lista;
    for (const Row& r : d.select(
             QStringLiteral("SELECT LNP_EMPRESA, LNP_CLIENTE, LNP_PRODUTO, PRO_EMPRESA, PRO_CODIGO, PRO_DESCRICAO FROM "
                            "LISTANEGRAPRODUTO INNER JOIN PRODUTO ON LNP_EMPRESA = PRO_EMPRESA AND LNP_PRODUTO = "
                            "PRO_CODIGO WHERE LNP_EMPRESA = :EMPRESA AND LNP_CLIENTE = :CLIENTE AND LNP_PRODUTO IN "
                            "(SELECT PEDVI_PRODUTO FROM PEDIVEI WHERE PEDVI_EMPRESA = :EMPRESA AND PEDVI_NUMEROPED = "
                            ":PEDIDO)"),
             {{"EMPRESA", ctx.Empresa}, {"CLIENTE", VPedv_Cliente->text().trimmed()}, {"PEDIDO", sale.NumeroPedido}}))
      lista += QStringLiteral(" - ") + itens::texto(r, "PRO_CODIGO") + u'-' + itens::texto(r, "PRO_DESCRICAO");
    if (!lista.isEmpty()) {
      sale.ProdutosListaNegra = lista;
      recusa(QStringLiteral("O(s) produto(s) ") + lista +
             QStringLiteral(" está(ão) na lista negra para esse cliente. Não será possível alterar a venda."));
    }
  }

  const auto inf = linhaParametros("INF_CLIENTE");
  const QString avulso = inf ? itens::texto(*inf, "CLIENTEVISTA") : QString();
  // A blank code stands for the default customer. cliente is fixed right after this, and the
  // checks from here on use it rather than the field.
  if (VPedv_Cliente->text().trimmed().isEmpty()) VPedv_Cliente->setText(avulso);
  const QString cliente = VPedv_Cliente->text().trimmed();
  const auto cli =
      d.selectFirst(QStringLiteral("*"), QStringLiteral("FROM CLIENTE WHERE CLI_CODIGO = :C"), {{"C", cliente}});
  if (!cli) recusa(QStringLiteral("Cliente não encontrado, por favor verifique!"));

  // Restriction.
  const auto restricao = ConfereRestricaoCliente(*cli);
  if (!restricao.permitido) recusa(QStringLiteral("Usuário sem Permissão!"));
  // A release by a supervisor is recorded on the order; a customer allowed without one leaves no
  // such record.
  if (restricao.liberado)
    ::funcoes::GravaAtendimentoPedido(
        ctx.Empresa, sale.NumeroPedido, restricao.supervisor,
        ::funcoes::TextoLiberacaoSupervisor(login.UsuarioAnterior, QStringLiteral("vender à cliente com restrição"),
                                            restricao.supervisor));

  // The credit bureau consultation must not be out of date.
  const QDate hoje = QDate::fromString(panel(6), QStringLiteral("dd/MM/yyyy"));
  const int dias = int(numero(*cli, "CLI_DIAS"));
  const QDate serasa = dataColuna(*cli, "CLI_CONSERASA");
  // The last valid day is the consultation date plus CLI_DIAS: with 30 days from 01/03 the
  // customer passes on 31/03 and is refused from 01/04. Zero days or no valid date turns the check
  // off.
  if (dias > 0 && serasa.isValid() && hoje > serasa.addDays(dias))
    recusa(QStringLiteral("Consulta do Serasa está Vencido,\rFavor Consultar o Cliente e Alterar o Cadastro."));

  // A supervisor's release for a right, audited in the order's attendance and the audit rows.
  auto liberaSupervisor = [&](const QString& direito, const QString& motivo, const QString& auditoriaTexto) {
    const auto lib = ::funcoes::PedeSenhaSupervisor(direito);
    // A release alone is not enough: the supervisor who gave it must hold the right as well. The
    // records below are written after both tests.
    if (!lib.Liberado || !::funcoes::TemPermissao(lib.UsuarioSupervisor, direito))
      recusa(QStringLiteral("Usuário sem permissão!"));
    ::funcoes::GravaAtendimentoPedido(
        ctx.Empresa, sale.NumeroPedido, lib.UsuarioSupervisor,
        ::funcoes::TextoLiberacaoSupervisor(ctx.UsuarioLogado, motivo, lib.UsuarioSupervisor));
    auditoria(QStringLiteral("Permissão concedida pelo usuário: ") + lib.UsuarioSupervisor + auditoriaTexto, cliente);
  };

  // Instalments overdue beyond the company's grace days.
  const auto carencia = ConfereCarencia(*cli);
  if (!carencia.permitido) recusa(QStringLiteral("Usuário sem permissão!"));
  if (carencia.liberado)
    RegistraCarenciaLiberada(*this, carencia.supervisor, sale.NumeroPedido, cliente, sale.NumeroPedido);

  // Debt and credit limit (0: no limit).
  const bool porCliente = ::funcoes::LeParametroG(QStringLiteral("4.18.239")) == u"CLIENTE";
  const bool verifica = verdadeiro(*cli, "CLI_VERCREDITO") && cliente != avulso;
  // With 4.18.239 at "CLIENTE", the default customer and customers without CLI_VERCREDITO skip the
  // whole check. With another value they go through it too.
  if (!porCliente || verifica) {
    sale.TotalPedidoAtual = ::funcoes::TotalItensPedido(ctx.Empresa, sale.PedidoAtual);
    const double limite = numero(*cli, "CLI_VALORLIMITE");
    double debito = 0;
    bool excede = false;
    if (porCliente) {
      // An open balance of 800 and an order of 250 make 1050, which is over a limit of 1000; a
      // limit of exactly 1050 passes.
      debito = numero(*cli, "CLI_SALDOABERTO") + sale.TotalPedidoAtual;
      excede = limite > 0 && limite < debito;
    } else {
      // For customers outside verifica debito starts at 0 and ends up holding the order's total
      // alone.
      if (verifica) {
        const auto s = d.select(QStringLiteral("SELECT SUM(PEDVV_VALOR) AS TOTAL FROM PEDIVEV WHERE PEDVV_EMPRESA = :E "
                                               "AND PEDVV_CLIENTE = :C AND PEDVV_BAIXADOSN = 'N'"),
                                {{"E", ctx.Empresa}, {"C", cliente}});
        debito = s.empty() ? 0 : numero(s.front(), "TOTAL");
      }
      debito += sale.TotalPedidoAtual;
      if (::funcoes::LeParametroG(QStringLiteral("4.18.565")) == u"Não") {
        excede = limite > 0 && limite < debito;
      } else if (d.isFirebird()) {
        // This sum has no company condition, so open instalments from all companies count, unlike
        // in debito above. On a database other than Firebird excede stays false in this branch.
        const auto s =
            d.select(QStringLiteral("Select sum(pedvv_valor) as ValorTotalLimite from pedivev where pedvv_baixadosn = "
                                    ":baixados and pedvv_cliente = :cli "),
                     {{"baixados", QStringLiteral("N")}, {"cli", itens::texto(*cli, "CLI_CODIGO")}});
        // Firebird returns an unquoted alias in capitals, hence VALORTOTALLIMITE.
        excede = limite > 0 && limite < (s.empty() ? 0 : numero(s.front(), "VALORTOTALLIMITE")) + sale.TotalPedidoAtual;
      }
    }
    if (excede) {
      ::funcoes::MensagemSistema(
          QStringLiteral("Pedido Recusado,\rO Valor do débito é maior que o Valor limite do mesmo."));
      // Exceeding the limit is not final: a supervisor with kDireitoLimite can let it through.
      // Without that release recusa ends the change, so ChecaLimiteCredito is cleared after a
      // granted one.
      liberaSupervisor(
          kDireitoLimite,
          QStringLiteral("vender à cliente, que o valor dos vencimentos em aberto é maior que seu limite de crédito"),
          QStringLiteral(" para vender acima do limite de crédito."));
      sale.ChecaLimiteCredito = false;
    }
  }

  // The order takes the new customer (and dependant), and its payment rows too by parameter; one
  // transaction, so a failure leaves the order as it was.
  const bool todos = ::funcoes::LeParametroG(QStringLiteral("4.18.436")) == u"Não";
  const auto pagamentos =
      d.select(QStringLiteral("SELECT PEDVV_DOCTO FROM PEDIVEV WHERE PEDVV_EMPRESA = :E AND PEDVV_NUMEROPED = :P"),
               {{"E", ctx.Empresa}, {"P", sale.NumeroPedido}});
  // If payments exist and 4.18.436 is not "Não", neither PEDIVE nor PEDIVEV is updated.
  if (todos || pagamentos.empty()) {
    const QString dependente = sale.CodigoDependente.trimmed();
    d.transaction([&] {
      // With no dependant chosen the column is left out of the statement, so the value stored
      // before stays instead of being blanked.
      d.exec(QStringLiteral("UPDATE PEDIVE SET PEDV_CLIENTE = :C") +
                 (dependente.isEmpty() ? QString() : QStringLiteral(", PEDV_CLIDEPENDENTE = :D")) +
                 QStringLiteral(" WHERE PEDV_EMPRESA = :E AND PEDV_NUMERO = :P"),
             {{"C", cliente}, {"D", dependente}, {"E", ctx.Empresa}, {"P", sale.NumeroPedido}});
      if (todos)
        d.exec(QStringLiteral("UPDATE PEDIVEV SET PEDVV_CLIENTE = :C") +
                   (dependente.isEmpty() ? QString() : QStringLiteral(", PEDVV_CLIDEPENDENTE = :D")) +
                   QStringLiteral(" WHERE PEDVV_EMPRESA = :E AND PEDVV_NUMEROPED = :P"),
               {{"C", cliente}, {"D", dependente}, {"E", ctx.Empresa}, {"P", sale.NumeroPedido}});
    });
    const QString texto = textoAlteracao("Alteração de Cliente do Vencimento do Pedido pelo Venda Balcão para ");
    // Three payments give three audit rows. The other branch is reached when there are no payments
    // and writes a single row.
    if (todos)
      for (size_t i = 0; i < pagamentos.size(); ++i) auditoria(texto, cliente);
    else
      auditoria(texto, cliente);
  }
  // The flag was set by a payment key in the payment form box; it is used up here and the operator
  // goes on in the payment value. This must come before abortSilently, which leaves the method.
  if (sale.ClientePorCobranca) {
    sale.ClientePorCobranca = false;
    VPedvv_Valor->setFocus();
  }
  vd::abortSilently();  // the key press ends here in the payment phase
}

}  // namespace riziza
