// The coupon routines' frame: which model prints, the input lock around the printer, the payment form's
// row, and the hand-off to the model's branch (ecf_bematech.cpp).
#include "riziza/ecf_cupom.h"

#include <exception>

#include "platform/ui/guard.h"
#include "platform/ui/inputgate.h"
#include "riziza/ecf_p.h"
#include "riziza/vendariziza.h"
#include "shared/dialogos.h"

namespace riziza {

namespace {

enum class Modelo { Bematech, SemImpressao, Indisponivel };

Modelo modelo(const TFVendaRiziza& v) {
  const QString m = v.estacao().ModeloImpressora.trimmed();
  if (m == u"BEMATECH") return Modelo::Bematech;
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

}  // namespace

bool ImprimeCupomFiscal(const TFVendaRiziza& v) {
  return v.estacao().ImpressoraConectada && modelo(v) != Modelo::SemImpressao;
}

ItemCupom ImprimeItens(TFVendaRiziza& v, const ItemEntregue& item, bool primeiroItem, const CompradorCupom& comprador) {
  if (!ImprimeCupomFiscal(v)) return {};
  if (modelo(v) == Modelo::Indisponivel) modeloIndisponivel(v);
  BloqueioEntrada bloqueio;
  return ecf::ImprimeItemBematech(v, item, primeiroItem, comprador);
}

FechamentoCupom ImprimeFinal(TFVendaRiziza& v, const PagamentoCupom& pagamento) {
  if (!ImprimeCupomFiscal(v)) return {};
  if (modelo(v) == Modelo::Indisponivel) modeloIndisponivel(v);
  BloqueioEntrada bloqueio;
  v.dev.FechandoCupom = true;
  const auto cobranca = v.db().selectFirst(QStringLiteral("COB_DESCRICAO, COB_TIPOCOB, COB_HABILITACONTRAVALE"),
                                           QStringLiteral("FROM COBRA WHERE COB_DESCRICAO = :D"),
                                           {{QStringLiteral("D"), pagamento.Cobranca}});
  if (!cobranca) {
    // A payment the printer would not know is refused before it is recorded.
    v.dev.FechandoCupom = false;
    ::funcoes::MensagemRiziza(QStringLiteral("Forma de pagamento não cadastrada: ") + pagamento.Cobranca,
                              QStringLiteral("E"));
    vd::abortSilently();
  }
  if (asText(cobranca->value(QStringLiteral("COB_HABILITACONTRAVALE"))) == u"True")
    ::funcoes::MensagemSistema(
        QStringLiteral("Impressão de CONTRA-VALE não está habilitada para este modelo de impressora: ") +
        v.estacao().ModeloImpressora.trimmed());
  const FechamentoCupom r = ecf::ImprimeFinalBematech(v, pagamento, *cobranca);
  v.dev.FechandoCupom = false;
  return r;
}

void CancelaItemImpressora(TFVendaRiziza& v, int numeroItem) {
  if (!ImprimeCupomFiscal(v)) return;
  if (modelo(v) == Modelo::Indisponivel) modeloIndisponivel(v);
  BloqueioEntrada bloqueio;
  ecf::CancelaItemBematech(v, numeroItem);
}

void CancelaCupomImpressora(TFVendaRiziza& v) {
  if (!ImprimeCupomFiscal(v)) return;
  if (modelo(v) == Modelo::Indisponivel) modeloIndisponivel(v);
  BloqueioEntrada bloqueio;
  ecf::CancelaCupomBematech(v);
}

void AbreGavetaImpressora(TFVendaRiziza& v) {
  if (modelo(v) != Modelo::Bematech) return;
  BloqueioEntrada bloqueio;
  ecf::AbreGavetaBematech(v);
}

QString DescricaoImpressoraFiscal(const TFVendaRiziza& v) {
  if (modelo(v) != Modelo::Bematech) return {};
  auto* emulada = dynamic_cast<vd::devices::EmulatedBematech*>(v.devices.bematech.get());
  if (!emulada) return {};
  return QStringLiteral("Mensagem ECF: impressora fiscal EMULADA (treinamento, sem valor fiscal) - cupons em ") +
         emulada->core().journalFolder();
}

}  // namespace riziza
