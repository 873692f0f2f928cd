// The coupon routines' frame: which model prints, the input lock around the printer, the payment form's
// row, and the hand-off to the model's branch (ecf_<maker>.cpp, one table entry per model).
#include "riziza/ecf_cupom.h"

#include <exception>

#include "platform/devices/fiscalcore.h"
#include "platform/ui/guard.h"
#include "platform/ui/inputgate.h"
#include "riziza/ecf_p.h"
#include "riziza/funcoessat.h"
#include "riziza/vendariziza.h"
#include "shared/dialogos.h"

namespace riziza {

namespace {

// The models whose branch is built; a new model is one line here and one file of its own.
const ecf::ModeloECF* const kModelos[] = {&ecf::kBematech,  &ecf::kOrbe,         &ecf::kSweda,        &ecf::kUrano,
                                          &ecf::kDataregis, &ecf::kDataregisMFD, &ecf::kTermoprinter, &ecf::kEpson,
                                          &ecf::kQuattro,   &ecf::kDigiarte,     &ecf::kDaruma,       &ecf::kElgin};

enum class Modelo { Imprime, SemImpressao, Indisponivel };

Modelo modelo(const TFVendaRiziza& v) {
  if (ecf::modeloECF(v)) return Modelo::Imprime;
  const QString m = v.estacao().ModeloImpressora.trimmed();
  if (m.isEmpty() || m == u"SAT" || m == u"NFC-e" || m == u"PADRÃO") return Modelo::SemImpressao;
  return Modelo::Indisponivel;
}

// The other makers come later on the same emulated printer; until then a fiscal sale on them is refused
// before anything is recorded, so no sale goes without its coupon.
[[noreturn]] void modeloIndisponivel(TFVendaRiziza& v) {
  ::funcoes::MensagemRiziza(QStringLiteral("A impressora fiscal modelo ") + v.estacao().ModeloImpressora.trimmed() +
                                QStringLiteral(" ainda não está disponível nesta versão. Use o modelo BEMATECH."),
                            QStringLiteral("E"));
  vd::abortSilently();
}

// Keyboard and mouse stay blocked while the routine talks to the printer. A refusal releases them on its
// way out; after a normal end the recording goes on under the block and its slot's guard releases it.
struct BloqueioEntrada {
  BloqueioEntrada() { vd::inputGate().block(); }
  ~BloqueioEntrada() {
    if (std::uncaught_exceptions() > excecoes_) vd::inputGate().unblock();
  }
  BloqueioEntrada(const BloqueioEntrada&) = delete;
  BloqueioEntrada& operator=(const BloqueioEntrada&) = delete;

