// The screens of the NF-e layer: the certificate selection dialog and what a program gets by
// registering the screens with the layer.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialogButtonBox>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>

#include "nfe/document/signing/dferepositorio.h"
#include "nfe/document/signing/dfessl.h"
#include "nfe/document/ws/dfewebservice.h"
#include "nfe/ui/certdialog.h"
#include "nfe/ui/telasnfe.h"
#include "platform/net/testing/testpki.h"
#include "platform/ui/dialogscript.h"

using namespace vd::nfe;
using vd::testing::TestPki;

namespace {

// Puts a scripted dialog host in place for one test and checks every step was answered.
struct ScriptedDialogs {
  // A mismatch reported by the script becomes a test failure but does not stop the test.
  std::shared_ptr<vd::DialogScript> script =
      std::make_shared<vd::DialogScript>([](const QString& m) { ADD_FAILURE() << m.toStdString(); });
  ScriptedDialogs() { vd::setDialogHost(script); }
  // Runs at the end of the test, so an expected dialog that did not appear is noticed here; the
  // host is then cleared so that the script does not serve later dialogs.
  ~ScriptedDialogs() {
    script->verifyDone();
    vd::setDialogHost(nullptr);
  }
};

}  // namespace

TEST(DialogoCertificado, ShowsTheStoreAndReturnsTheChosenSerial) {
  // The first holder has its CN after two other parts and the second after one, so the grid must
  // show the CN alone in both cases.
  QList<InfoCertificado> lista;
  lista << InfoCertificado{"0A1B", "C=BR, O=ICP-Brasil, CN=EMPRESA A:12345678000195", "12345678000195",
                           QDateTime(QDate(2030, 1, 2), QTime(0, 0)), ""}
        << InfoCertificado{"0C2D", "C=BR, CN=EMPRESA B", "98765432000110", QDateTime(QDate(2031, 5, 6), QTime(0, 0)),
                           ""};
  TFSelecionaCertificado dlg(lista);
  EXPECT_EQ(dlg.windowTitle(), "Certificado(s) Digital(is) disponível(is)");
  EXPECT_EQ(dlg.LblTexto->text(), "Selecione o Certificado Digital para uso no aplicativo");
  EXPECT_EQ(dlg.GridCertificados->rowCount(), 2);
  EXPECT_EQ(dlg.GridCertificados->item(0, 0)->text(), "EMPRESA A:12345678000195");
  EXPECT_EQ(dlg.GridCertificados->item(1, 2)->text(), "06/05/2031");
  // No row was selected by the test: this is the constructor's own preselection.
  EXPECT_EQ(dlg.SerieEscolhida(), "0A1B");
  dlg.GridCertificados->selectRow(1);
  EXPECT_EQ(dlg.SerieEscolhida(), "0C2D");
}

TEST(TelasNFe, RegisteredDialogChoosesTheCertificateAndShowsServiceMessages) {
  const TestPki& pki = TestPki::shared();
  QTemporaryDir dir;
  RepositorioCertificados repo(dir.filePath("certs"));
  // Two certificates are imported so that choosing one of them proves something.
  for (const QString& pfx : {pki.clientPfx, pki.otherPfx}) {
    QFile f(pfx);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    repo.ImportarPFX(f.readAll(), pki.password);
  }
  TDFeSSL ssl;
  ssl.SetSSLLib(libCapicomDelphiSoap);
  ssl.PastaCertificados = dir.filePath("certs");
  ssl.SetSenha(pki.password);

  RegistrarTelasNFe();
  ScriptedDialogs dialogs;
  // The expectation is queued before the call because the dialog runs modally inside
  // SelecionarCertificado.
  dialogs.script->expect(QStringLiteral("Certificado(s) Digital(is) disponível(is)"), std::nullopt)
      .act([&](QDialog& d) {
        auto* grid = d.findChild<QTableWidget*>("GridCertificados");
        // A failed ASSERT leaves just this lambda, not the whole test.
        ASSERT_NE(grid, nullptr);
        ASSERT_EQ(grid->rowCount(), 2);
        // The row is found by the serial in column 3, so the test does not depend on the order in
        // which the store lists its certificates.
        for (int i = 0; i < grid->rowCount(); ++i)
          if (grid->item(i, 3)->text() == pki.otherSerial) grid->selectRow(i);
        // The button box is found by the object name the dialog's constructor gives it.
        d.findChild<QDialogButtonBox*>("Botoes")->button(QDialogButtonBox::Ok)->click();
      });
  EXPECT_EQ(ssl.SelecionarCertificado(), pki.otherSerial);
  EXPECT_EQ(ssl.CNPJCertificado(), "98765432000110");

  // Cancelling the dialog keeps the certificate already chosen.
  dialogs.script->expect(std::nullopt, std::nullopt).act([](QDialog& d) { d.reject(); });
  // The cancelled call returns an empty serial, while the CNPJ below still comes from the earlier
  // choice.
  EXPECT_EQ(ssl.SelecionarCertificado(), "");
  EXPECT_EQ(ssl.CNPJCertificado(), "98765432000110");

  dialogs.script->expect(std::nullopt, QStringLiteral("Status Código: 107")).press(QStringLiteral("OK"));
  // Calls the registered hook directly, so no web service is needed to see its message box.
  TDFeWebService::ExibidorMensagem()(QStringLiteral("Status Código: 107"));
}

int main(int argc, char** argv) {
  // Must be set before QApplication is built, which is when Qt picks its platform plugin;
  // offscreen lets the dialogs run without a display.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
