// The DARUMA branch of the coupon routines and its return check. The library finds and controls its port
// itself: nothing here opens or closes one.
#include <cmath>

#include "platform/core/format.h"
#include "platform/devices/daruma.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/guard.h"
#include "platform/ui/inputgate.h"
#include "riziza/ecf_p.h"
#include "riziza/vendariziza.h"
#include "shared/dialogos.h"

namespace riziza::ecf {

namespace {

// Precondition of the whole branch: the sale's device set already holds the Daruma library, since
// the pointer is dereferenced untested.
vd::devices::DarumaLibrary& daruma(TFVendaRiziza& v) {
  return *v.devices.daruma;
}

// Input is released before the box opens, because the operator has to answer it. The abort then
// unwinds as vd::SilentAbort through the frame's BloqueioEntrada, so code after a call to this
// function does not run.
[[noreturn]] void erroDaruma(const QString& texto) {
  vd::inputGate().unblock();
  vd::messageBox(texto, QStringLiteral("Erro Daruma"), vd::BoxIcon::Error);
  vd::abortSilently();
}

QString dinheiro(double valor) {
  return vd::formatFloat(u"#0.00", valor);
}

// The reduced name wins over the full description. The text changed at the sale replaces both only
// when the parameter, the product's flag and a non-blank text all agree. The cut at 29 comes
// before the trim, so the result may be shorter than 29 but not longer.
QString descricaoDaruma(TFVendaRiziza& v, const ItemEntregue& item) {
  const QVariantMap& p = item.ProdutoLinha;
  QString nome = Texto(p, "PRO_NOMEREDUZIDO");
  if (nome.isEmpty()) nome = Texto(p, "PRO_DESCRICAO");
  if (Parametro("4.18.291") == u"Sim, Alterar" && Texto(p, "PRO_ALTERANOMEPRODVENDA") == u"True" &&
      !v.item.DescricaoAlterada.trimmed().isEmpty())
    nome = v.item.DescricaoAlterada;
  return nome.left(29).trimmed();
}

// The linked voucher of a payment (its form, amount and coupon as the library takes them) and the managerial
// report; a call is accepted on 1 with no extended error (the library answers 1 to a printer that refused the
// command for want of paper).
DocumentosECF documentos(TFVendaRiziza& v, const QString& forma, const QString& valor, const QString& cupom) {
  auto* lib = &daruma(v);
  // The raw code is stored before it is judged, so v.dev.RetornoDaruma holds the last answer even
  // when the call is refused. A blank extended error converts to 0 and counts as accepted.
  auto aceito = [&v, lib](int rc) {
    v.dev.RetornoDaruma = rc;
    if (rc != 1) return false;
    QString erro(4, u' ');
    lib->Daruma_FI_RetornaErroExtendido(erro);
    return erro.trimmed().toInt() == 0;
  };
  DocumentosECF d;
  // The closures copy the form, amount and coupon texts but hold the sale by reference through
  // aceito, so the returned set must not outlive the sale.
  d.vinculado = {[=] { return aceito(lib->Daruma_FI_AbreComprovanteNaoFiscalVinculado(forma, valor, cupom)); },
                 [=](const QString& l) { return aceito(lib->Daruma_FI_UsaComprovanteNaoFiscalVinculado(l)); },
                 [=] { return aceito(lib->Daruma_FI_FechaComprovanteNaoFiscalVinculado()); }};
  d.relatorio = {[=] { return aceito(lib->Daruma_FI_AbreRelatorioGerencial()); },
                 [=](const QString& l) { return aceito(lib->Daruma_FI_RelatorioGerencial(l)); },
                 [=] { return aceito(lib->Daruma_FI_FechaRelatorioGerencial()); }};
  return d;
}

// Runs after the coupon was closed, so it relies on v.dev.NumeroCupomFiscal still holding that
// coupon's number after CupomEncerrado. The form must be the same code the payment was registered
// under.
void confissaoDivida(TFVendaRiziza& v, const PagamentoCupom& p, const QString& forma) {
  const DocumentosECF d = documentos(v, forma, dinheiro(p.ValorPendenteVinculado), v.dev.NumeroCupomFiscal);
  ConfissaoDivida(v, p, d.vinculado, d.relatorio, LinhasConfissaoDaruma(v, p, true));
}

}  // namespace

QStringList LinhasConfissaoDaruma(TFVendaRiziza& v, const PagamentoCupom& p, bool comCupom) {
  // The customer is looked up by the code on the sale form. Without a row the acknowledgement is
  // still built, with the name and CPF/CNPJ left blank.
  const auto cliente =
      v.db().selectFirst(QStringLiteral("CLI_RAZAO, CLI_CGCCPF"), QStringLiteral("FROM CLIENTE WHERE CLI_CODIGO = :C"),
                         {{QStringLiteral("C"), v.VPedv_Cliente->text().trimmed()}});
  QStringList l{QStringLiteral("Reconheco a exatidao do debito abaixo e "),
                QStringLiteral("comprometo me a liquida-lo no vencimento")};
  // The number is padded to six digits, so 1234 prints as 001234; a text that is no number prints
  // as 000000.
  if (comCupom)
    l << QStringLiteral("Cupom Fiscal N: ") +
             QStringLiteral("%1").arg(v.dev.NumeroCupomFiscal.trimmed().toInt(), 6, 10, QLatin1Char('0'));
  l << QStringLiteral("Valor Pendente: ") + vd::formatFloat(u",0.00", p.ValorPendenteVinculado);
  for (int i = 0; i < 4; ++i) l << QStringLiteral("   ");
  l << QStringLiteral("Assinatura:_______________________________")
    << QStringLiteral("Cliente: ") + v.VPedv_Cliente->text().trimmed() + u'/' +
           (cliente ? Texto(*cliente, "CLI_RAZAO") : QString())
    << QStringLiteral("CPF/CNPJ: ") + (cliente ? Texto(*cliente, "CLI_CGCCPF") : QString());
  if (const QString autorizado = NomeAutorizado(v); !autorizado.isEmpty())
    l << QStringLiteral("Autorizado: ") + autorizado;
  return l;
}

// Turns the item's tax department into the index the printer sells under. A rate that differs from
// the product's own PRO_DEPTOFIS counts as reduced and must have a DEPTOFIS row. With product
// department 5, rate 5 without a row is sent as 5 itself, while rate 7 without a row is refused
// with semReduzida.
QString IndiceDepartamento(TFVendaRiziza& v, const ItemEntregue& item, const QString& aliquota,
                           const QString& semReduzida) {
  const bool reduzida = aliquota != Texto(item.ProdutoLinha, "PRO_DEPTOFIS");
  const auto d =
      v.db().selectFirst(QStringLiteral("DFIS_INDICE, DFIS_DESCRICAO"),
                         QStringLiteral("FROM DEPTOFIS WHERE DFIS_CODIGO = :C"), {{QStringLiteral("C"), aliquota}});
  if (!d) {
    if (reduzida) RecusaItem(v, semReduzida);
    return aliquota;
  }
  // A row that exists with a blank index is refused in both cases; the fallback to the code is
  // only for a missing row.
  const QString indice = Texto(*d, "DFIS_INDICE");
  if (indice.isEmpty())
    RecusaItem(v, reduzida ? QStringLiteral("Índice da alíquota reduzida: ") + Texto(*d, "DFIS_DESCRICAO") +
                                 QStringLiteral(", do Departamento Fiscal está em branco.")
                           : QStringLiteral("Índice do Departamento Fiscal está em branco."));
  return indice;
}

// Both branches build eight pieces for a 48-column line, joined at the end without any separator.
// Line breaks therefore depend on the widths of the pieces alone, and a change to one width shifts
// everything after it.
MensagemFechamento MensagemFechamentoDaruma(TFVendaRiziza& v, bool comBairro, const QString& rgIe) {
  const DadosMensagem d = DadosMensagemCupom(v);
  const QString& mensagem = d.mensagem;
  const QString& obs = d.obs;
  const auto& cli = d.cliente;
  const QString vendedor = LinhaVendedor(v).left(48);
  auto de48 = [](const QString& s) { return Cortado(s, 48); };
  MensagemFechamento r;
  r.comCliente = cli.has_value();
  QStringList l;
  if (r.comCliente) {
    const Row& c = *cli;
    QString endereco = QStringLiteral("Endereco: ") + Texto(c, "CLI_ENDERECO") + u' ' + Texto(c, "CLI_NUMERO");
    if (comBairro) endereco += u' ' + Texto(c, "CLI_BAIRRO");
    // Message characters 80 to 119 and 120 to 159 each get 8 blanks after them: 40 + 8 fills the
    // 48 columns.
    l << de48(QStringLiteral("Nome: ") + Texto(c, "CLI_RAZAO")) << de48(endereco)
      << de48(QStringLiteral("Cidade: ") + Texto(c, "CLI_CIDADE"))
      << de48(QStringLiteral("CPF/CNPJ: ") + Texto(c, "CLI_CGCCPF") + rgIe + Texto(c, "CLI_IE"))
      << mensagem.mid(80, 40) + QString(8, u' ') << mensagem.mid(120, 40) + QString(8, u' ') << de48(obs) << vendedor;
  } else {
    // Without customer data the space goes to the texts: the message's first 144 characters in
    // three slices, the seller, then up to 192 characters of the observation in four.
    for (int i = 0; i < 3; ++i) l << de48(mensagem.mid(48 * i, 48).trimmed());
    l << vendedor;
    for (int i = 0; i < 4; ++i) l << obs.mid(48 * i, 48).trimmed();
  }
  // A piece of blanks alone is emptied, so that it adds nothing to the joined text and takes no
  // line on the paper.
  for (QString& s : l)
    if (s.trimmed().isEmpty()) s.clear();
  r.texto = l.join(QString());
  return r;
}

// A refused line does not stop the loop, and only the last line's answer and status decide what
// follows. With no lines, retorno keeps the caller's value and st1 stays 0, so a caller that
// passes 1 still gets the blank lines and the close. Ten lines at a 200 ms pause wait 2000 + 2500
// + 800 = 5300 ms in all.
void RelatorioTodasAsLinhas(const QStringList& linhas, const RelatorioPorLinhas& rel, int& retorno) {
  int st1 = 0;
  for (const QString& l : linhas) {
    if (rel.pausaLinhaMs > 0) vd::sleeper().sleepMs(rel.pausaLinhaMs);
    retorno = rel.linha(l);
    st1 = rel.st1();
  }
  vd::sleeper().sleepMs(2500);
  // Both halves must hold: retorno 1 with st1 64 goes on, retorno 1 with st1 128 stops, and
  // retorno 0 stops whatever st1 says.
  const auto pronta = [&] { return retorno != 0 && st1 < 128; };
  if (!pronta()) return;
  for (int i = 0; i < 4; ++i) {
    vd::sleeper().sleepMs(200);
    retorno = rel.linha(QString(48, u' '));
    st1 = rel.st1();
  }
  // Judged again on the fourth blank line's answer; the answers of the first three are overwritten
  // unseen.
  if (pronta()) retorno = rel.fecha();
}

// Returns only when the step may go on; every other way out releases the input and aborts. The
// call's own code is judged first, then the extended error, which can report a refusal even though
// the call answered 1. Passing a literal 1 therefore asks only for the printer's pending error.
void TrataRetornoDaruma(TFVendaRiziza& v, int resultado) {
  if (resultado != 1) erroDaruma(QStringLiteral("Erro de comunicação com a impressora"));
  QString erro(4, u' ');
  daruma(v).Daruma_FI_RetornaErroExtendido(erro);
  const QString t = erro.trimmed();
  if (t.isEmpty() || t == u"000") return;
  bool ok = false;
  const int codigo = t.toInt(&ok);
  // A text that is not a number counts as no error, like 0.
  if (!ok || codigo == 0) return;
  const QString texto = TextoErroDaruma(codigo);
  if (!texto.isEmpty()) erroDaruma(texto);
  // A code the table does not know stops the step without a word.
  vd::inputGate().unblock();
  vd::abortSilently();
}

ItemCupom ImprimeItemDaruma(TFVendaRiziza& v, const ItemEntregue& item, bool primeiroItem,
                            const CompradorCupom& comprador) {
  auto& lib = daruma(v);
  ItemCupom r;
  if (primeiroItem && !v.dev.CupomAberto) {
    // The blanks size the buffer the library writes its answer into; the same holds for the other
    // blank strings passed to it here.
    QString status(2, u' ');
    TrataRetornoDaruma(v, lib.Daruma_FI_StatusCupomFiscal(status));
    const QString s = status.trimmed();
    // A state that is neither "no coupon" nor "coupon open" shows what the printer has to say.
    if (s.isEmpty() || (s[0] != u'0' && s[0] != u'1')) TrataRetornoDaruma(v, 1);
    if (s.startsWith(u'0')) TrataRetornoDaruma(v, lib.Daruma_FI_AbreCupom(comprador.CpfCnpj));
    // CupomIniciado comes only after the opening and the number were both accepted. If either is
    // refused, the next try at the first item passes again through the frame's
    // retomaCupomInterrompido, which cancels a coupon left open.
    QString numero(6, u' ');
    TrataRetornoDaruma(v, lib.Daruma_FI_NumeroCupom(numero));
    v.dev.NumeroCupomFiscal = numero;
    CupomIniciado(v);
    r.AbriuCupom = true;
  }
  r.Coo = v.dev.NumeroCupomFiscal;

  const ValoresItem val = ValoresDoItem(v, item);
  const QString indice = IndiceDepartamento(
      v, item, val.aliquota, QStringLiteral("A alíquota reduzida do produto não está cadastrada. Verifique"));
  const QString qtde = vd::formatFloat(u"#0.000", item.Qtde);
  // The format and the decimals argument of VendeItem must agree: three decimals go with 3, two
  // with 2.
  const QString preco = vd::formatFloat(val.tresCasas ? u"#0.000" : u"#0.00", val.unitario);
  // The difference between the printed price and the recorded total: a discount, or below zero a surcharge.
  const QString desconto = dinheiro(val.ajuste);
  // VendeItem carries no unit, so the unit is sent on its own just before the item it belongs to.
  if (!val.unidade.isEmpty()) TrataRetornoDaruma(v, lib.Daruma_FI_UsaUnidadeMedida(val.unidade));
  TrataRetornoDaruma(v, lib.Daruma_FI_VendeItem(val.codigo, descricaoDaruma(v, item), indice, QStringLiteral("F"), qtde,
                                                val.tresCasas ? 3 : 2, preco, QStringLiteral("$"), desconto));
  // Counted only after the printer took the item, so a refused one uses up no number: after two
  // printed items the next accepted one is 3. The frame later cancels items by this number.
  r.NumeroItem = ++v.dev.ItensCupom;
  return r;
}

FechamentoCupom ImprimeFinalDaruma(TFVendaRiziza& v, const PagamentoCupom& p, const Row& cobranca) {
  auto& lib = daruma(v);
  // The flag keeps a repeated first payment from starting the closing twice, for instance when the
  // printer took the adjustment but refused the payment.
  if (p.PrimeiroPagamento && !v.dev.SubtotalImpresso) {
    // The sign chooses the letter and the amount goes without it: 5 is sent as A with 5, -5 as D
    // with 5. Zero goes as D with 0, since the closing has to be started even without an
    // adjustment.
    const double a = Centavos(p.AcrescimoDesconto);
    TrataRetornoDaruma(
        v, lib.Daruma_FI_IniciaFechamentoCupom(a > 0 ? QStringLiteral("A") : QStringLiteral("D"), QStringLiteral("$"),
                                               vd::formatFloat(u"0.00", std::abs(a))));
    v.dev.SubtotalImpresso = true;
  }
  // The printer's payment forms are programmed under the payment forms' codes.
  const QString forma = Texto(cobranca, "COB_CODIGO");
  const QString valor = dinheiro(Centavos(p.Valor));
  const QString registro = forma + u'|' + valor;
  // A payment the printer took is never sent again, whatever the steps after it did.
  if (v.dev.PagamentoImpresso != registro) {
    TrataRetornoDaruma(v, lib.Daruma_FI_EfetuaFormaPagamento(forma, valor));
    v.dev.PagamentoImpresso = registro;
  }
  if (Centavos(p.Restante) > 0) {
    // Forgotten once the sale goes on to another payment; otherwise a second payment of the same
    // form and amount would be taken for a repeat and not sent. On the closing payment it is kept,
    // so a retry after a refused close skips straight to the closing steps.
    v.dev.PagamentoImpresso.clear();
    return {};
  }
  if (v.estacao().UsaGaveta) TrataRetornoDaruma(v, lib.Daruma_FI_AcionaGaveta());
  const auto cli = v.db().selectFirst(QStringLiteral("CLI_RAZAO, CLI_ENDERECO, CLI_DADOSCLICUPOM"),
                                      QStringLiteral("FROM CLIENTE WHERE CLI_CODIGO = :C"),
                                      {{QStringLiteral("C"), v.VPedv_Cliente->text().trimmed()}});
  if (cli && Texto(*cli, "CLI_DADOSCLICUPOM") == u"True")
    TrataRetornoDaruma(v, lib.Daruma_FI_IdentificaConsumidor(Texto(*cli, "CLI_RAZAO"), Texto(*cli, "CLI_ENDERECO"),
                                                             v.sale.CnpjCpfCupom));
  TrataRetornoDaruma(
      v, lib.Daruma_FI_TerminaFechamentoCupom(MensagemFechamentoDaruma(v, true, QStringLiteral("RG/IE: ")).texto));
  // From here the coupon is closed on the printer. The frame's ImprimeFinal tells an abort after
  // the closing from one before it by v.dev.CupomAberto, so nothing that can abort may come
  // between the accepted close and this call.
  CupomEncerrado(v);
  FechamentoCupom r{true, CCFDaruma(v)};
  // Stored before the debt acknowledgement, because if that aborts the frame records the payment
  // with v.dev.NumeroCCF.
  v.dev.NumeroCCF = r.NumeroCCF;
  if (p.ValorPendenteVinculado > 0) confissaoDivida(v, p, forma);
  return r;
}

void CancelaItemDaruma(TFVendaRiziza& v, int numeroItem) {
  // The item number goes as three digits: 7 becomes 007.
  TrataRetornoDaruma(
      v, daruma(v).Daruma_FI_CancelaItemGenerico(QStringLiteral("%1").arg(numeroItem, 3, 10, QLatin1Char('0'))));
}

void CancelaCupomDaruma(TFVendaRiziza& v) {
  auto& lib = daruma(v);
  // The subtotal read is not used; only the answer counts, and a refusal here ends the routine
  // before the cancel is sent.
  QString subtotal(14, u' ');
  TrataRetornoDaruma(v, lib.Daruma_FI_SubTotal(subtotal));
  TrataRetornoDaruma(v, lib.Daruma_FI_CancelaCupom());
  CupomEncerrado(v);
}

void AbreGavetaDaruma(TFVendaRiziza& v) {
  TrataRetornoDaruma(v, daruma(v).Daruma_FI_AcionaGaveta());
}

std::optional<QString> CupomAbertoDaruma(TFVendaRiziza& v) {
  auto& lib = daruma(v);
  QString status(2, u' ');
  TrataRetornoDaruma(v, lib.Daruma_FI_StatusCupomFiscal(status));
  // Only 1 means open. The number is returned as read, untrimmed, in the same form as the one
  // handed over at the opening, which the frame compares with the order's PEDV_COO.
  if (status.trimmed() != u"1") return std::nullopt;
  QString numero(6, u' ');
  TrataRetornoDaruma(v, lib.Daruma_FI_NumeroCupom(numero));
  return numero;
}

// Asks for the number without the status check of CupomAbertoDaruma, so it answers for a closed
// coupon too.
std::optional<QString> UltimoCooDaruma(TFVendaRiziza& v) {
  QString numero(6, u' ');
  TrataRetornoDaruma(v, daruma(v).Daruma_FI_NumeroCupom(numero));
  return numero;
}

// Read after the coupon is closed, so a failure gives 0 with no message and no abort. The frame
// takes 0 as unread and asks up to three more times.
int CCFDaruma(TFVendaRiziza& v) {
  QString contador(6, u' ');
  if (daruma(v).Daruma_FI_ContadorCupomFiscal(contador) != 1) return 0;
  QString erro(4, u' ');
  daruma(v).Daruma_FI_RetornaErroExtendido(erro);
  if (erro.trimmed().toInt() != 0) return 0;
  return contador.trimmed().toInt();
}

// The statement: the report's opening checked (a refusal ends here), then every line whatever the one before
// answered; the blank lines and the close only while the printer took the last line and has paper.
void RelatorioGerencialDaruma(TFVendaRiziza& v, const QStringList& linhas) {
  auto& lib = daruma(v);
  TrataRetornoDaruma(v, lib.Daruma_FI_AbreRelatorioGerencial());
  // The opening's answer went to TrataRetornoDaruma and not here; the 1 stands for it, so that an
  // empty statement still reaches its close.
  v.dev.RetornoDaruma = 1;
  RelatorioTodasAsLinhas(linhas,
                         {[&](const QString& l) { return lib.Daruma_FI_RelatorioGerencial(l); },
                          [&] {
                            // Only the second of the three status values is used; the other two
                            // are filled because the call requires them.
                            int ack = 0, st1 = 0, st2 = 0;
                            lib.Daruma_FI_RetornoImpressora(ack, st1, st2);
                            return st1;
                          },
                          [&] { return lib.Daruma_FI_FechaRelatorioGerencial(); }, 200},
                         v.dev.RetornoDaruma);
}

// The card voucher's documents: the form's name in 16 columns, amount and coupon left blank.
DocumentosECF DocumentosDaruma(TFVendaRiziza& v, const QString& forma) {
  return documentos(v, Cortado(forma, 16), QStringLiteral("   "), QStringLiteral("   "));
}

// The screen argument is there for the table's common signature; this model does not use it, here
// or in ReducaoZDaruma.
void LeituraXDaruma(TFVendaRiziza& v, const TelaRelatorio&) {
  TrataRetornoDaruma(v, daruma(v).Daruma_FI_LeituraX());
}

void ReducaoZDaruma(TFVendaRiziza& v, const TelaRelatorio&) {
  TrataRetornoDaruma(v, daruma(v).Daruma_FI_ReducaoZ(QStringLiteral(" "), QStringLiteral(" ")));
}

// One command switches the clock either way.
void HorarioVeraoDaruma(TFVendaRiziza& v, bool) {
  TrataRetornoDaruma(v, daruma(v).Daruma_FI_ProgramaHorarioVerao());
}

// The entries are matched by position, so their order must follow ModeloECF. The name must equal
// the trimmed ModeloImpressora exactly, case included. There is no routine of its own for the last
// coupon, so the frame's CancelaUltimoCupomImpressora falls back to CancelaCupomDaruma.
const ModeloECF kDaruma{"DARUMA",
                        ImprimeItemDaruma,
                        ImprimeFinalDaruma,
                        CancelaItemDaruma,
                        CancelaCupomDaruma,
                        AbreGavetaDaruma,
                        CupomAbertoDaruma,
                        CCFDaruma,
                        Emulador<vd::devices::EmulatedDaruma, &DeviceSet::daruma>,
                        UltimoCooDaruma,
                        RelatorioGerencialDaruma,
                        DocumentosDaruma,
                        LeituraXDaruma,
                        ReducaoZDaruma,
                        HorarioVeraoDaruma};

}  // namespace riziza::ecf
