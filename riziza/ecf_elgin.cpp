// The ELGIN branch of the coupon routines and the Elgin return check. The branch runs as the Daruma one does
// (item values, tax index, closing message): what differs is here.
#include <cmath>

#include "platform/core/format.h"
#include "platform/devices/elgin.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/guard.h"
#include "platform/ui/inputgate.h"
#include "riziza/ecf_p.h"
#include "riziza/vendariziza.h"
#include "shared/dialogos.h"

namespace riziza::ecf {

namespace {

vd::devices::ElginLibrary& elgin(TFVendaRiziza& v) {
  return *v.devices.elgin;
}

QString dinheiro(double valor) {
  return vd::formatFloat(u"#0.00", valor);
}

// A checked call the printer refused: its error was shown; focus on the step's field and the step ends.
void exige(TFVendaRiziza& v, int resultado, QWidget* campo) {
  if (TrataRetornoElgin(v, resultado)) return;
  if (campo) campo->setFocus();
  vd::abortSilently();
}

// A refusal of the branch's own, kind "E": the header back at the product when `cabecalho`.
[[noreturn]] void recusa(TFVendaRiziza& v, const QString& texto, QWidget* campo, bool cabecalho) {
  ::funcoes::MensagemRiziza(texto, QStringLiteral("E"));
  if (cabecalho) v.TrataCabecalho(QStringLiteral("PRODUTO"));
  campo->setFocus();
  vd::abortSilently();
}

// The fiscal flags at the first item: a full fiscal memory, the day's Z already issued or a coupon in its
// closing refuse the item; true when a coupon is open on the printer.
bool cupomJaAberto(TFVendaRiziza& v) {
  int flags = 0;
  exige(v, elgin(v).Elgin_FlagsFiscais(flags), v.VPedvi_Produto);
  if (flags >= 128) recusa(v, QStringLiteral("Memória fiscal da IF sem espaço"), v.VPedvi_Produto, true);
  for (int bit : {64, 32, 16})
    if (flags >= bit) flags -= bit;
  if (flags >= 8) recusa(v, QStringLiteral("Já houve redução Z no dia, impossível vender!"), v.VPedvi_Produto, true);
  if (flags >= 4) flags -= 4;
  if (flags >= 2) recusa(v, QStringLiteral("Cupom em estado de finalização!"), v.VPedvv_Cobranca, false);
  return flags == 1;
}

QString numeroCupom(TFVendaRiziza& v) {
  QString numero(6, u' ');
  exige(v, elgin(v).Elgin_NumeroCupom(numero), v.VPedvi_Produto);
  return QStringLiteral("%1").arg(numero.trimmed().toInt(), 6, 10, QLatin1Char('0'));
}

void abreCupom(TFVendaRiziza& v, const CompradorCupom& comprador) {
  if (!cupomJaAberto(v)) {
    const auto cli = v.db().selectFirst(QStringLiteral("CLI_RAZAO, CLI_ENDERECO, CLI_NUMERO"),
                                        QStringLiteral("FROM CLIENTE WHERE CLI_CODIGO = :C"),
                                        {{QStringLiteral("C"), v.VPedv_Cliente->text().trimmed()}});
    const QString nome = cli ? Texto(*cli, "CLI_RAZAO") : QString();
    const QString endereco = cli ? Texto(*cli, "CLI_ENDERECO") + u' ' + Texto(*cli, "CLI_NUMERO") : QString();
    exige(v, elgin(v).Elgin_AbreCupomMFD(comprador.CpfCnpj.trimmed(), nome, endereco), v.VPedvi_Produto);
  }
  // The number is read for a coupon found open as well, so that the order never keeps another coupon's number.
  v.dev.NumeroCupomFiscal = numeroCupom(v);
  CupomIniciado(v);
}

QString descricaoElgin(TFVendaRiziza& v, const ItemEntregue& item, bool departamento) {
  const QVariantMap& p = item.ProdutoLinha;
  if (Parametro("4.18.291") == u"Sim, Alterar" && Texto(p, "PRO_ALTERANOMEPRODVENDA") == u"True" &&
      !v.item.DescricaoAlterada.trimmed().isEmpty())
    return Cortado(v.item.DescricaoAlterada, 23).trimmed();
  QString nome = Texto(p, "PRO_NOMEREDUZIDO");
  if (nome.isEmpty()) nome = Texto(p, "PRO_DESCRICAO");
  if (!departamento) return Cortado(nome, 29).trimmed();
  const QString apresentacao = Texto(p, "PRO_APRESENTACAO");
  if (!apresentacao.isEmpty()) nome += QStringLiteral(" - ") + apresentacao;
  return nome.trimmed();
}

// The debt acknowledgement, always in a linked voucher: a refused opening skips its lines, each line's refusal
// is shown and the rest still sent.
void confissaoDivida(TFVendaRiziza& v, const PagamentoCupom& p, const QString& forma) {
  auto& lib = elgin(v);
  if (!TrataRetornoElgin(
          v, lib.Elgin_AbreComprovanteNaoFiscalVinculado(forma, dinheiro(Centavos(p.ValorPendenteVinculado)), {})))
    return;
  for (const QString& l : LinhasConfissaoDaruma(v, p, false))
    TrataRetornoElgin(v, lib.Elgin_UsaComprovanteNaoFiscalVinculado(l));
  TrataRetornoElgin(v, lib.Elgin_FechaComprovanteNaoFiscalVinculado());
}

}  // namespace

bool TrataRetornoElgin(TFVendaRiziza& v, int resultado) {
  if (resultado == 1) return true;
  int numero = 0;
  QString texto(100, u' ');
  elgin(v).Elgin_RetornoImpressora(numero, texto);
  vd::inputGate().unblock();
  vd::messageBox(QStringLiteral("Erro Nº %1\r\n").arg(numero) + texto, QStringLiteral("Erro Elgin"),
                 vd::BoxIcon::Error);
  return false;
}

ItemCupom ImprimeItemElgin(TFVendaRiziza& v, const ItemEntregue& item, bool primeiroItem,
                           const CompradorCupom& comprador) {
  auto& lib = elgin(v);
  exige(v, lib.Elgin_AbrePortaSerial(), v.VPedvi_Produto);
  ItemCupom r;
  if (primeiroItem && !v.dev.CupomAberto) {
    abreCupom(v, comprador);
    r.AbriuCupom = true;
  }
  r.Coo = v.dev.NumeroCupomFiscal;

  const ValoresItem val = ValoresDoItem(v, item);
  const QString indice =
      IndiceDepartamento(v, item, val.aliquota, QStringLiteral("Produto com alíquota reduzida não cadastrada."));
  const QString preco = vd::formatFloat(val.tresCasas ? u"#0.000" : u"#0.00", val.unitario);
  const QString desconto = dinheiro(val.ajuste);
  if (Parametro("4.18.050") == u"Sim") {
    const int rc = lib.Elgin_VendeItemDepartamento(val.codigo, descricaoElgin(v, item, true), indice, preco,
                                                   vd::formatFloat(u"0.000", item.Qtde), QStringLiteral("0,00"),
                                                   desconto, QStringLiteral("01"), QStringLiteral("UN"));
    // A refused item is not recorded: the printer's error, then what most likely caused it.
    if (!TrataRetornoElgin(v, rc))
      recusa(v,
             QStringLiteral("Houve um erro na tentativa de imprimir o ítem junto com a apresentação! É provável que "
                            "nenhum Departamento esteja cadastrado na impressora!"),
             v.VPedvi_Produto, false);
  } else {
    const bool inteira = item.Qtde == std::trunc(item.Qtde);
    exige(v,
          lib.Elgin_VendeItem(val.codigo, descricaoElgin(v, item, false), indice,
                              inteira ? QStringLiteral("I") : QStringLiteral("F"),
                              vd::formatFloat(inteira ? u"0000" : u"00000.000", item.Qtde), val.tresCasas ? 3 : 2,
                              preco, QStringLiteral("$"), desconto),
          v.VPedvi_Produto);
  }
  r.NumeroItem = ++v.dev.ItensCupom;
  return r;
}

FechamentoCupom ImprimeFinalElgin(TFVendaRiziza& v, const PagamentoCupom& p, const Row& cobranca) {
  auto& lib = elgin(v);
  if (p.PrimeiroPagamento && !v.dev.SubtotalImpresso) {
    const double a = Centavos(p.AcrescimoDesconto);
    exige(v,
          lib.Elgin_IniciaFechamentoCupom(a > 0 ? QStringLiteral("A") : QStringLiteral("D"), QStringLiteral("$"),
                                          vd::formatFloat(u"0.00", std::abs(a))),
          v.VPedvv_Cobranca);
    v.dev.SubtotalImpresso = true;
  }
  const QString forma = Texto(cobranca, "COB_CODIGO");
  const QString valor = dinheiro(Centavos(p.Valor));
  const QString registro = forma + u'|' + valor;
  // A payment the printer took is never sent again, whatever the steps after it did.
  if (v.dev.PagamentoImpresso != registro) {
    exige(v, lib.Elgin_EfetuaFormaPagamento(forma, valor), v.VPedvv_Cobranca);
    v.dev.PagamentoImpresso = registro;
  }
  if (Centavos(p.Restante) > 0) {
    v.dev.PagamentoImpresso.clear();
    return {};
  }
  // The drawer's refusal is shown and the closing goes on.
  if (v.estacao().UsaGaveta) TrataRetornoElgin(v, lib.Elgin_AcionaGaveta());
  const MensagemFechamento m = MensagemFechamentoDaruma(v, false, QStringLiteral(" RG/IE: "));
  QString texto = m.comCliente ? m.texto.left(384) : m.texto;
  texto.remove(u'"');
  exige(v, lib.Elgin_TerminaFechamentoCupom(texto), v.VPedvv_Cobranca);
  CupomEncerrado(v);
  FechamentoCupom r{true, CCFElgin(v)};
  v.dev.NumeroCCF = r.NumeroCCF;
  if (p.ValorPendenteVinculado > 0) confissaoDivida(v, p, forma);
  return r;
}

void CancelaItemElgin(TFVendaRiziza& v, int numeroItem) {
  exige(v, elgin(v).Elgin_CancelaItemGenerico(QStringLiteral("%1").arg(numeroItem, 3, 10, QLatin1Char('0'))), nullptr);
}

void CancelaCupomElgin(TFVendaRiziza& v) {
  auto& lib = elgin(v);
  exige(v, lib.Elgin_AbrePortaSerial(), nullptr);
  exige(v, lib.Elgin_CancelaCupom(), nullptr);
  CupomEncerrado(v);
}

// The last coupon's cancellation as the fiscal flags allow it: a full fiscal memory or the day's Z reduction
// refuse it. A closed coupon gets its credit or debit voucher reversed first (a coupon without one makes the
// reversal fail, which is no reason to stop); an open one is cancelled as it is.
void CancelaUltimoCupomElgin(TFVendaRiziza& v, const CancelamentoCupom&) {
  auto& lib = elgin(v);
  auto recusa = [&](const QString& texto, QWidget* campo) {
    vd::inputGate().unblock();
    vd::messageBox(texto, QStringLiteral("Erro Elgin"), vd::BoxIcon::Error);
    if (campo) campo->setFocus();
    vd::abortSilently();
  };
  int flags = 0;
  exige(v, lib.Elgin_FlagsFiscais(flags), nullptr);
  if (flags >= 128) recusa(QStringLiteral("Memória fiscal da IF sem espaço"), nullptr);
  for (int bit : {64, 32, 16})
    if (flags >= bit) flags -= bit;
  if (flags >= 8) recusa(QStringLiteral("Já houve redução Z no dia, impossível cancelar!"), v.VPedvi_Produto);
  for (int bit : {4, 2})
    if (flags >= bit) flags -= bit;
  exige(v, lib.Elgin_AbrePortaSerial(), nullptr);
  if (flags == 0) {
    lib.Elgin_EstornoNaoFiscalVinculadoMFD({}, {}, {});
    lib.Elgin_FechaComprovanteNaoFiscalVinculado();
  }
  exige(v, lib.Elgin_CancelaCupom(), nullptr);
  CupomEncerrado(v);
  exige(v, lib.Elgin_FechaPortaSerial(), nullptr);
}

std::optional<QString> UltimoCooElgin(TFVendaRiziza& v) {
  exige(v, elgin(v).Elgin_AbrePortaSerial(), nullptr);
  return numeroCupom(v);
}

// One command between the port's opening and closing; each refusal is shown and the sequence goes on.
void comPortaAberta(TFVendaRiziza& v, int (vd::devices::ElginLibrary::*comando)()) {
  auto& lib = elgin(v);
  TrataRetornoElgin(v, lib.Elgin_AbrePortaSerial());
  TrataRetornoElgin(v, (lib.*comando)());
  TrataRetornoElgin(v, lib.Elgin_FechaPortaSerial());
}

void AbreGavetaElgin(TFVendaRiziza& v) {
  comPortaAberta(v, &vd::devices::ElginLibrary::Elgin_AcionaGaveta);
}

// The card voucher's documents: the linked voucher of the form with the card's amount, the managerial report;
// each call accepted on 1.
DocumentosECF DocumentosElgin(TFVendaRiziza& v, const QString& forma) {
  auto* lib = &elgin(v);
  auto aceito = [&v](int rc) {
    v.dev.RetornoElgin = rc;
    return rc == 1;
  };
  const QString valor = dinheiro(v.TEF1.ValorTotal);
  DocumentosECF d;
  d.vinculado = {[=] { return aceito(lib->Elgin_AbreComprovanteNaoFiscalVinculado(forma, valor, {})); },
                 [=](const QString& l) { return aceito(lib->Elgin_UsaComprovanteNaoFiscalVinculado(l)); },
                 [=] { return aceito(lib->Elgin_FechaComprovanteNaoFiscalVinculado()); }};
  d.relatorio = {[=] { return aceito(lib->Elgin_AbreRelatorioGerencial()); },
                 [=](const QString& l) { return aceito(lib->Elgin_RelatorioGerencial(l)); },
                 [=] { return aceito(lib->Elgin_FechaRelatorioGerencial()); }};
  return d;
}

void LeituraXElgin(TFVendaRiziza& v, const TelaRelatorio&) {
  comPortaAberta(v, &vd::devices::ElginLibrary::Elgin_LeituraX);
}

void ReducaoZElgin(TFVendaRiziza& v, const TelaRelatorio&) {
  comPortaAberta(v, &vd::devices::ElginLibrary::Elgin_FechamentoDoDia);
}

// One command switches the clock either way.
void HorarioVeraoElgin(TFVendaRiziza& v, bool) {
  comPortaAberta(v, &vd::devices::ElginLibrary::Elgin_ProgramaHorarioVerao);
}

std::optional<QString> CupomAbertoElgin(TFVendaRiziza& v) {
  auto& lib = elgin(v);
  exige(v, lib.Elgin_AbrePortaSerial(), nullptr);
  int flags = 0;
  exige(v, lib.Elgin_FlagsFiscais(flags), nullptr);
  if ((flags & 1) == 0) return std::nullopt;
  return numeroCupom(v);
}

int CCFElgin(TFVendaRiziza& v) {
  QString contador(6, u' ');
  if (elgin(v).Elgin_ContadorCupomFiscal(contador) != 1) return 0;
  return contador.trimmed().toInt();
}

// The statement: the opening's answer is not examined; every line sent whatever the one before answered, the
// blank lines and the close only while the printer took the last line and has paper.
void RelatorioGerencialElgin(TFVendaRiziza& v, const QStringList& linhas) {
  auto& lib = elgin(v);
  lib.Elgin_AbreRelatorioGerencial();
  v.dev.RetornoElgin = 1;
  RelatorioTodasAsLinhas(linhas,
                         {[&](const QString& l) { return lib.Elgin_RelatorioGerencial(l); },
                          [&] {
                            int ack = 0, st1 = 0, st2 = 0;
                            lib.Elgin_VerificaEstadoImpressora(ack, st1, st2);
                            return st1;
                          },
                          [&] { return lib.Elgin_FechaRelatorioGerencial(); }, 0},
                         v.dev.RetornoElgin);
}

const ModeloECF kElgin{"ELGIN",
                       ImprimeItemElgin,
                       ImprimeFinalElgin,
                       CancelaItemElgin,
                       CancelaCupomElgin,
                       AbreGavetaElgin,
                       CupomAbertoElgin,
                       CCFElgin,
                       Emulador<vd::devices::EmulatedElgin, &DeviceSet::elgin>,
                       UltimoCooElgin,
                       RelatorioGerencialElgin,
                       DocumentosElgin,
                       LeituraXElgin,
                       ReducaoZElgin,
                       HorarioVeraoElgin,
                       CancelaUltimoCupomElgin};

}  // namespace riziza::ecf
