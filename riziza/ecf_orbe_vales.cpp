// What the "ORBE" printer prints after the coupon it closed: the contra-vale of the change a payment form turns into
// store credit, the debt acknowledgements of a sale on credit and the pharmacy-benefit vouchers. A document is tried
// again while the operator asks for it.
#include <QApplication>
#include <QFileInfo>
#include <algorithm>
#include <functional>
#include <optional>

#include "platform/core/clock.h"
#include "platform/core/format.h"
#include "platform/core/paths.h"
#include "platform/devices/orbeecf.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/guard.h"
#include "platform/ui/inputgate.h"
#include "riziza/ecf_p.h"
#include "riziza/gravacaovenda.h"
#include "riziza/orbe_formas.h"
#include "riziza/orbe_vinculados.h"
#include "riziza/orbefuncoes.h"
#include "riziza/tef_sitef.h"
#include "riziza/vendariziza.h"
#include "shared/dialogos.h"
#include "shared/dispositivos.h"
#include "shared/pedidos.h"
#include "shared/texto.h"

namespace riziza::ecf {

namespace {

using vd::devices::FiscalPrinterError;

// The same text is looked up on the printer and programmed into it by formaContraVale, so a
// changed spelling would no longer match a form programmed earlier.
const QString kContraVale = QStringLiteral("CONTRA-VALE");

vd::devices::OrbeECF& orbe(TFVendaRiziza& v) {
  return *v.devices.orbe;
}

// The exception's bytes are read as UTF-8; the result goes into the operator's messages and is the
// error value of the attempts below.
QString texto(const FiscalPrinterError& e) {
  return QString::fromUtf8(e.what());
}

// The report's lines `copias` times, each copy a report of its own; the printer's text when it refused.
std::optional<QString> relatorio(TFVendaRiziza& v, const QStringList& linhas, int copias) {
  // No call opens the report, because its first line does that. An attempt starts again at the
  // first copy: when the second of two copies is refused, a retry prints both. With `copias` at 0
  // the loop does not run and the result counts as printed.
  auto& ecf = orbe(v);
  try {
    for (int i = 0; i < copias; ++i) {
      for (const QString& l : linhas) ecf.LinhaRelatorioGerencial(l);
      // Closing inside the loop makes each copy a report of its own; the next copy's first line
      // opens another.
      ecf.FechaRelatorio();
    }
    return std::nullopt;
  } catch (const FiscalPrinterError& e) {
    return texto(e);
  }
}

}  // namespace

// Runs `tentativa` until it returns no error (true) or the operator declines another try (false).
// An attempt must catch the printer's exceptions itself and return their text, since an exception
// passes straight through this loop without a question. `pergunta` turns that text into the
// question shown.
bool ImprimeDocumentoOrbe(TFVendaRiziza& v, const std::function<std::optional<QString>()>& tentativa,
                          const QString& titulo, const std::function<QString(const QString&)>& pergunta) {
  for (;;) {
    // Done before every attempt, not just the first: a refused attempt may have left its report or
    // voucher open, and the next one has to begin with no document pending.
    UOrbeFuncoes::FechaDocumentoAberto(v);
    const std::optional<QString> erro = tentativa();
    if (!erro) {
      // Feeding and cutting belong to success only, so a document given up leaves the paper where
      // the refusal stopped it.
      UOrbeFuncoes::AvancaFiscNET(v);
      UOrbeFuncoes::AcionaGuilhotina(v);
      ::funcoes::AtualizaMensagemECF();
      return true;
    }
    // The operator cannot answer while input is blocked. A "no" returns with the gate open; a
    // "yes" blocks it again for the new attempt, and a success after that returns with it still
    // blocked, so releasing it is the caller's task.
    vd::inputGate().unblock();
    if (!::funcoes::PerguntaSimNao(titulo, pergunta(*erro))) return false;
    vd::inputGate().block();
    // Five seconds of rest come before the wait for the printer to be back on line, so the new
    // attempt does not follow directly on the refusal.
    vd::sleeper().sleepMs(5000);
    UOrbeFuncoes::AguardaECFEmLinha(v, 3);
  }
}

namespace {

// The printer's payment form of the contra-vale, programmed after the last one when the printer does not hold it.
// False, the operator told why, when it cannot be found or programmed.
bool formaContraVale(TFVendaRiziza& v) {
  auto& ecf = orbe(v);
  // Input is released before the dialog so that it can be closed. The constant false lets each
  // failing path tell the operator and leave in a single statement.
  auto erro = [](const QString& t) {
    vd::inputGate().unblock();
    ::funcoes::CaixaDialogo(t, vd::MsgDlgType::Error, {vd::MsgDlgBtn::OK}, 0, vd::mrOk);
    return false;
  };
  try {
    // The lookup comes first so that the form is programmed once per printer and not at each
    // contra-vale.
    ecf.CarregaFormasPagamento();
    if (ecf.AchaFPGDescricao(kContraVale, false, true)) return true;
    const QList<vd::devices::FormaPagamentoOrbe> formas = ecf.FormasPagamento();
    // The new form takes the place after the last listed one, in two digits: a last index of "07"
    // gives "08", and "09" gives "10". This relies on the list being in index order, as only its
    // last element is looked at. With an empty list the position goes out empty.
    const QString posicao =
        formas.isEmpty() ? QString() : QStringLiteral("%1").arg(formas.last().Indice.toInt() + 1, 2, 10, QChar(u'0'));
    ecf.ProgramaFormaPagamento(kContraVale, true, posicao);
    // After a pause for the printer to store the form, the list is loaded again, and success
    // depends on finding the form there, not on the command having raised no error.
    vd::sleeper().sleepMs(5000);
    ecf.CarregaFormasPagamento();
    if (ecf.AchaFPGDescricao(kContraVale, false, true)) return true;
    return erro(QStringLiteral("Forma de Pagamento: \nCONTRA-VALE não encontrada nos meio de pagamento da ECF. "
                               "Cadastre manualmente pelo ECFSETUP ! Venda Balcão"));
  } catch (const FiscalPrinterError& e) {
    return erro(QStringLiteral("Erro ao tentar gravar meio de pagamento na ECF, não será possível emitir o "
                               "CONTRA-VALE. \r") +
                texto(e));
  }
}

// The contra-vale's lines: the coupon it refers to, the amount in figures and words, the customer (who signs when
// the sale is the walk-in customer's), the order, the form's message, the cashier's signature and the seller.
QStringList linhasContraVale(TFVendaRiziza& v, double valor, const QString& mensagem, int w) {
  // The code of the walk-in customer; it stays empty when the table has no row, and the customer's
  // signature block is then left out.
  const auto inf = v.db().selectFirst(QStringLiteral("CLIENTEVISTA"), QStringLiteral("FROM INF_CLIENTE"));
  const QString vista = inf ? Texto(*inf, "CLIENTEVISTA") : QString();
  // Cuts a text into at most three lines of `w` columns; what lies beyond is dropped. With `w` 48,
  // a text of 100 characters gives lines of 48, 48 and 4, and one of 150 loses its last 6. The
  // first line is added even when the text is empty.
  auto pedacos = [&](QStringList& l, const QString& t) {
    l << t.left(w);
    for (int i = 1; i < 3; ++i)
      if (!t.mid(i * w, w).isEmpty()) l << t.mid(i * w, w);
  };
  const QString assinatura = QStringLiteral("       ---------------------------------------       ");
  QStringList l{QStringLiteral("          CONTRA-VALE          "), QString(),
                QStringLiteral("REFERENTE AO CUPOM NRO. ") + v.dev.NumeroCupomFiscal,
                QStringLiteral("VALOR DO DOCUMENTO: ") + vd::currToStrF(vd::Currency::fromDouble(valor), 2, true)};
  pedacos(l, ::funcoes::ValorPorExtenso(valor).toUpper());
  l << (QStringLiteral("CLIENTE: ") + v.panel(10)).left(w);
  // The panel's text begins with the customer's code, so its first six characters are compared
  // with the walk-in code. The test for an empty code matters: an empty panel would otherwise
  // equal an empty code and bring in the signature block.
  if (!vista.isEmpty() && v.panel(10).left(6) == vista)
    l << QStringLiteral(" ") << QStringLiteral(" ") << QStringLiteral(" ") << assinatura
      << QStringLiteral("                   NOME DO CLIENTE                   ") << QStringLiteral(" ")
      << QStringLiteral(" ");
  l << QStringLiteral("PEDIDO : ") + v.sale.NumeroPedido + QStringLiteral(" DATA: ") + v.panel(6);
  if (!mensagem.trimmed().isEmpty()) pedacos(l, mensagem);
  l << QStringLiteral(" ") << QStringLiteral(" ") << assinatura
    << QStringLiteral("                   FISCAL DE CAIXA                   ") << QStringLiteral(" ")
    << LinhaVendedor(v, w, 0) << QStringLiteral(" ");
  return l;
}

}  // namespace

void ContraValeOrbe(TFVendaRiziza& v, const Row& cobranca, double troco, int w) {
  auto& pg = v.sale.pagamento;
  // The form can switch the voucher on but not off: a flag set before this call is kept, and so is
  // an earlier message when this form has none.
  if (Texto(cobranca, "COB_HABILITACONTRAVALE") == u"True") {
    pg.EmiteContraVale = true;
    const QString mensagem = Texto(cobranca, "COB_MENSAGEM");
    if (!mensagem.isEmpty()) pg.MensagemContraVale = mensagem;
  }
  // Brought to cents before the test, so that a leftover of floating-point arithmetic below a cent
  // does not count as change.
  troco = Centavos(troco);
  if (!pg.EmiteContraVale || troco <= 0) {
    pg.EmiteContraVale = false;
    return;
  }
  pg.EmiteContraVale = formaContraVale(v);
  if (!pg.EmiteContraVale) return;
  // Stored before printing and left in place if the operator gives up, so the amount has to be
  // read together with EmiteContraVale.
  pg.ValorContraVale = vd::Currency::fromDouble(troco).rounded(2);
  // Composed once, outside the attempt, so a retry prints exactly the same text. Two copies are
  // asked for below.
  const QStringList linhas = linhasContraVale(v, troco, pg.MensagemContraVale, w);
  if (!ImprimeDocumentoOrbe(
          v, [&] { return relatorio(v, linhas, 2); }, QStringLiteral("VENDRINO - BALCÃO"),
          [](const QString&) { return QStringLiteral("Falha durante impressão do CONTRA-VALE. Tentar novamente ?"); }))
    pg.EmiteContraVale = false;
  // The audit row tells the voucher was due, printed or given up.
  if (v.gravacao)
    v.gravacao->LogOperacao(v, v.sale.NumeroPedido, v.VPedv_Cliente->text().trimmed(),
                            QStringLiteral("Impressão do CONTRA-VALE de valor : ") + vd::formatFloat(u",0.00", troco) +
                                QStringLiteral(" ocorrida em : ") +
                                vd::clock().now().date().toString(QStringLiteral("dd/MM/yyyy")),
                            QStringLiteral("Venda Balcão "));
}

namespace {

// The item block is laid out for 48 columns whatever the printer's width; the column widths below
// add up to this number.
const QString kTracos(48, u'-');

// No thousands separator, which keeps the columns narrow. blocoItens also compares two of these
// texts to decide whether two prices are equal to the cent.
QString dinheiro(double x) {
  return vd::formatFloat(u"0.00", x);
}

// A payment of the order on a form that prints linked vouchers, as the order's rows keep it.
struct PagamentoVinculado {
  // `tipoDocumento` selects the mask of `documento`: "J" is formatted as a company's, anything
  // else as a person's. `codigoCobranca` and `cobranca` together locate the form on the printer.
  QString cliente, cobranca, codigoCobranca, razao, tipoDocumento, documento;
  double valor = 0;
};

// The payment is tied to its form by description, not by code, and the inner joins leave out a
// payment whose customer or form has no row. The order by document number is also the order in
// which the acknowledgements are printed.
std::vector<PagamentoVinculado> pagamentosVinculados(TFVendaRiziza& v) {
  std::vector<PagamentoVinculado> r;
  for (const Row& l : v.db().select(QStringLiteral("select pedvv_empresa, pedvv_cliente, pedvv_cobranca, pedvv_valor, "
                                                   "cli_razao, CLI_TIPOCGCCPF, CLI_CGCCPF, Cob_Codigo, pedvv_docto "
                                                   "from pedivev "
                                                   "inner join cliente on cli_codigo = pedvv_cliente "
                                                   "inner join cobra on cob_descricao = pedvv_cobranca "
                                                   "where pedvv_empresa = :EMP and pedvv_numeroped = :PED "
                                                   "and COB_IMPRIMEVINCULADO = :IMP order by pedvv_docto "),
                                    {{QStringLiteral("EMP"), v.sessao().Empresa},
                                     {QStringLiteral("PED"), v.sale.NumeroPedido},
                                     {QStringLiteral("IMP"), QStringLiteral("True")}}))
    r.push_back({Texto(l, "PEDVV_CLIENTE"), Texto(l, "PEDVV_COBRANCA"), Texto(l, "COB_CODIGO"), Texto(l, "CLI_RAZAO"),
                 Texto(l, "CLI_TIPOCGCCPF"), Texto(l, "CLI_CGCCPF"), l.value(QStringLiteral("PEDVV_VALOR")).toDouble()});
  return r;
}

// The order's items as the acknowledgement lists them, then its total with the sale's discount or surcharge.
QStringList blocoItens(TFVendaRiziza& v, double descAcre) {
  Database& db = v.db();
  const QString empresa = v.sessao().Empresa;
  // The parameter's "Não" means that line values are truncated; with any other value they are left
  // to the rounding of the formatting.
  const bool trunca = Parametro("4.18.114") == u"Não";
  // Counts the zeros of the unit-price mask and takes off the one before the decimal point:
  // ",0.00" has three and gives 2 decimals. The lower bound of 0 covers a mask without zeros,
  // which would give -1.
  const int decimais = std::max<qsizetype>(0, v.ws.MascaraValorUnitario.count(u'0') - 1);
  QStringList l{QStringLiteral("ITEM CODIGO         DESCRICAO                   "),
                QStringLiteral("QTD.      UN.  VL.UNIT(R$) ST        VL.ITEM(R$)"), kTracos};
  int n = 0;
  for (const Row& i : db.select(QStringLiteral("SELECT PEDVI_PRODUTO, PEDVI_QTDE, PEDVI_VALORTABELA, PEDVI_VALORUNIT "
                                               "FROM PEDIVEI WHERE PEDVI_EMPRESA = :E AND PEDVI_NUMEROPED = :P ORDER BY "
                                               "PEDVI_EMPRESA, PEDVI_NUMEROPED, PEDVI_PRODUTO, PEDVI_SEQUENCIA"),
                                {{QStringLiteral("E"), empresa}, {QStringLiteral("P"), v.sale.NumeroPedido}})) {
    // Counted before the product is looked up, so an item whose product is missing leaves a gap:
    // 001 is followed by 003 and the numbers still match the order's rows.
    ++n;
    const auto pro = db.selectFirst(
        QStringLiteral("PRO_CODIGOBARRA, PRO_NOMEREDUZIDO, PRO_UNIDADE, PRO_DEPTOFIS"),
        QStringLiteral("FROM PRODUTO WHERE PRO_EMPRESA = :E AND PRO_CODIGO = :C"),
        {{QStringLiteral("E"), empresa}, {QStringLiteral("C"), Texto(i, "PEDVI_PRODUTO")}});
    if (!pro) continue;
    const auto depto = db.selectFirst(QStringLiteral("DFIS_INDICE"), QStringLiteral("FROM DEPTOFIS WHERE DFIS_CODIGO = :C"),
                                      {{QStringLiteral("C"), Texto(*pro, "PRO_DEPTOFIS")}});
    const double qtde = i.value(QStringLiteral("PEDVI_QTDE")).toDouble();
    const double tabela = i.value(QStringLiteral("PEDVI_VALORTABELA")).toDouble();
    const double unitario = i.value(QStringLiteral("PEDVI_VALORUNIT")).toDouble();
    // The line shows the table price times the quantity; a different price charged appears on a
    // line of its own further down.
    double valor = tabela * qtde;
    if (trunca) valor = vd::truncateDecimalText(valor, decimais);
    // 3 + 2 + 15 + 28 columns make the 48 of the heading. leftJustified pads but does not cut, so
    // a longer name makes the line longer.
    l << QStringLiteral("%1").arg(n, 3, 10, QChar(u'0')) + QStringLiteral("  ") +
             Texto(*pro, "PRO_CODIGOBARRA").leftJustified(15) + Texto(*pro, "PRO_NOMEREDUZIDO").leftJustified(28);
    // 10 + 5 + 11 + 1 + 4 + 17 columns, again 48. A product without a department gets four blanks
    // in place of its index, which keeps the value in its column.
    l << vd::formatFloat(u"0.000", qtde).leftJustified(10) + Texto(*pro, "PRO_UNIDADE").leftJustified(5) +
             vd::formatFloat(u"0.000", tabela).rightJustified(11) + u' ' +
             (depto ? Texto(*depto, "DFIS_INDICE").leftJustified(4) : QString(4, u' ')) +
             dinheiro(valor).rightJustified(17);
    // Prices are compared as printed, so a difference that disappears in two decimals gives no
    // extra line. For 2 units at a table price of 10.00 sold at 9.00, the item line shows 20.00
    // and this one "Desconto", -2.00 and 18.00.
    if (dinheiro(unitario) != dinheiro(tabela)) {
      const double d = (unitario - tabela) * qtde;
      l << (d > 0 ? QStringLiteral("Acrescimo      ") : QStringLiteral("Desconto       ")) +
               dinheiro(d).rightJustified(11) + dinheiro(valor + d).rightJustified(22);
    }
  }
  l << kTracos;
  // The total is asked for by order number and not added up from the lines above, so items skipped
  // for want of a product do not lower it here.
  const double total = ::funcoes::TotalItensPedido(empresa, v.sale.NumeroPedido);
  // Each label has 13 characters, which with the 35 of the amount fill the 48 columns.
  auto valor = [](const QString& rotulo, double x) { return rotulo + dinheiro(x).rightJustified(35); };
  // A discount must arrive negative, because it is added: 100.00 with -5.00 prints a total of
  // 95.00. The label follows the sale form's surcharge or discount setting and not the sign.
  if (descAcre != 0) {
    l << valor(QStringLiteral("SUBTOTAL  R$ "), total)
      << valor(v.ws.AcrescimoDesconto == u"A" ? QStringLiteral("ACRÉSCIMO R$ ") : QStringLiteral("DESCONTO  R$ "),
               descAcre)
      << valor(QStringLiteral("T O T A L R$ "), total + descAcre);
  } else {
    l << valor(QStringLiteral("T O T A L R$ "), total);
  }
  return l;
}

// A payment line of the item block: the form, " R$" and the amount, blanks between them to `largura` columns.
QString linhaPagamento(const QString& cobranca, double valor, int largura) {
  const QString t = cobranca + QStringLiteral(" R$"), x = dinheiro(valor);
  // With "CARTEIRA" and 150.00 in 48 columns, 11 characters of text and 6 of amount leave 31
  // blanks. When both do not fit, no blank is put in and the line runs over, since nothing is cut.
  return t + QString(std::max<qsizetype>(0, largura - t.length() - x.length()), u' ') + x;
}

// One acknowledgement: of a linked payment (`pagamento`) or, without one, the customer's for the sum of the linked
// payments (`valor`).
struct Divida {
  // Not owned: it points into the list of linked payments held by ReconhecimentoDividaOrbe, which
  // must stay unchanged while the documents are printed. Null marks the customer's acknowledgement
  // of the pending sum.
  const PagamentoVinculado* pagamento = nullptr;
  double valor = 0;
  QString cliente, razao, tipoDocumento, documento;
};

QStringList linhasDivida(TFVendaRiziza& v, const Divida& d, const QStringList& itens, bool gerencial, bool temVinculados,
                         int w) {
  QStringList l{QStringLiteral("            RECONHECIMENTO DE DIVIDA            "), QStringLiteral(" ")};
  // `itens` is empty when the item listing is switched off by parameter, and the payment lines
  // then go with it.
  if (!itens.isEmpty()) {
    l << itens;
    if (d.pagamento) {
      l << linhaPagamento(d.pagamento->cobranca, d.valor, 48);
    } else {
      // The customer's document lists the payments stored for the order only when none of them is
      // on a linked form; the form chosen on the screen follows with the pending amount in either
      // case.
      if (!temVinculados)
        for (const Row& r : v.db().select(
                 QStringLiteral("SELECT PEDVV_COBRANCA, PEDVV_VALOR FROM PEDIVEV WHERE PEDVV_EMPRESA = :E AND "
                                "PEDVV_NUMEROPED = :P ORDER BY PEDVV_DOCTO"),
                 {{QStringLiteral("E"), v.sessao().Empresa}, {QStringLiteral("P"), v.sale.NumeroPedido}}))
          l << linhaPagamento(Texto(r, "PEDVV_COBRANCA"), r.value(QStringLiteral("PEDVV_VALOR")).toDouble(), w - 2);
      l << linhaPagamento(v.VPedvv_Cobranca->currentText().trimmed(), d.valor, 48);
    }
    l << kTracos;
  }
  const QString hoje = vd::clock().now().date().toString(QStringLiteral("dd/MM/yyyy"));
  l << QStringLiteral(" ") << QStringLiteral("Reconheco a exatidao do debito abaixo e ")
    << QStringLiteral("comprometo me a liquida-lo no vencimento\n")
    << QStringLiteral("Cupom Fiscal N: ") + v.dev.NumeroCupomFiscal
    << QStringLiteral("Pedido........: ") + v.sale.NumeroPedido
    << QStringLiteral("Valor Pendente: ") + vd::currToStrF(vd::Currency::fromDouble(d.valor), 2, true)
    << (d.pagamento && gerencial ? QStringLiteral("Data Pedido...: ") : QStringLiteral("Data..........: ")) + hoje;
  // The due date comes from the sale's current payment, so every acknowledgement of one close
  // carries the same date.
  if (Parametro("4.18.518") == u"Sim")
    l << QStringLiteral("Dt. Vencimento: ") + v.sale.pagamento.DataVencimento.toString(QStringLiteral("dd/MM/yyyy"));
  l << QStringLiteral(" ") << QStringLiteral(" ") << QStringLiteral(" ")
    << QStringLiteral("Assinatura _____________________________")
    << QStringLiteral("Cliente   : ") + d.cliente + u' ' + d.razao.left(30)
    << QStringLiteral("CPF/CNPJ  : ") +
           ::funcoes::FormataCpfCnpj(d.documento, d.tipoDocumento == u"J" ? QStringLiteral("J") : QStringLiteral("F"));
  if (const QString autorizado = NomeAutorizado(v); !autorizado.isEmpty())
    l << QStringLiteral("Autorizado: ") + autorizado;
  l << (QStringLiteral("Vendedor  : ") + v.panel(3) + QStringLiteral(" - ") + v.panel(4) + QStringLiteral("   Caixa: ") +
        v.panel(1))
           .left(w);
  return l;
}

}  // namespace

// True means that the debt documents took this close, even if the parameters led to nothing being
// printed, and VinculadosConvenioOrbe then prints no other voucher. False is returned only before
// the printer is touched, when there is nothing to acknowledge.
bool ReconhecimentoDividaOrbe(TFVendaRiziza& v, const PagamentoCupom& p, const Row& cobranca, int w) {
  const std::vector<PagamentoVinculado> vinculados = pagamentosVinculados(v);
  const bool cartao = Texto(cobranca, "COB_HABILITATEF") == u"True" || Texto(cobranca, "COB_TRNCENTRE") == u"True";
  double pendente = Centavos(p.ValorPendenteVinculado);
  // A card form, or a pending sum of zero, ends it here only if the order has no linked payment;
  // with one, the work goes on whatever the closing form is.
  if (vinculados.empty() && (pendente <= 0 || cartao)) return false;
  auto& ecf = orbe(v);
  UOrbeFuncoes::AguardaECFEmLinha(v, 3);
  UOrbeFuncoes::VerificaPoucoPapel(v);
  // Without the cutter the coupon is still attached, so the operator has to tear it off before the
  // voucher starts; input is released just for that notice.
  if (UOrbeFuncoes::GuilhotinaDesligada()) {
    vd::inputGate().unblock();
    ::funcoes::MensagemSistema(
        QStringLiteral("Por favor retire o cupom fiscal e clique em OK para imprimir o cupom vinculado."));
    vd::inputGate().block();
  }
  ecf.propriedades.maxLinhasBuffer = 5;
  const QString modelo = Parametro("4.18.327").trimmed();
  // A card-printing failure forces the managerial report whatever the parameter says, as does the
  // parameter's own "REL. GERENCIAL". Otherwise only "CDC", the linked voucher, prints.
  const bool gerencial = modelo == u"REL. GERENCIAL" || SiTefVenda::de(v).ErroImpressaoTEF;
  bool ok = false;
  const int copias = Parametro("4.18.330").trimmed().toInt(&ok);
  // An unknown model or a copy count that is not a number prints nothing, yet still answers true.
  if ((!gerencial && modelo != u"CDC") || !ok) return true;
  // Built once and shared by all the documents of this close, so the order's items are read from
  // the database a single time.
  const QStringList itens = Parametro("4.18.316") == u"Sim" ? blocoItens(v, p.AcrescimoDesconto) : QStringList();
  std::vector<Divida> documentos;
  // The loop variable has to be a reference: its address is kept in the document, and a copy would
  // be gone by the time of printing.
  if (Parametro("4.18.436") == u"Sim")
    for (const PagamentoVinculado& pg : vinculados)
      documentos.push_back({&pg, pg.valor, pg.cliente, pg.razao, pg.tipoDocumento, pg.documento});
  if (pendente > 0) {
    // A customer code without a row still gives a document, with code, name and tax number blank.
    const auto cli = v.db().selectFirst(QStringLiteral("CLI_CODIGO, CLI_RAZAO, CLI_TIPOCGCCPF, CLI_CGCCPF"),
                                        QStringLiteral("FROM CLIENTE WHERE CLI_CODIGO = :C"),
                                        {{QStringLiteral("C"), v.VPedv_Cliente->text().trimmed()}});
    documentos.push_back({nullptr, pendente, cli ? Texto(*cli, "CLI_CODIGO") : QString(),
                          cli ? Texto(*cli, "CLI_RAZAO") : QString(), cli ? Texto(*cli, "CLI_TIPOCGCCPF") : QString(),
                          cli ? Texto(*cli, "CLI_CGCCPF") : QString()});
  }
  for (const Divida& d : documentos) {
    const QStringList linhas = linhasDivida(v, d, itens, gerencial, !vinculados.empty(), w);
    // A managerial report can be retried, and giving one up only moves on to the next document.
    // The linked voucher below has no retry.
    if (gerencial) {
      ImprimeDocumentoOrbe(
          v,
          [&] {
            const std::optional<QString> erro = relatorio(v, linhas, copias);
            if (!erro && d.pagamento) vd::inputGate().unblock();
            return erro;
          },
          QStringLiteral("VENDRINO - BALCÃO"),
          [](const QString& erro) {
            return QStringLiteral("Falha durante impressão do Vinculado (") + erro +
                   QStringLiteral("). Tentar novamente ?");
          });
      continue;
    }
    // The linked voucher of the payment's form on the coupon, once; a refusal ends the close's documents.
    const std::optional<QString> forma =
        d.pagamento ? UOrbeFuncoes::LocalizaFormaPagamento(v, d.pagamento->codigoCobranca, d.pagamento->cobranca)
                    : UOrbeFuncoes::LocalizaFormaPagamento(v, Texto(cobranca, "COB_CODIGO"),
                                                           Texto(cobranca, "COB_DESCRICAO"));
    // Without the printer's form no voucher can be opened. The abort leaves the remaining
    // documents and the final feed and cut undone.
    if (!forma) vd::abortSilently();
    try {
      ecf.AbreCupomVinculado(*forma);
      // All copies run on inside a single voucher, unlike the managerial copies, which are
      // separate reports.
      for (int i = 0; i < copias; ++i)
        for (const QString& l : linhas) ecf.LinhaCupomVinculado(l);
      ecf.FechaCupomVinculado();
    } catch (const FiscalPrinterError& e) {
      ::funcoes::MensagemRiziza(QStringLiteral("Impressora fiscal: ") + texto(e), QStringLiteral("E"));
      vd::abortSilently();
    }
  }
  // For linked vouchers this is the only feed and cut, so those of several payments come out as
  // one strip.
  UOrbeFuncoes::AvancaFiscNET(v);
  UOrbeFuncoes::AcionaGuilhotina(v);
  ::funcoes::AtualizaMensagemECF();
  return true;
}

namespace {

// A pharmacy-benefit voucher on the coupon just closed: the first attempt a linked voucher of the payment's form
// `indice` for `valor`, each later one managerial reports, `copias` copies; retried while the operator asks. Given
// up, the printer is brought back to a free state. `linhas` reads the voucher again at each attempt.
void vinculadoConvenio(TFVendaRiziza& v, const std::function<QStringList()>& linhas, const QString& indice,
                       double valor, int copias, const QString& titulo,
                       const std::function<QString(const QString&)>& pergunta) {
  auto& ecf = orbe(v);
  UOrbeFuncoes::AguardaECFEmLinha(v, 3);
  UOrbeFuncoes::VerificaPoucoPapel(v);
  vd::inputGate().block();
  // The component's own retrying is switched off while the question to the operator decides on a
  // new attempt; the former value is put back at the end.
  const bool reTentar = ecf.propriedades.reTentar;
  ecf.propriedades.reTentar = false;
  // Lives outside the lambda and is captured by reference, so the count lasts from one attempt to
  // the next.
  int tentativa = 0;
  const bool impresso = ImprimeDocumentoOrbe(
      v,
      [&]() -> std::optional<QString> {
        const QStringList l = linhas();
        // The post-increment lets the first call see 0 and go on to the linked voucher; from the
        // second on the count is above 0 and the text goes out as reports. Any refusal of the
        // first attempt leads there, even one that came after the voucher was opened.
        if (tentativa++ > 0) return relatorio(v, l, copias);
        QApplication::processEvents();
        try {
          // The voucher must name the coupon just closed, so its number is read from the printer
          // again and replaces the one kept. Being inside the try, a failed reading counts as a
          // failed attempt.
          v.dev.NumeroCupomFiscal = ecf.NumCupom();
          ecf.AbreCupomVinculado(v.dev.NumeroCupomFiscal, indice, valor);
          for (int i = 0; i < copias; ++i)
            for (const QString& t : l) ecf.LinhaCupomVinculado(t);
          ecf.FechaCupomVinculado();
          return std::nullopt;
        } catch (const FiscalPrinterError& e) {
          return texto(e);
        }
      },
      titulo, pergunta);
  // Giving up does not undo the sale, whose coupon is already closed. After a pause the printer's
  // state is corrected, and a refusal of that is ignored because there is nothing left to stop.
  if (!impresso) {
    vd::sleeper().sleepMs(5000);
    try {
      ecf.CorrigeEstadoErro(false);
    } catch (const FiscalPrinterError&) {
    }
  }
  ecf.propriedades.reTentar = reTentar;
  // Needed on both outcomes, as the gate was blocked at the start and a successful retry returns
  // with it blocked.
  vd::inputGate().unblock();
}

// The printer's index of the payment that closed the coupon; the operator told and the close's documents ended when
// the printer does not know it.
QString indiceDoPagamento(TFVendaRiziza& v, const Row& cobranca) {
  // Evaluated while the arguments of vinculadoConvenio are prepared, so an unknown form stops the
  // close before input is blocked or a voucher opened.
  const std::optional<QString> i =
      UOrbeFuncoes::LocalizaFormaPagamento(v, Texto(cobranca, "COB_CODIGO"), Texto(cobranca, "COB_DESCRICAO"));
  if (!i) {
    v.VPedvv_Cobranca->setFocus();
    vd::abortSilently();
  }
  return *i;
}

// A voucher the pharmacy-benefit client left in the program folder, with two blank lines after it.
std::function<QStringList()> arquivoComBrancos(const QString& relativo) {
  // The path is captured by value because the function returned outlives the parameter. The file
  // is opened at each call and not here; if it cannot be read, the voucher consists of the two
  // blank lines alone.
  return [relativo] {
    QStringList l = UOrbeFuncoes::LinhasDoArquivo(relativo).value_or(QStringList());
    return l << QStringLiteral(" ") << QStringLiteral(" ");
  };
}

}  // namespace

// At most one kind of voucher follows a coupon, in a fixed order: the one flagged by
// VinculadoFPPendente, the debt acknowledgements, e-Pharma, Pharmalink. True tells that one of
// them took the close, not that paper came out.
bool VinculadosConvenioOrbe(TFVendaRiziza& v, const PagamentoCupom& p, const Row& cobranca, int w) {
  auto& s = v.sale;
  // What was still due before the last payment, which is the part of it the coupon absorbed. With
  // 50.00 paid and a remainder of -5.00 it gives 45.00, so the change is not in the voucher's
  // value.
  const double restanteAntes = Centavos(p.Restante + p.Valor);
  if (s.VinculadoFPPendente) {
    // Without its number of copies the voucher is not printed; it stays pending for the sale form.
    const QString copias = Parametro("4.18.204").trimmed();
    if (copias.isEmpty()) return true;
    // The lambda keeps its own copy of the order number, so the file name does not depend on the
    // sale's fields during the attempts.
    const QString pedido = s.NumeroPedido;
    vinculadoConvenio(
        v,
        [pedido] {
          return UOrbeFuncoes::LinhasDoArquivo(QStringLiteral("CupomVinculadoFP/CupomVinculadoFP") + pedido +
                                               QStringLiteral(".txt"))
              .value_or(QStringList());
        },
        indiceDoPagamento(v, cobranca), restanteAntes, UOrbeFuncoes::ViasConvenio(),
        QStringLiteral("VENDRINO Farmácia Popular."),
        [](const QString& erro) {
          return QStringLiteral("Falha durante impressão do cupom vinculado (") + erro +
                 QStringLiteral("). Tentar novamente ?");
        });
    // The pending flag is not cleared on this path, unlike the two flags further down.
    return true;
  }
  // Goes before the two remaining vouchers; when it answers true their flags stay as they were.
  if (ReconhecimentoDividaOrbe(v, p, cobranca, w)) return true;
  const auto pergunta = [](const QString&) {
    return QStringLiteral("Falha durante impressão do cupom vinculado. Tentar novamente ?");
  };
  if (s.VinculadoEPharmaPendente) {
    // Cleared before printing, so a voucher the operator gives up, or one stopped by an unknown
    // payment form, is no longer pending.
    s.VinculadoEPharmaPendente = false;
    vinculadoConvenio(v,
                      arquivoComBrancos(QStringLiteral("CupomVincEPharma/CupomVincEPharma") + s.NumeroPedido +
                                        QStringLiteral(".txt")),
                      indiceDoPagamento(v, cobranca), restanteAntes, 2, QStringLiteral("VENDRINO e-Pharma."), pergunta);
    s.TextoEPharma.clear();
    return true;
  }
  if (s.VinculadoPharmaLinkPendente) {
    s.VinculadoPharmaLinkPendente = false;
    // Despite its name, TextoVinculadoPharmaLink holds the path of the voucher's file, relative to
    // the program folder, and not its text.
    vinculadoConvenio(v, arquivoComBrancos(s.TextoVinculadoPharmaLink), indiceDoPagamento(v, cobranca), restanteAntes,
                      2, QStringLiteral("VENDRINO Pharmalink."), pergunta);
    return true;
  }
  return false;
}

// Drops the pending flags that have nothing behind them. It has to run before
// VinculadosConvenioOrbe: a stale flag there would take the place of the vouchers that come later
// in its order, or print one with no content.
void PendenciasConvenioOrbe(TFVendaRiziza& v) {
  auto& s = v.sale;
  const QString empresa = v.sessao().Empresa, pedido = s.NumeroPedido;
  // This voucher is kept only if the order has at least one row in PEDIVEIFP; the other two are
  // judged by their file's presence and by their path being filled in.
  if (s.VinculadoFPPendente &&
      !v.db().selectFirst(QStringLiteral("1 AS N"),
                          QStringLiteral("FROM PEDIVEIFP WHERE PEDFP_EMPRESA = :E AND PEDFP_PEDIDO = :P"),
                          {{QStringLiteral("E"), empresa}, {QStringLiteral("P"), pedido}}))
    s.VinculadoFPPendente = false;
  if (s.VinculadoEPharmaPendente &&
      !QFileInfo::exists(
          vd::programFile(QStringLiteral("CupomVincEPharma/CupomVincEPharma") + pedido + QStringLiteral(".txt"))))
    s.VinculadoEPharmaPendente = false;
  if (s.VinculadoPharmaLinkPendente && s.TextoVinculadoPharmaLink.isEmpty()) s.VinculadoPharmaLinkPendente = false;
}

}  // namespace riziza::ecf
