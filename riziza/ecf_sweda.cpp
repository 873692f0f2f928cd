// The SWEDA branch of the coupon routines: commands of the printer's own language through the library's
// command call, each sent again a bounded number of times until the printer answers ".+".
#include <cmath>

#include "platform/core/clock.h"
#include "platform/core/format.h"
#include "platform/devices/sweda.h"
#include "platform/ui/guard.h"
#include "platform/ui/inputgate.h"
#include "riziza/ecf_cupom.h"
#include "riziza/ecf_p.h"
#include "riziza/vendariziza.h"
#include "shared/dialogos.h"
#include "shared/pedidos.h"

namespace riziza::ecf {

int CCFSweda(TFVendaRiziza& v);

namespace {

const QString kEsc = QStringLiteral("\x1b.");

vd::devices::SwedaLibrary& sweda(TFVendaRiziza& v) {
  return *v.devices.sweda;
}

bool aceita(const QString& resposta) {
  return resposta.startsWith(QLatin1String(".+"));
}

// One command in the send loop: sent until accepted, at most `tentativas` times.
QString envia(TFVendaRiziza& v, const QString& comando, int tentativas, int pausaMs) {
  QString r;
  for (int i = 0; i < tentativas; ++i) {
    if (i > 0 && pausaMs > 0) vd::sleeper().sleepMs(pausaMs);
    r = sweda(v).EnviaComando(kEsc + comando);
    v.dev.RetornoSweda = r;
    if (aceita(r)) break;
  }
  return r;
}

// A refused step: the time-outs by their own text, any other reply after the step's text. The step is
// abandoned on every failure, the time-outs included, so that nothing is recorded that the printer did not
// print; the input lock is released on the way out.
[[noreturn]] void recusa(TFVendaRiziza& v, const QString& passo, const QString& resposta, QWidget* campo,
                         bool cabecalhoProduto = false) {
  vd::inputGate().unblock();
  if (resposta == u".-P002}")
    ::funcoes::MensagemRiziza(QStringLiteral("Time-Out de Transmissão"), QStringLiteral("E"));
  else if (resposta == u".-P006}")
    ::funcoes::MensagemRiziza(QStringLiteral("Time-Out de Recepção"), QStringLiteral("E"));
  else
    ::funcoes::MensagemRiziza(passo + resposta, QStringLiteral("E"));
  if (cabecalhoProduto) v.TrataCabecalho(QStringLiteral("PRODUTO"));
  if (campo) campo->setFocus();
  vd::abortSilently();
}

// A counter from the 14th character of a reading's reply: every digit there, so that a number of more than
// four digits is read whole.
int contador(const QString& resposta) {
  QString digitos;
  for (int i = 13; i < resposta.size() && resposta[i].isDigit(); ++i) digitos += resposta[i];
  return digitos.toInt();
}

QString seis(int n) {
  return QStringLiteral("%1").arg(n, 6, 10, QLatin1Char('0'));
}

bool cupomAbertoNaImpressora(TFVendaRiziza& v) {
  const QString r = envia(v, QStringLiteral("28}"), 1, 0);
  if (!aceita(r)) recusa(v, QStringLiteral("Abrir cupom Fiscal Erro: "), r, v.VPedvi_Produto, true);
  return r.size() < 10 || r[9] != u'C';
}

}  // namespace

ItemCupom ImprimeItemSweda(TFVendaRiziza& v, const ItemEntregue& item, bool primeiroItem,
                           const CompradorCupom& comprador) {
  ItemCupom r;
  if (primeiroItem && !v.dev.CupomAberto) {
    if (!cupomAbertoNaImpressora(v)) {
      const QString abre = envia(v, QStringLiteral("17") + Cortado(comprador.CpfCnpj, 20) + u'}', 76, 0);
      if (!aceita(abre)) recusa(v, QStringLiteral("Abrir cupom Fiscal Erro: "), abre, v.VPedvi_Produto, true);
    }
    const QString coo = envia(v, QStringLiteral("271}"), 1, 0);
    v.dev.NumeroCupomFiscal = seis(aceita(coo) ? contador(coo) : 0);
    CupomIniciado(v);
    r.AbriuCupom = true;
  }
  r.Coo = v.dev.NumeroCupomFiscal;

  const ValoresItem val = ValoresDoItem(v, item);
  const bool tresCasas = val.tresCasas;
  // The gross total: the item's discount goes in its own command after the item.
  const double desconto = val.ajuste > 0 ? val.ajuste : 0;
  const double bruto = Centavos(item.ValorTotal + desconto);
  const QString descricao = tresCasas ? u'~' + Cortado(val.descricao, 23) : Cortado(val.descricao, 24);
  const QString comando =
      QStringLiteral("01") + Cortado(val.codigo, 13) + Digitos(item.Qtde, QStringLiteral("0.000"), 7) +
      Digitos(val.unitario, tresCasas ? QStringLiteral("0.000") : QStringLiteral("0.00"), 9) +
      Digitos(bruto, QStringLiteral("0.00"), 12) + descricao + val.aliquota.leftJustified(3, u' ') + u'}';
  const QString vende = envia(v, comando, 76, 10);
  if (!aceita(vende)) recusa(v, QStringLiteral("Lançar Item de Venda Erro: "), vende, v.VPedvi_Produto, true);
  r.NumeroItem = ++v.dev.ItensCupom;
  if (desconto > 0) {
    const QString d = envia(v, QStringLiteral("020000") + Digitos(desconto, QStringLiteral("0.00"), 12) + u'}', 76, 10);
    if (!aceita(d)) recusa(v, QStringLiteral("Lançar Item de Venda Erro: "), d, v.VPedvi_Produto, true);
  }
  return r;
}

namespace {

void subtotal(TFVendaRiziza& v, const PagamentoCupom& p) {
  const double a = Centavos(p.AcrescimoDesconto);
  QString comando;
  if (a < 0) {
    comando = QStringLiteral("030000") + Digitos(-a, QStringLiteral("0.00"), 12) + QStringLiteral("S}");
  } else if (a > 0) {
    const double itens = ::funcoes::TotalItensPedido(v.sessao().Empresa, v.sale.NumeroPedido);
    const double percentual = itens > 0 ? a * 100.0 / itens : 100.0;
    if (percentual >= 100.0) {
      vd::inputGate().unblock();
      ::funcoes::MensagemSistema(QStringLiteral("Valor de acréscimo maior ou igual a 100%, não é possível continuar!"));
      v.VPedv_PorDesconto->setFocus();
      vd::abortSilently();
    }
    comando = QStringLiteral("1152") + Digitos(percentual, QStringLiteral("00.00"), 4) +
              Digitos(a, QStringLiteral("0.00"), 11) + QStringLiteral("S}");
  }
  if (!comando.isEmpty()) {
    const QString r = envia(v, comando, 11, 1);
    if (!aceita(r)) recusa(v, QStringLiteral("Acrescimo/Desconto Erro: "), r, v.VPedvv_Cobranca);
  }
  v.dev.SubtotalImpresso = true;
}

// The closing command by the firmware: "Versão 1.7" takes ".12S0"; every other version the ".12SN0" of the
// older ones, so that the closing is always a closing (never the buffer of the command before it).
QString fechamento(const TFVendaRiziza& v, const PagamentoCupom& p) {
  const QString versao = v.estacao().VersaoSweda.trimmed();
  QStringList linhas;
  for (const QString& l : p.Mensagem) linhas << (l.trimmed().isEmpty() ? QString() : Cortado(l, 40));
  linhas << Cortado(LinhaVendedor(v), 40);
  while (linhas.size() < 9) linhas << QString();
  QString texto = versao == u"Versão 1.7" ? QStringLiteral("12S0") : QStringLiteral("12SN0");
  for (int i = 0; i < 4; ++i) texto += linhas[i] + u'0';
  for (int i = 4; i < 9; ++i) texto += linhas[i];
  return texto + u'}';
}

// The linked voucher of the payment form's code (two digits) on the last coupon, and the managerial report its
// first line opens; each command accepted on ".+".
DocumentosECF documentos(TFVendaRiziza& v, const QString& codigo) {
  TFVendaRiziza* venda = &v;
  auto linha = [venda](const QString& l) { return aceita(envia(*venda, QStringLiteral("080") + l, 1, 0)); };
  DocumentosECF d;
  d.vinculado = {[venda, codigo] {
                   return aceita(envia(*venda,
                                       QStringLiteral("1900") + venda->dev.NumeroCupomFiscal.mid(2, 4) + codigo +
                                           QString(20, u' ') + QStringLiteral("01"),
                                       1, 0));
                 },
                 linha,
                 [venda] {
                   return aceita(envia(*venda, QStringLiteral("08}"), 1, 0)) &&
                          aceita(envia(*venda, QStringLiteral("12}"), 1, 0));
                 }};
  d.relatorio = {{}, linha, [venda] { return aceita(envia(*venda, QStringLiteral("12"), 1, 0)); }};
  return d;
}

void confissao(TFVendaRiziza& v, const PagamentoCupom& p, const QString& codigo) {
  const DocumentosECF d = documentos(v, codigo);
  ConfissaoDivida(v, p, d.vinculado, d.relatorio);
}

}  // namespace

FechamentoCupom ImprimeFinalSweda(TFVendaRiziza& v, const PagamentoCupom& p, const Row& cobranca) {
  if (p.PrimeiroPagamento && !v.dev.SubtotalImpresso) subtotal(v, p);
  if (v.estacao().UsaGaveta) {
    const QString g = envia(v, QStringLiteral("21}"), 1, 0);
    if (!aceita(g)) recusa(v, QStringLiteral("Abrir Gaveta Erro: "), g, v.VPedvv_Cobranca);
  }
  const QString forma = CodigoForma(cobranca);
  const QString valor = Digitos(Centavos(p.Valor), QStringLiteral("0.00"), 12);
  const QString registro = forma + u'|' + valor;
  if (v.dev.PagamentoImpresso != registro) {
    const QString r = envia(v, QStringLiteral("10") + forma + valor + u'}', 11, 1);
    if (!aceita(r)) recusa(v, QStringLiteral("Totalizar Cupom Erro: "), r, v.VPedvv_Cobranca);
    v.dev.PagamentoImpresso = registro;
  }
  if (Centavos(p.Restante) > 0) {
    v.dev.PagamentoImpresso.clear();
    return {};
  }
  const QString fecha = envia(v, fechamento(v, p), 6, 1);
  if (!aceita(fecha)) recusa(v, QStringLiteral("Fechar Cupom Erro: "), fecha, v.VPedvv_Valor);
  CupomEncerrado(v);
  FechamentoCupom r{true, CCFSweda(v)};
  v.dev.NumeroCCF = r.NumeroCCF;
  const QString estado = envia(v, QStringLiteral("23}"), 1, 0);
  if (!aceita(estado) && estado != u".-P006}")
    ::funcoes::MensagemRiziza(QStringLiteral("Cupom Fiscal Erro: ") + estado, QStringLiteral("E"));
  if (p.ValorPendenteVinculado > 0) confissao(v, p, forma);
  return r;
}

// The card voucher's documents, for the form of that description.
DocumentosECF DocumentosSweda(TFVendaRiziza& v, const QString& forma) {
  return documentos(v, CodigoForma(QVariantMap{{QStringLiteral("COB_CODIGO"), CodigoDaForma(v, forma)}}));
}

QString EnviaSweda(TFVendaRiziza& v, const QString& comando) {
  return envia(v, comando, 1, 0);
}

bool VerificaStatusSweda(TFVendaRiziza& v, int tipo, int item) {
  // Positions counted from 1, as the printer's manual counts them; a short reply reads blanks.
  auto em = [](const QString& r, int posicao) { return posicao <= r.size() ? r[posicao - 1] : QChar(u' '); };
  if (tipo == 1) {
    const QString r = envia(v, QStringLiteral("23}"), 1, 0);
    return !aceita(r) && em(r, 6) != u'0';
  }
  if (tipo != 2) return false;
  const QString r = envia(v, QStringLiteral("28}"), 1, 0);
  if (!aceita(r) || em(r, 46) != u'!') return true;
  switch (item) {
    case 1:
      return em(r, 96) == u'S';
    case 2:
      return em(r, 125) != u'S';
    case 3:
      return em(r, 10) != u'C';
    default:
      return false;
  }
}

void CancelaItemSweda(TFVendaRiziza& v, int numeroItem) {
  const QString r = envia(v, QStringLiteral("04%1}").arg(numeroItem, 3, 10, QLatin1Char('0')), 1, 0);
  vd::sleeper().sleepMs(1000);
  // Only an accepted reply cancels: a time-out leaves the item on the coupon.
  if (!aceita(r)) recusa(v, QStringLiteral("Cancelamento do Item Erro: "), r, v.VPedvi_Produto);
}

void CancelaCupomSweda(TFVendaRiziza& v) {
  const QString r = envia(v, QStringLiteral("05}"), 1, 0);
  if (!aceita(r)) recusa(v, QStringLiteral("Cancelar Cupom Erro: "), r, nullptr);
  CupomEncerrado(v);
}

void AbreGavetaSweda(TFVendaRiziza& v) {
  const QString r = envia(v, QStringLiteral("21}"), 1, 0);
  if (!aceita(r)) recusa(v, QStringLiteral("Abrir Gaveta Erro: "), r, nullptr);
}

std::optional<QString> CupomAbertoSweda(TFVendaRiziza& v) {
  if (!cupomAbertoNaImpressora(v)) return std::nullopt;
  const QString coo = envia(v, QStringLiteral("271}"), 1, 0);
  return seis(aceita(coo) ? contador(coo) : 0);
}

int CCFSweda(TFVendaRiziza& v) {
  const QString r = envia(v, QStringLiteral("272}"), 1, 0);
  return aceita(r) ? contador(r) : 0;
}

namespace {

// The document counter: the number of the printer's last document; none when the printer does not answer it.
std::optional<QString> UltimoCooSweda(TFVendaRiziza& v) {
  const QString coo = envia(v, QStringLiteral("271}"), 1, 0);
  if (!aceita(coo)) return std::nullopt;
  return seis(contador(coo));
}

}  // namespace

namespace {

// A day report or the clock: one command, its reply judged after the printer's pause. A reception time-out is
// the printer still printing a long report, taken as done.
void comandoDoDia(TFVendaRiziza& v, const QString& comando, const QString& passo) {
  const QString r = sweda(v).EnviaComando(kEsc + comando);
  v.dev.RetornoSweda = r;
  vd::sleeper().sleepMs(1000);
  if (aceita(r) || r == u".-P006}") return;
  vd::inputGate().unblock();
  ::funcoes::MensagemRiziza(passo + r, QStringLiteral("E"));
  vd::abortSilently();
}

void LeituraXSweda(TFVendaRiziza& v, const TelaRelatorio&) {
  comandoDoDia(v, QStringLiteral("13N}"), QStringLiteral("Leitura X Erro: "));
}

// The day of the status bar (dd/mm/yyyy) as ddmmyy and, on an MFD printer, the time as hhmmss.
void ReducaoZSweda(TFVendaRiziza& v, const TelaRelatorio&) {
  const QString dia = v.panel(6);
  QString comando = QStringLiteral("14N") + dia.mid(0, 2) + dia.mid(3, 2) + dia.mid(8, 2);
  if (v.estacao().ImpressoraMFD) {
    const QString hora = vd::clock().now().time().toString(QStringLiteral("HH:mm:ss"));
    comando += hora.mid(0, 2) + hora.mid(3, 2) + hora.mid(6, 2);
  }
  comandoDoDia(v, comando + u'}', QStringLiteral("Redução Z Erro: "));
}

void HorarioVeraoSweda(TFVendaRiziza& v, bool verao) {
  comandoDoDia(v, verao ? QStringLiteral("36S}") : QStringLiteral("36N}"), QStringLiteral("Horário de Verão Erro: "));
}

}  // namespace

const ModeloECF kSweda{"SWEDA",          ImprimeItemSweda,  ImprimeFinalSweda,
                       CancelaItemSweda, CancelaCupomSweda, AbreGavetaSweda,
                       CupomAbertoSweda, CCFSweda,          Emulador<vd::devices::EmulatedSweda, &DeviceSet::sweda>,
                       UltimoCooSweda,   nullptr,           DocumentosSweda,
                       LeituraXSweda,    ReducaoZSweda,     HorarioVeraoSweda};

}  // namespace riziza::ecf
