// The card voucher on the DARUMA library: the linked voucher in blocks of twelve lines of 48 characters with the
// printer's keyboard held, the managerial report line by line.
#include "platform/core/clock.h"
#include "platform/devices/daruma.h"
#include "riziza/ecf_p.h"
#include "riziza/tef_vias.h"
#include "riziza/vendariziza.h"

namespace riziza::tef {

namespace {

const QString kTresBrancos = QStringLiteral("   ");

// One result runs through all the steps: after a failed call, the later calls and pauses made
// through passo_ are skipped, across methods too, until define sets a new result.
class Daruma final : public ViasTEF {
 public:
  Daruma(TFVendaRiziza& v, const QStringList& linhas, const QString& cobranca)
      : v_(v), lib_(*v.devices.daruma), linhas_(linhas), blocos_(Blocos(linhas, 12, true)),
        forma_(ecf::Cortado(cobranca, 16)) {
    v.sale.TrnAnulada = false;
    // The result field outlives this object, so a failure left there by an earlier print would
    // otherwise silence every call.
    passo_.define(1);
  }

  bool confere(int tentativa) override {
    status();
    // Only the first attempt prints in the linked voucher: a retry's managerial report could not print past one.
    if (tentativa == 0) {
      passo_([&] { return lib_.Daruma_FI_AbreComprovanteNaoFiscalVinculado(forma_, kTresBrancos, kTresBrancos); });
      status();
    }
    return bom();
  }

  void antesDaPergunta() override {
    status();
    // Called on the library directly, since passo_ would skip it after a failure and leave the
    // keyboard held while the operator answers.
    lib_.Daruma_TEF_TravarTeclado(QStringLiteral("0"));
  }

  void reinicia(int) override {
    passo_.define(lib_.Daruma_TEF_TravarTeclado(QStringLiteral("1")));
    vd::sleeper().sleepMs(500);
    passo_.define(lib_.Daruma_TEF_FechaRelatorio());
    vd::sleeper().sleepMs(500);
    // The results of the hold and the close are dropped: the status read next alone decides
    // whether the following attempt starts good.
    passo_.define(1);
    status();
  }

  bool vinculado() override {
    passo_([&] { return lib_.Daruma_TEF_TravarTeclado(QStringLiteral("1")); });
    status();
    auto blocos = [&] {
      // With 30 voucher lines this sends blocks of 12, 12 and 6 lines; once one is refused, the
      // remaining ones are not sent.
      for (const QString& b : blocos_) passo_([&] { return lib_.Daruma_FI_UsaComprovanteNaoFiscalVinculado(b); });
    };
    blocos();
    for (int i = 0; i < 8; ++i) passo_([&] { return lib_.Daruma_FI_UsaComprovanteNaoFiscalVinculado(kTresBrancos); });
    passo_.pausa(1000);
    blocos();
    // Skipped when a block failed; the keyboard is then released by antesDaPergunta or fim.
    passo_([&] { return lib_.Daruma_TEF_TravarTeclado(QStringLiteral("0")); });
    status();
    passo_([&] { return lib_.Daruma_FI_FechaComprovanteNaoFiscalVinculado(); });
    status();
    return bom();
  }

  bool gerencial() override {
    passo_.pausa(1000);
    auto linhas = [&] {
      for (const QString& l : linhas_) passo_([&] { return lib_.Daruma_FI_RelatorioGerencial(l); });
    };
    linhas();
    for (int i = 0; i < 8; ++i) passo_([&] { return lib_.Daruma_FI_RelatorioGerencial(kTresBrancos); });
    passo_.pausa(2500);
    linhas();
    passo_.pausa(500);
    passo_([&] { return lib_.Daruma_FI_FechaRelatorioGerencial(); });
    passo_.pausa(500);
    status();
    return bom();
  }

  void fim() override { lib_.Daruma_TEF_TravarTeclado(QStringLiteral("0")); }

 private:
  void status() {
    int ack = 0, st2 = 0;
    passo_([&] { return lib_.Daruma_FI_RetornoImpressora(ack, st1_, st2); });
  }
  // A skipped status read leaves st1_ at its earlier value, so the result is tested as well; an
  // st1_ of 127 passes and 128 fails.
  bool bom() const { return passo_.retorno() == 1 && st1_ < 128; }

  TFVendaRiziza& v_;
  vd::devices::DarumaLibrary& lib_;
  QStringList linhas_, blocos_;
  QString forma_;
  // Holds a reference reached through v_, which must therefore stay declared before it.
  Chamadas passo_{v_.dev.RetornoDaruma, [](int r) { return r == 1; }};
  int st1_ = 0;
};

}  // namespace

std::unique_ptr<ViasTEF> ViasDaruma(TFVendaRiziza& v, const QStringList& linhas, const QString& cobranca) {
  return std::make_unique<Daruma>(v, linhas, cobranca);
}

}  // namespace riziza::tef
