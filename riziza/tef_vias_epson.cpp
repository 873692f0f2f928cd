// The card voucher on the EPSON library, or through the Epson agent's exchange files: the debit/credit voucher of
// the payment method with the amount in cents and the instalments, or managerial report 1 on a retry, line by
// line, the paper cut after each copy when the workstation cuts.
#include "platform/core/clock.h"
#include "platform/devices/epson.h"
#include "platform/ui/inputgate.h"
#include "riziza/ecf_p.h"
#include "riziza/funcoesutil.h"
#include "riziza/tef_vias.h"
#include "riziza/vendariziza.h"

namespace riziza::tef {

namespace {

using vd::devices::EpsonLibrary;

class Epson final : public ViasTEF {
 public:
  Epson(TFVendaRiziza& v, const QStringList& linhas, const QString& codigo)
      : v_(v), lib_(*v.devices.epson), agente_(v.ws.UsaEPAgente), linhas_(linhas), codigo_(codigo),
        corte_(v.estacao().GuilhotinaEpson ? 1 : 0) {
    passo_.define(0);
  }

  bool confere(int) override {
    if (passo_.ok()) {
      fechaDocumentoAberto(100);
      passo_.pausa(100);
      estadoImpressora();
    }
    vd::sleeper().sleepMs(1000);
    return passo_.ok();
  }

  void antesDaPergunta() override { RecuperaFoco(&v_); }

  void reinicia(int) override {
    vd::inputGate().block();
    passo_.define(0);
    fechaDocumentoAberto(100);
    abrePorta();
    estadoImpressora();
  }

  bool vinculado() override {
    vd::inputGate().block();
    estadoImpressora();
    const QString valor = ecf::Digitos(ecf::Centavos(v_.TEF1.ValorTotal), QStringLiteral("0.00"), 13);
    const int n = v_.TEF1.QuantidadeParcelas;
    const QString parcelas = n > 0 ? QString::number(n) : QStringLiteral("1");
    envia(QStringLiteral("EPSON_NaoFiscal_Abrir_CCD"), {codigo_, valor, QStringLiteral("2"), parcelas},
          [&](EpsonLibrary& l) { return l.EPSON_NaoFiscal_Abrir_CCD(codigo_, valor, 2, parcelas); });
    passo_.pausa(100);
    imprimeLinhas();
    brancos(8);
    cortaPapel();
    passo_.pausa(1000);
    imprimeLinhas();
    estadoImpressora();
    vd::inputGate().unblock();
    envia(QStringLiteral("Epson_NaoFiscal_Fechar_CCD"), {QString::number(corte_)},
          [&](EpsonLibrary& l) { return l.EPSON_NaoFiscal_Fechar_CCD(corte_); });
    fechaPorta();
    return passo_.ok();
  }

  // What an interrupted print left open, closed; the port left as it was found.
  void fechaAberto() {
    passo_.define(0);
    fechaDocumentoAberto(0);
    fechaPorta();
  }

  bool gerencial() override {
    passo_.pausa(2000);
    estadoImpressora();
    envia(QStringLiteral("EPSON_NaoFiscal_Abrir_Relatorio_Gerencial"), {QStringLiteral("01")},
          [](EpsonLibrary& l) { return l.EPSON_NaoFiscal_Abrir_Relatorio_Gerencial(QStringLiteral("1")); });
    passo_.pausa(1000);
    imprimeLinhas();
    brancos(8);
    cortaPapel();
    passo_.pausa(5000);
    imprimeLinhas();
    envia(QStringLiteral("EPSON_NaoFiscal_Fechar_Relatorio_Gerencial"), {QString::number(corte_)},
          [&](EpsonLibrary& l) { return l.EPSON_NaoFiscal_Fechar_Relatorio_Gerencial(corte_); });
    // The report is printed once closed; the state read after the port closed only frees the input.
    const bool impresso = passo_.ok();
    fechaPorta();
    estadoImpressora();
    if (passo_.ok()) vd::inputGate().unblock();
    passo_.define(impresso ? 0 : passo_.retorno());
    return impresso;
  }