 private:
  int excecoes_ = std::uncaught_exceptions();
};

// Items the database refused after they were printed leave the coupon before anything else is printed on it.
void desfazPendentes(TFVendaRiziza& v) {
  while (!v.dev.ItensADesfazer.isEmpty()) {
    ecf::modeloECF(v)->cancelaItem(v, v.dev.ItensADesfazer.first());
    v.dev.ItensADesfazer.removeFirst();
  }
}

// A coupon left open by an interrupted run, and its order: the order when this register's, still open (taking
// items or payments) and either printed on that coupon or (interrupted at its first item) without items.
void retomaCupomInterrompido(TFVendaRiziza& v) {
  const std::optional<QString> coo = ecf::modeloECF(v)->cupomAberto(v);
  if (!coo) return;
  Database& db = v.db();
  const auto pedido = db.selectFirst(
      QStringLiteral("PEDV_NUMERO"),
      QStringLiteral(
          "FROM PEDIVE P WHERE PEDV_EMPRESA = :E AND PEDV_CAIXA = :X AND COALESCE(PEDV_STATUS, 'V') IN ('V', 'E') AND "
          "PEDV_NUMERO <> :A AND (PEDV_COO = :C OR ((PEDV_COO IS NULL OR PEDV_COO = '') AND "
          "PEDV_NF = 'True' AND NOT EXISTS (SELECT 1 FROM PEDIVEI I WHERE I.PEDVI_EMPRESA = "
          "P.PEDV_EMPRESA AND I.PEDVI_NUMEROPED = P.PEDV_NUMERO))) ORDER BY PEDV_NUMERO DESC"),
      {{QStringLiteral("E"), v.sessao().Empresa},
       {QStringLiteral("X"), v.panel(1).trimmed()},
       {QStringLiteral("A"), v.sale.NumeroPedido},
       {QStringLiteral("C"), *coo}});
  // The database first: a printer that then refuses the cancel leaves the coupon open for the next try,
  // which finds the order already cancelled and cancels the coupon alone.
  const QString numero = pedido ? asText(pedido->value(QStringLiteral("PEDV_NUMERO"))) : QString();
  if (!numero.isEmpty()) v.CancelaPedido(numero);
  v.dev.ItensADesfazer.clear();
  ecf::modeloECF(v)->cancelaCupom(v);
  ::funcoes::MensagemSistema(
      numero.isEmpty()
          ? QStringLiteral("O cupom fiscal COO ") + *coo +
                QStringLiteral(" ficou aberto na impressora sem venda gravada e foi cancelado.")
          : QStringLiteral("A venda do pedido ") + numero +
                QStringLiteral(" foi interrompida com o cupom fiscal COO ") + *coo +
                QStringLiteral(" aberto. O pedido e o cupom foram cancelados; registre essa venda novamente."));
}

}  // namespace

namespace ecf {

const ModeloECF* modeloECF(const TFVendaRiziza& v) {
  const QString m = v.estacao().ModeloImpressora.trimmed();
  for (const ModeloECF* e : kModelos)
    if (m == QLatin1String(e->nome)) return e;
  return nullptr;
}

}  // namespace ecf

bool DesfazItemImpresso(TFVendaRiziza& v, int numeroItem) {
  if (numeroItem <= 0 || !ImprimeCupomFiscal(v) || modelo(v) != Modelo::Imprime) return true;
  v.dev.ItensADesfazer.append(numeroItem);
  try {
    BloqueioEntrada bloqueio;
    desfazPendentes(v);
    return true;
  } catch (const vd::SilentAbort&) {
    return false;
  }
}

bool ImprimeCupomFiscal(const TFVendaRiziza& v) {
  return v.estacao().ImpressoraConectada && modelo(v) != Modelo::SemImpressao;
}

ItemCupom ImprimeItens(TFVendaRiziza& v, const ItemEntregue& item, bool primeiroItem, const CompradorCupom& comprador) {
  if (!ImprimeCupomFiscal(v)) return {};
  if (modelo(v) == Modelo::Indisponivel) modeloIndisponivel(v);
  BloqueioEntrada bloqueio;
  if (primeiroItem && !v.dev.CupomAberto) retomaCupomInterrompido(v);
  desfazPendentes(v);
  return ecf::modeloECF(v)->imprimeItem(v, item, primeiroItem, comprador);
}

namespace {

// A payment form that gives its change as a contra-vale, on a printer whose coupon close does not print one: the
// operator is told, with the printer's model, before each of its payments.
void AvisaContraVale(const TFVendaRiziza& v, const Row& cobranca) {
  if (ecf::modeloECF(v)->imprimeContraVale ||
      asText(cobranca.value(QStringLiteral("COB_HABILITACONTRAVALE"))) != u"True")
    return;
  ::funcoes::MensagemSistema(QStringLiteral("Impressão de CONTRA-VALE não está habilitada para este modelo de "
                                            "impressora: ") +
                             v.estacao().ModeloImpressora.trimmed());
}

// The coupon counter asked again after a closing whose own reading failed, so that the order and its fiscal
// document never keep a counter the printer did not give. The coupon is closed whatever this reading says:
// a refusal here never stops its payment from being recorded.
int ccfDoCupomFechado(TFVendaRiziza& v) {
  constexpr int kLeituras = 3;
  for (int i = 0; i < kLeituras; ++i) {
    try {
      if (const int ccf = ecf::modeloECF(v)->ccf(v); ccf > 0) return ccf;
    } catch (const vd::SilentAbort&) {
    }
  }
  return 0;
}

}  // namespace

FechamentoCupom ImprimeFinal(TFVendaRiziza& v, const PagamentoCupom& pagamento) {
  // A fiscal SAT sale prints nothing here: the change of its payment, and whether the payment's form may give it as a
  // contra-vale, are kept for the CF-e's close.
  if (v.estacao().ModeloImpressora.trimmed() == u"SAT" && v.estacao().ImpressoraConectada) {
    const TrocoSAT t = CalculaTrocoContraVale(v);
    v.sale.pagamento.TrocoPagamento = t.Troco;
    if (t.HabilitaContraVale) v.sale.pagamento.HabilitaContraVale = true;
  }
  if (!ImprimeCupomFiscal(v)) return {};
  if (modelo(v) == Modelo::Indisponivel) modeloIndisponivel(v);
  BloqueioEntrada bloqueio;
  desfazPendentes(v);
  v.dev.FechandoCupom = true;
  const auto cobranca = v.db().selectFirst(
      QStringLiteral("COB_DESCRICAO, COB_CODIGO, COB_TIPOCOB, COB_HABILITACONTRAVALE, COB_MENSAGEM, "
                     "COB_HABILITATEF, COB_TRNCENTRE, COB_IMPRIMEVINCULADO"),
      QStringLiteral("FROM COBRA WHERE COB_DESCRICAO = :D"), {{QStringLiteral("D"), pagamento.Cobranca}});
  if (!cobranca) {
    // A payment the printer would not know is refused before it is recorded.
    v.dev.FechandoCupom = false;
    ::funcoes::MensagemRiziza(QStringLiteral("Forma de pagamento não cadastrada: ") + pagamento.Cobranca,
                              QStringLiteral("E"));
    vd::abortSilently();
  }
  AvisaContraVale(v, *cobranca);
  const bool aberto = v.dev.CupomAberto;
  FechamentoCupom r;
  try {
    r = ecf::modeloECF(v)->imprimeFinal(v, pagamento, *cobranca);
  } catch (const vd::SilentAbort&) {
    // A step after the closing gave up (a reading, the debt acknowledgement): the coupon is closed on the
    // printer, so its payment is recorded; a refusal before the closing refuses the payment.
    if (!aberto || v.dev.CupomAberto) throw;
    r = {true, v.dev.NumeroCCF};
  }
  v.dev.FechandoCupom = false;
  if (r.Fechou && r.NumeroCCF <= 0) r.NumeroCCF = v.dev.NumeroCCF = ccfDoCupomFechado(v);
  return r;
}

void CancelaItemImpressora(TFVendaRiziza& v, int numeroItem) {
  if (!ImprimeCupomFiscal(v)) return;
  if (modelo(v) == Modelo::Indisponivel) modeloIndisponivel(v);
  BloqueioEntrada bloqueio;
  desfazPendentes(v);
  ecf::modeloECF(v)->cancelaItem(v, numeroItem);
}

void CancelaCupomImpressora(TFVendaRiziza& v) {
  if (!ImprimeCupomFiscal(v)) return;
  if (modelo(v) == Modelo::Indisponivel) modeloIndisponivel(v);
  BloqueioEntrada bloqueio;
  v.dev.ItensADesfazer.clear();  // the whole coupon goes
  ecf::modeloECF(v)->cancelaCupom(v);
}

void CancelaUltimoCupomImpressora(TFVendaRiziza& v, const QString& pedido, const TelaRelatorio& tela) {
  if (!ImprimeCupomFiscal(v)) return;
  if (modelo(v) == Modelo::Indisponivel) modeloIndisponivel(v);
  BloqueioEntrada bloqueio;
  v.dev.ItensADesfazer.clear();  // the whole coupon goes
  const ecf::ModeloECF* m = ecf::modeloECF(v);
  if (m->cancelaUltimoCupom)
    m->cancelaUltimoCupom(v, {pedido, tela});
  else
    m->cancelaCupom(v);
}

std::optional<QString> UltimoCooImpressora(TFVendaRiziza& v) {
  if (!ImprimeCupomFiscal(v)) return std::nullopt;
  if (modelo(v) == Modelo::Indisponivel) modeloIndisponivel(v);
  const ecf::ModeloECF* m = ecf::modeloECF(v);
  if (!m || !m->ultimoCoo) return std::nullopt;
  BloqueioEntrada bloqueio;
  return m->ultimoCoo(v);
}

std::optional<QString> CupomAbertoNaImpressora(TFVendaRiziza& v) {
  const ecf::ModeloECF* m = ecf::modeloECF(v);
  if (!ImprimeCupomFiscal(v) || !m) return std::nullopt;
  BloqueioEntrada bloqueio;
  return m->cupomAberto(v);
}

int ContadorCupomImpressora(TFVendaRiziza& v) {
  const ecf::ModeloECF* m = ecf::modeloECF(v);
  if (!ImprimeCupomFiscal(v) || !m) return 0;
  BloqueioEntrada bloqueio;
  return m->ccf(v);
}

void AbreGavetaImpressora(TFVendaRiziza& v) {
  const ecf::ModeloECF* m = ecf::modeloECF(v);
  if (!m) return;
  BloqueioEntrada bloqueio;
  m->abreGaveta(v);
}

QString DescricaoImpressoraFiscal(const TFVendaRiziza& v) {
  const ecf::ModeloECF* m = ecf::modeloECF(v);
  const vd::devices::FiscalPrinterCore* emulada = m ? m->emulador(v) : nullptr;
  if (!emulada) return {};
  return QStringLiteral("Mensagem ECF: impressora fiscal EMULADA (treinamento, sem valor fiscal) - cupons em ") +
         emulada->journalFolder();
}

}  // namespace riziza
