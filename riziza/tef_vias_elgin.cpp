// The card voucher on the ELGIN library: groups of five lines, each ended by a line feed, in the linked voucher of
// the card's payment form, or in a managerial report on a retry.
#include "platform/core/clock.h"
#include "platform/core/format.h"
#include "platform/devices/elgin.h"
#include "platform/ui/inputgate.h"
#include "riziza/tef_vias.h"
#include "riziza/vendariziza.h"

namespace riziza::tef {

namespace {

const QString kSeteAvancos = QString(7, u'\n');

class Elgin final : public ViasTEF {
 public:
  Elgin(TFVendaRiziza& v, const QStringList& linhas, const QString& codigo)
      : v_(v), lib_(*v.devices.elgin), grupos_(GruposDeCinco(linhas)), codigo_(codigo) {
    passo_.define(1);
  }

  bool confere(int) override {
    passo_.define(lib_.Elgin_VerificaImpressoraLigada());
    status();
    passo_.pausa(1000);
    status();
    passo_.pausa(1000);
    return bom();
  }

  void antesDaPergunta() override { status(); }

  // What the failed attempt left open is closed, so that the next one starts on an idle printer.
  void reinicia(int tentativa) override {
    vd::inputGate().block();
    passo_.define(tentativa == 0 ? lib_.Elgin_FechaComprovanteNaoFiscalVinculado()
                                 : lib_.Elgin_FechaRelatorioGerencial());
    passo_.define(1);
    status();
  }

  bool vinculado() override {
    vd::inputGate().block();
    status();
    passo_([&] {
      return lib_.Elgin_AbreComprovanteNaoFiscalVinculado(codigo_, vd::formatFloat(u"#0.00", v_.TEF1.ValorTotal), {});
    });
    auto grupos = [&] {
      for (const QString& g : grupos_) passo_([&] { return lib_.Elgin_UsaComprovanteNaoFiscalVinculado(g); });
    };
    grupos();
    passo_([&] { return lib_.Elgin_UsaComprovanteNaoFiscalVinculado(kSeteAvancos); });
    status();
    passo_.pausa(5000);
    grupos();
    vd::inputGate().unblock();
    passo_([&] { return lib_.Elgin_FechaComprovanteNaoFiscalVinculado(); });
    status();
    return bom();
  }

  bool gerencial() override {
    passo_([&] { return lib_.Elgin_AbreRelatorioGerencial(); });
    auto grupos = [&] {
      for (const QString& g : grupos_) passo_([&] { return lib_.Elgin_RelatorioGerencial(g); });
    };
    grupos();
    // The separator goes into the report itself: the linked voucher's call has no document to print in here.
    passo_([&] { return lib_.Elgin_RelatorioGerencial(kSeteAvancos); });
    status();
    passo_.pausa(5000);
    grupos();
    passo_([&] { return lib_.Elgin_FechaRelatorioGerencial(); });
    status();
    return bom();
  }

 private:
  void status() {
    int ack = 0, st2 = 0;
    passo_([&] { return lib_.Elgin_VerificaEstadoImpressora(ack, st1_, st2); });
  }
  bool bom() const { return passo_.retorno() == 1 && st1_ < 128; }

  TFVendaRiziza& v_;
  vd::devices::ElginLibrary& lib_;
  QStringList grupos_;
  QString codigo_;
  Chamadas passo_{v_.dev.RetornoElgin, [](int r) { return r == 1; }};
  int st1_ = 0;
};

}  // namespace

std::unique_ptr<ViasTEF> ViasElgin(TFVendaRiziza& v, const QStringList& linhas, const QString& codigo) {
  return std::make_unique<Elgin>(v, linhas, codigo);
}

}  // namespace riziza::tef
