// The card voucher on the BEMATECH library: the linked voucher in the printer's card mode, in blocks of twelve
// lines of 48 characters; the managerial report line by line.
#include "platform/core/clock.h"
#include "platform/devices/bematech.h"
#include "riziza/ecf_p.h"
#include "riziza/funcoesutil.h"
#include "riziza/tef_vias.h"
#include "riziza/vendariziza.h"

namespace riziza::tef {

namespace {

class Bematech final : public ViasTEF {
 public:
  Bematech(TFVendaRiziza& v, const QStringList& linhas, const QString& cobranca)
      : v_(v), lib_(*v.devices.bematech), linhas_(linhas), blocos_(Blocos(linhas, 12, true)),
        forma_(ecf::Cortado(cobranca, 16)) {
    passo_.define(1);
  }

  bool confere(int tentativa) override {
    passo_([&] { return lib_.Bematech_FI_AbrePortaSerial(); });
    status();
    passo_.pausa(250);
    // Only the first attempt prints in the linked voucher: a retry's managerial report could not print past one.
    if (tentativa == 0) {
      passo_([&] {
        return v_.estacao().ImpressoraMFD
                   ? lib_.Bematech_FI_AbreComprovanteNaoFiscalVinculadoMFD(forma_, {}, {}, {}, {}, {})
                   : lib_.Bematech_FI_AbreComprovanteNaoFiscalVinculado(forma_, {}, {});
      });
      status();
      passo_.pausa(100);
    }
    return passo_.retorno() >= 1 && st1_ < 128;
  }

  void antesDaPergunta() override {
    status();
    lib_.Bematech_FI_FinalizaModoTEF();
    RecuperaFoco(&v_);
  }

  void reinicia(int tentativa) override {
    passo_.define(lib_.Bematech_FI_IniciaModoTEF());
    passo_([&] {
      return tentativa == 0 ? lib_.Bematech_FI_FechaComprovanteNaoFiscalVinculado()
                            : lib_.Bematech_FI_FechaRelatorioGerencial();
    });
    passo_([&] { return lib_.Bematech_FI_FechaPortaSerial(); });
    status();
    passo_([&] { return lib_.Bematech_FI_AbrePortaSerial(); });
    status();
  }

  bool vinculado() override {
    recusado_ = false;
    passo_([&] { return lib_.Bematech_FI_IniciaModoTEF(); });
    auto blocos = [&] {
      for (const QString& b : blocos_) chama([&] { return lib_.Bematech_FI_UsaComprovanteNaoFiscalVinculadoTEF(b); });
    };
    blocos();
    chama([&] { return lib_.Bematech_FI_UsaComprovanteNaoFiscalVinculadoTEF(QString(336, u' ')); });
    passo_.pausa(1000);
    blocos();
    chama([&] { return lib_.Bematech_FI_FinalizaModoTEF(); });
    chama([&] { return lib_.Bematech_FI_FechaComprovanteNaoFiscalVinculado(); });
    return fecha();
  }

  bool gerencial() override {
    recusado_ = false;
    auto linhas = [&] {
      for (const QString& l : linhas_)
        chama([&] { return lib_.Bematech_FI_RelatorioGerencial(ecf::Cortado(l, 48)); });
    };
    linhas();
    for (int i = 0; i < 8; ++i) chama([&] { return lib_.Bematech_FI_RelatorioGerencial(QString(48, u' ')); });
    passo_.pausa(5000);
    linhas();
    chama([&] { return lib_.Bematech_FI_FechaRelatorioGerencial(); });
    return fecha();
  }

 private:
  void status() {
    int ack = 0, st2 = 0;
    passo_([&] { return lib_.Bematech_FI_RetornoImpressora(ack, st1_, st2); });
  }
  // A call of the print: the library answers non-zero while the printer takes its commands, but only 1 is a
  // command carried out; a refusal fails the print even when the status read after it answers.
  template <class F>
  void chama(F&& chamada) {
    passo_(chamada);
    if (passo_.retorno() != 1) recusado_ = true;
  }
  bool fecha() {
    chama([&] { return lib_.Bematech_FI_FechaPortaSerial(); });
    status();
    return !recusado_ && passo_.retorno() >= 1 && st1_ < 128;
  }

  TFVendaRiziza& v_;
  vd::devices::BematechLibrary& lib_;
  QStringList linhas_, blocos_;
  QString forma_;
  Chamadas passo_{v_.dev.RetornoBematech, [](int r) { return r != 0; }};
  int st1_ = 0;
  bool recusado_ = false;
};

}  // namespace

std::unique_ptr<ViasTEF> ViasBematech(TFVendaRiziza& v, const QStringList& linhas, const QString& cobranca) {
  return std::make_unique<Bematech>(v, linhas, cobranca);
}

}  // namespace riziza::tef