 private:
  // One command through the library or, on an agent workstation, as the agent's command line; 0 accepted.
  void envia(const QString& nome, const QStringList& campos, const std::function<int(EpsonLibrary&)>& direto) {
    passo_([&] {
      if (!agente_) return direto(lib_);
      ecf::ApagaRetornoEpson();
      ecf::EnviaEPAgente(nome + u'|' + (campos.isEmpty() ? QString() : campos.join(u'|') + u'|'));
      return ecf::TrataRetornoEpson(v_);
    });
  }
  void imprimeLinhas() {
    for (const QString& l : linhas_)
      envia(QStringLiteral("EPSON_NaoFiscal_Imprimir_Linha"), {l},
            [&](EpsonLibrary& lib) { return lib.EPSON_NaoFiscal_Imprimir_Linha(l); });
  }
  void brancos(int n) {
    for (int i = 0; i < n; ++i)
      envia(QStringLiteral("EPSON_NaoFiscal_Imprimir_Linha"), {QString()},
            [](EpsonLibrary& lib) { return lib.EPSON_NaoFiscal_Imprimir_Linha(QStringLiteral(" ")); });
  }
  void cortaPapel() {
    if (corte_ == 1)
      envia(QStringLiteral("EPSON_Impressora_Cortar_Papel"), {},
            [](EpsonLibrary& lib) { return lib.EPSON_Impressora_Cortar_Papel(); });
  }
  void abrePorta() {
    if (!agente_ && lib_.EPSON_Serial_Obter_Estado_Com() == 0) lib_.EPSON_Serial_Abrir_PortaEx();
  }
  void fechaPorta() {
    if (!agente_ && lib_.EPSON_Serial_Obter_Estado_Com() != 0) lib_.EPSON_Serial_Fechar_Porta();
  }
  // A linked voucher ("02") or managerial report ("04") that an attempt left open is closed.
  void fechaDocumentoAberto(int pausaMs) {
    abrePorta();
    vd::sleeper().sleepMs(pausaMs);
    QString estado(56, u' ');
    envia(QStringLiteral("EPSON_Obter_Estado_Cupom"), {},
          [&](EpsonLibrary& l) { return l.EPSON_Obter_Estado_Cupom(estado); });
    if (agente_) estado = v_.dev.RetornoEPAgente.mid(10, 56);
    if (estado.startsWith(u"02"))
      envia(QStringLiteral("Epson_NaoFiscal_Fechar_CCD"), {QString::number(corte_)},
            [&](EpsonLibrary& l) { return l.EPSON_NaoFiscal_Fechar_CCD(corte_); });
    else if (estado.startsWith(u"04"))
      envia(QStringLiteral("EPSON_NaoFiscal_Fechar_Relatorio_Gerencial"), {QString::number(corte_)},
            [&](EpsonLibrary& l) { return l.EPSON_NaoFiscal_Fechar_Relatorio_Gerencial(corte_); });
  }
  // The printer's state, judged by the sale screen's Epson check (nothing shown).
  void estadoImpressora() {
    QString estado(20, u' ');
    envia(QStringLiteral("EPSON_Obter_Estado_Impressora"), {},
          [&](EpsonLibrary& l) { return l.EPSON_Obter_Estado_Impressora(estado); });
    passo_([&] { return ecf::VerEpson(v_, 3, false); });
  }

  TFVendaRiziza& v_;
  EpsonLibrary& lib_;
  bool agente_;
  QStringList linhas_;
  QString codigo_;
  int corte_;
  Chamadas passo_{v_.dev.RetornoEpson, [](int r) { return r == 0; }};
};

}  // namespace

void FechaComprovanteAbertoEpson(TFVendaRiziza& v) {
  Epson(v, {}, {}).fechaAberto();
}

std::unique_ptr<ViasTEF> ViasEpson(TFVendaRiziza& v, const QStringList& linhas, const QString& codigo) {
  return std::make_unique<Epson>(v, linhas, codigo);
}

}  // namespace riziza::tef
