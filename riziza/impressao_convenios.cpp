/*
 * Prints the text of Comprovante as a management report on an ECF set up as a virtual non-fiscal
 * printer whose port is a file. The object starts with devices of its own, which the setters can
 * replace with the caller's. Imprimir sets up the printer, tries to clear an error state, reopens
 * it on the receipt's port and repeats the report until it succeeds or the user gives up.
 */
#include "riziza/impressao_convenios.h"

#include <exception>

#include "platform/core/clock.h"
#include "platform/core/inifile.h"
#include "platform/core/paths.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/inputgate.h"
#include "riziza/db.h"
#include "riziza/ecf_virtual.h"
#include "shared/dialogos.h"

namespace riziza {

namespace {

using vd::devices::OrbeECF;

const QString kIniVirtual = QStringLiteral("orbeecf001.ini");

QString mensagemDe(const std::exception& e) {
  return QString::fromUtf8(e.what());
}

using TravaEntrada = vd::InputBlock;

}  // namespace

TImpressaoConveniosFarmacia::TImpressaoConveniosFarmacia(const Database& db)
    : db_(db),
      ecfProprio_(std::make_unique<vd::devices::EmulatedOrbeECF>()),
      virtualProprio_(std::make_unique<vd::devices::OrbeECFVirtualNaoFiscal>()),
      ecf_(ecfProprio_.get()),
      ecfVirtual_(virtualProprio_.get()),
      porta_(vd::programFile(QStringLiteral("ImpressaoComprovante.txt"))) {
  // Every cut of the virtual printer is to be the partial one.
  vd::IniFile ini(vd::programFile(kIniVirtual));
  ini.writeString(QStringLiteral("Impressora"), QStringLiteral("Comando_Corta_Papel_Completo"),
                  ini.readString(QStringLiteral("Impressora"), QStringLiteral("Comando_Corta_Papel_Parcial")));
}

TImpressaoConveniosFarmacia::~TImpressaoConveniosFarmacia() = default;

// The caller keeps ownership of the device it passes. Our own is freed once replaced, but not when
// it is the one passed in, since ecf_ would then point to a deleted object.
void TImpressaoConveniosFarmacia::SetECF(OrbeECF* ecf) {
  ecf_ = ecf;
  if (ecf != ecfProprio_.get()) ecfProprio_.reset();
}

void TImpressaoConveniosFarmacia::SetECFVirtual(vd::devices::OrbeECFVirtualNaoFiscal* ecfVirtual) {
  ecfVirtual_ = ecfVirtual;
  if (ecfVirtual != virtualProprio_.get()) virtualProprio_.reset();
}

// The printer is switched off before its model and port change and comes back active on both ways
// out, even when the header lookup throws.
void TImpressaoConveniosFarmacia::configuraECFVirtual() {
  OrbeECF& ecf = *ecf_;
  if (ecf.Ativo()) ecf.Desativar();
  ecf.ECFVirtual = ecfVirtual_;
  ecf.propriedades.ecfVirtual = true;
  ecf.propriedades.modelo = vd::devices::kUltimoModeloOrbe;
  ecfVirtual_->ExibeAvisoLegal = false;
  ecfVirtual_->Colunas = 48;
  ecf.propriedades.porta = vd::programFile(QStringLiteral("ArquivoECFNaoFiscal.txt"));
  // The header comes from the company's row; the printer is activated whatever the lookup did.
  try {
    UOrbeFuncoes::CabecalhoEmpresaVirtual(db_, empresa_, *ecfVirtual_);
  } catch (...) {
    ecf.Ativar();
    throw;
  }
  ecf.Ativar();
}

void TImpressaoConveniosFarmacia::Imprimir() {
  // With no text the printer is not touched and concluida_ keeps its earlier value.
  if (Comprovante.isEmpty()) return;
  OrbeECF& ecf = *ecf_;
  configuraECFVirtual();
  TravaEntrada trava;
  try {
    ecf.CorrigeEstadoErro(true);
  } catch (const std::exception&) {
  }
  // The port is changed only while the printer is inactive. Up to here it used the file set by
  // configuraECFVirtual; the receipt goes to porta_.
  ecf.Desativar();
  ecf.propriedades.porta = porta_;
  ecf.Ativar();
  concluida_ = false;
  for (;;) {
    QString erro;
    bool falhou = false;
    try {
      ecf.RelatorioGerencial(Comprovante, vias_, 0);
      for (int i = 0; i < linhasEmBranco_; ++i) ecf.LinhaRelatorioGerencial(QStringLiteral(" "));
      // Caught here on its own, because in the outer handler a failed cut would offer to print
      // again a receipt that is already out.
      try {
        ecf.CortaPapel(true);
      } catch (const std::exception&) {
        // A cut that fails is not worth a word.
        vd::inputGate().unblock();
      }
      concluida_ = true;
    } catch (const std::exception& e) {
      erro = mensagemDe(e);
      falhou = true;
      concluida_ = false;
    }
    vd::dialogHost().processEvents();
    if (!falhou) break;
    // Input has to be free for the user to answer the question; a retry blocks it again and sends
    // the whole report from its first line.
    vd::inputGate().unblock();
    if (::funcoes::PerguntaSimNao(QStringLiteral("VENDRINO."),
                                  QStringLiteral("Falha durante impressão do comprovante (") + erro +
                                      QStringLiteral("). Tentar novamente ?"))) {
      vd::inputGate().block();
      vd::dialogHost().processEvents();
      concluida_ = false;
      vd::sleeper().sleepMs(3000);
      continue;
    }
    vd::inputGate().unblock();
    concluida_ = true;
    vd::sleeper().sleepMs(3000);
    try {
      ecf.CorrigeEstadoErro(false);
    } catch (const std::exception&) {
    }
    break;
  }
}

}  // namespace riziza
