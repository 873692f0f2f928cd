// The certificate page: an A1 file taken into the store and used to sign, an A3 with the NFC-e's CSC replacing
// the company's row, the values that must be given, the refusals, and the rows of older versions.
#include <gtest/gtest.h>

#include <QFileDialog>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "nfe/document/signing/dferepositorio.h"
#include "nfevendrino/certificado.h"
#include "nfevendrino/componentesefaz.h"
#include "nfevendrino/inutilizacao.h"
#include "nfevendrino/pagcertificado.h"
#include "nfevendrino/tests/sefaznfe.h"
#include "shared/texto.h"

using namespace nfevendrino;
using sharedtest::u;

namespace {

// The fixture gives the user the right to save and clears the certificate from the component, so
// whatever certificate a test finds there was put in by the page or by the loading routines.
class Certificado : public nfetest::OperacaoSEFAZ {
 protected:
  void SetUp() override {
    OperacaoSEFAZ::SetUp();
    direito("4.32.03.001");
    // The component starts without a certificate and with a store of its own that holds none.
    auto& cert = nfe.Configuracoes().Certificados();
    cert.SetNumeroSerie(QString());
    cert.SetSenha(QString());
    cert.SetPastaCertificados(pasta.filePath("loja"));
  }
  // Joins the columns of each row with bars, in the order of the SELECT. A null and an empty text
  // both come out as nothing between two bars, as in 01|A3|ANTIGO|||True||.
  QStringList linhas() const {
    QStringList r;
    for (const QVariantList& l :
         c->select(u("SELECT CERT_EMPRESA, CERT_TIPO, CERT_SERIE, CERT_SENHA, CERT_CAMINHO, CERT_STATUS, "
                     "CERT_NUMEROTOKEN, CERT_CSCTOKEN FROM CERTIFICADONFE ORDER BY CERT_SERIE"))
             .rows) {
      QStringList campos;
      for (const QVariant& v : l) campos << v.toString().trimmed();
      r << campos.join(u'|');
    }
    return r;
  }
  // Returns the settings file of company 01 as raw bytes, so a search for the password or the CSC
  // sees exactly what is on disk.
  QByteArray arquivoConfiguracao() const {
    QFile f(pasta.filePath("NFeVendrino01.ini"));
    f.open(QIODevice::ReadOnly);
    return f.readAll();
  }
  // The DANFE question after a save, answered No: the form goes to its operations page.
  static void perguntaDanfe(sharedtest::ScriptedDialogs& s) {
    s->expect(u("VENDRINO"), u("Deseja efetuar a manutenção da impressão do Danfe?")).answer(vd::MsgDlgBtn::No);
  }
};

TEST_F(Certificado, AnA1FileIsTakenIntoTheStoreAndSignsTheCompanysRequests) {
  PaginaCertificado p(*emissor, nfe);
  bool operacoes = false;
  // The callback takes the place of the form's change of page; the flag tells whether the page
  // asked for it.
  p.irParaOperacoes = [&] { operacoes = true; };
  {
    sharedtest::ScriptedDialogs s;
    // The test works the file dialog itself: it selects the generated A1 file and closes the
    // dialog as accepted, and the path must then appear in the page's edit.
    s->expect(u("Selecione o Certificado"), std::nullopt).act([&](QDialog& d) {
      static_cast<QFileDialog&>(d).selectFile(pki.clientPfx);
      d.done(QDialog::Accepted);
    });
    p.BCons_CertificadoClick();
    EXPECT_EQ(p.EdtCaminho->text(), pki.clientPfx);
    p.EdtSenha->setText(pki.password);
    // The serial typed has to be that of the certificate inside the file, otherwise the save is
    // refused.
    p.EdtNumSerieA1->setText(pki.clientSerial);
    aviso(s, u("Certificado gravado com êxito"));
    perguntaDanfe(s);
    // The notice and the DANFE question open inside this click, so both were queued before it.
    p.Btn_GravarCertificadoClick();
  }
  EXPECT_TRUE(operacoes);
  // With everything saved there is no pending change, and the button goes back to disabled.
  EXPECT_FALSE(p.Btn_GravarCertificado->isEnabled());
  // Neither the password nor anything readable of it in the database or the settings file.
  EXPECT_EQ(linhas(), QStringList{u("01|A1|") + pki.clientSerial + u("||") + pki.clientPfx + u("|True||")});
  EXPECT_FALSE(arquivoConfiguracao().contains(pki.password.toUtf8()));
  // The password is in the settings file only in its marked, encoded form.
  EXPECT_TRUE(arquivoConfiguracao().contains("Senha=ENC1:"));
  EXPECT_EQ(auditoria(),
            QStringList{u("Certificado Digital Modelo: A1, Numero de Série: ") + pki.clientSerial + u(" Configurado")});

  // A component that knows nothing of it gets the row before its request, and signs with that certificate.
  auto& cert = nfe.Configuracoes().Certificados();
  // Serial and password are wiped so that PreparaComponente has to bring them back. The password
  // column of the row is empty, so the serial alone could not make the signature below possible.
  cert.SetNumeroSerie(QString());
  cert.SetSenha(QString());
  sefaz->roteiro("inutNFe", {[](const fixtures::Chamada&) {
                   return nfetest::inutilizado(102, u("Inutilizado"), u("135260000000099"));
                 }});
  PreparaComponente(*emissor, nfe);
  EXPECT_EQ(cert.NumeroSerie(), pki.clientSerial);
  Inutilizacao inut(*emissor, nfe);
  // No box is scripted for this run, so the request has to go through without asking anything.
  inut.automatico = true;
  sharedtest::ScriptedDialogs s;
  // The range is a single number, from 8 to 8.
  ASSERT_TRUE(inut.Inutilizar({2026, 55, 1, u("8"), u("8"), u("Falha técnica no sistema emissor")}));
  const auto chamadas = sefaz->chamadas(u("inutNFe"));
  ASSERT_EQ(chamadas.size(), 1);
  EXPECT_EQ(chamadas[0].assinaturaOk, 1);
  QFile pem(pki.clientCertPem);
  ASSERT_TRUE(pem.open(QIODevice::ReadOnly));
  // A PEM file is the certificate in base64, broken into lines between two markers. Without
  // markers and line breaks it becomes the continuous text that a signed XML carries, which can
  // then be searched for in the message.
  QString corpo = QString::fromLatin1(pem.readAll());
  corpo.remove(u("-----BEGIN CERTIFICATE-----")).remove(u("-----END CERTIFICATE-----")).remove(u'\n');
  EXPECT_TRUE(chamadas[0].mensagem.contains(corpo));
}

TEST_F(Certificado, AnA3WithTheNFCeCodeReplacesTheCompanysRowOnlyWhenConfirmed) {
  // The document type is set before the page is built, because the CSC group belongs to the NFC-e.
  tipo("NC");
  // A row already present for the company is what makes the save ask before it replaces anything.
  c->execSQL(
      u("INSERT INTO CERTIFICADONFE (CERT_EMPRESA, CERT_TIPO, CERT_SERIE, CERT_SENHA, CERT_CAMINHO, "
        "CERT_STATUS) VALUES ('01', 'A3', 'ANTIGO', '', '', 'True')"));
  PaginaCertificado p(*emissor, nfe);
  // A real click is used so that the handlers of the radio button run and switch the enabled edits
  // to the A3 side.
  p.RbA3->click();
  EXPECT_FALSE(p.EdtNumSerieA1->isEnabled());
  EXPECT_TRUE(p.EdtNumSerieA3->isEnabled());
  // The page is never shown in the test, so isVisible would be false for everything in it;
  // isVisibleTo asks whether the group would appear along with the page.
  EXPECT_TRUE(p.GbCSCA3->isVisibleTo(&p));
  p.EdtNumSerieA3->setText(u("5A0B"));
  // A single digit is typed on purpose: it must be stored filled with zeros to six places, 000007.
  p.VCert_NumeroTokenA3->setText(u("7"));
  p.VCert_CSCTokenA3->setText(u("0123456789ABCDEF0123456789ABCDEF0123"));
  {
    sharedtest::ScriptedDialogs s;
    // The first answer is No, and the old row must survive untouched. The values typed stay in the
    // page, so the second click below can save them without filling anything in again.
    s->expect(u("VENDRINO"), u("Já existe um certificado cadastrado para essa empresa! Deseja desativar o certificado "
                               "anterior e ativar o novo?"))
        .answer(vd::MsgDlgBtn::No);
    aviso(s, u("Operação Cancelada com êxito!"));
    p.Btn_GravarCertificadoClick();
  }
  EXPECT_EQ(linhas(), QStringList{u("01|A3|ANTIGO|||True||")});
  EXPECT_TRUE(auditoria().isEmpty());
  {
    sharedtest::ScriptedDialogs s;
    // The wording was already checked in the first round, so any text is accepted here.
    s->expect(u("VENDRINO"), std::nullopt).answer(vd::MsgDlgBtn::Yes);
    aviso(s, u("Certificado gravado com êxito"));
    // The fixture's helper always answers No, so the question is scripted by hand for the answer
    // Yes.
    s->expect(u("VENDRINO"), u("Deseja efetuar a manutenção da impressão do Danfe?")).answer(vd::MsgDlgBtn::Yes);
    p.Btn_GravarCertificadoClick();
  }
  // The old row is gone rather than marked inactive, and the CSC column stays empty.
  EXPECT_EQ(linhas(), QStringList{u("01|A3|5A0B|||True|000007|")});
  // The removal is audited before the new certificate, and the cancelled attempt adds nothing to
  // the list.
  EXPECT_EQ(
      auditoria(),
      QStringList({u("Certificado Digital Modelo: A3, Numero de Série: ANTIGO. Removido com sucesso para cadastro "
                     "de um Novo Certificado Digital."),
                   u("Certificado Digital Modelo: A3, Numero de Série: 5A0B Configurado")}));
  EXPECT_FALSE(arquivoConfiguracao().contains("0123456789ABCDEF"));
  // The component has what the NFC-e's QR code needs.
  vd::nfe::TOrbeNFe outro;
  // A fresh component is loaded, so the values cannot be leftovers of the page's own. The CSC
  // comes back whole although it is readable neither in the row nor in the settings file.
  CarregaCertificado(*emissor, outro);
  EXPECT_EQ(outro.Configuracoes().Certificados().NumeroSerie(), u("5A0B"));
  EXPECT_EQ(outro.Configuracoes().Geral().IdCSC(), u("000007"));
  EXPECT_EQ(outro.Configuracoes().Geral().CSC(), u("0123456789ABCDEF0123456789ABCDEF0123"));
}

// Each case leaves a value out: its notice, and nothing saved.
TEST_F(Certificado, EachRequiredValueStopsTheSaveWithItsNotice) {
  // Each case names the one edit to leave empty by its object name. The CSC fields are required
  // for type NC, on the A1 side as well as on the A3 side.
  const struct {
    const char* tipoNota;
    bool a1;
    const char* vazio;  // object name of the edit left empty
    const char* aviso;
  } casos[] = {
      {"NF", true, "EdtNumSerieA1", "Por Favor Informe o Numero de Série do Certificado."},
      {"NF", true, "EdtSenha", "Por Favor Informe a Senha do Certificado."},
      {"NF", true, "EdtCaminho", "Por Favor Informe o Caminho do Certificado."},
      {"NC", true, "VCert_NumeroTokenA1", "Por Favor Informe o Numero do Código de Segurança do Contribuinte - CSC"},
      {"NC", false, "VCert_CSCTokenA3", "Por Favor Informe o Código de Segurança do Contribuinte - CSC"},
      {"NF", false, "EdtNumSerieA3", "Por Favor Informe o Numero de Série do Certificado."},
  };
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.vazio);
    tipo(caso.tipoNota);
    PaginaCertificado p(*emissor, nfe);
    (caso.a1 ? p.RbA1 : p.RbA3)->click();
    // The edits of both sides get a value except the one under test, so nothing else can be what
    // stops the save. The path is then just "1", which is no certificate, so these notices have to
    // come before the file is opened.
    for (QLineEdit* e : {p.EdtCaminho, p.EdtSenha, p.EdtNumSerieA1, p.VCert_NumeroTokenA1, p.VCert_CSCTokenA1,
                         p.EdtNumSerieA3, p.VCert_NumeroTokenA3, p.VCert_CSCTokenA3})
      e->setText(e->objectName() == QLatin1String(caso.vazio) ? QString() : u("1"));
    sharedtest::ScriptedDialogs s;
    aviso(s, u(caso.aviso));
    p.Btn_GravarCertificadoClick();
    EXPECT_TRUE(linhas().isEmpty());
  }
}

TEST_F(Certificado, AWrongPasswordOrAnotherCertificatesFileSavesNothing) {
  // Both cases type the client's serial. The first fails on opening the file; the second opens,
  // because the password is right, and fails only when the serial found inside differs from the
  // typed one.
  const struct {
    const char* nome;
    QString arquivo, senha;
    QString aviso;
  } casos[] = {
      {"wrong password", pki.clientPfx, u("errada"),
       u("Erro ao ler informações do Certificado.\r\nProvavelmente a senha está errada")},
      {"another certificate", pki.otherPfx, pki.password,
       u("O Numero de Série informado não é o do certificado do arquivo (") + pki.otherSerial +
           u("). Por favor verifique.")},
  };
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.nome);
    PaginaCertificado p(*emissor, nfe);
    p.EdtCaminho->setText(caso.arquivo);
    p.EdtSenha->setText(caso.senha);
    p.EdtNumSerieA1->setText(pki.clientSerial);
    sharedtest::ScriptedDialogs s;
    aviso(s, caso.aviso);
    p.Btn_GravarCertificadoClick();
    EXPECT_TRUE(linhas().isEmpty());
    EXPECT_TRUE(auditoria().isEmpty());
  }
}

// The values are the same that save correctly in the A1 test, so the missing right is the only
// thing left to stop it.
TEST_F(Certificado, WithoutTheRightNothingIsSaved) {
  tiraDireito("4.32.03.001");
  PaginaCertificado p(*emissor, nfe);
  p.EdtCaminho->setText(pki.clientPfx);
  p.EdtSenha->setText(pki.password);
  p.EdtNumSerieA1->setText(pki.clientSerial);
  sharedtest::ScriptedDialogs s;
  s->expect(std::nullopt, u("Operação Bloqueada")).press(u("OK"));
  p.Btn_GravarCertificadoClick();
  EXPECT_TRUE(linhas().isEmpty());
}

// An older version kept the password scrambled in its column and the CSC in the clear: both still serve.
TEST_F(Certificado, ARowOfAnOlderVersionStillFeedsThePageAndTheComponent) {
  tipo("NC");
  // The password is written through the same scrambling routine that the page has to undo, so the
  // column holds no plain text and the page must still show velha123.
  c->execSQL(u("INSERT INTO CERTIFICADONFE (CERT_EMPRESA, CERT_TIPO, CERT_SERIE, CERT_SENHA, CERT_CAMINHO, "
               "CERT_STATUS, CERT_NUMEROTOKEN, CERT_CSCTOKEN) VALUES ('01', 'A1', :S, :P, 'C:\\cert.pfx', 'True', "
               "'000002', 'CSCANTIGO')"),
             {{"S", pki.clientSerial}, {"P", funcoes::EmbaralhaTexto(u("velha123"))}});
  PaginaCertificado p(*emissor, nfe);
  // Entering the page is what loads the row, and it fills the edits and the component together;
  // both are checked below.
  p.TCertificadoEnter();
  EXPECT_TRUE(p.RbA1->isChecked());
  EXPECT_EQ(p.EdtSenha->text(), u("velha123"));
  EXPECT_EQ(p.EdtNumSerieA1->text(), pki.clientSerial);
  EXPECT_EQ(p.VCert_CSCTokenA1->text(), u("CSCANTIGO"));
  // Filling the edits from the row must not count as a change by the user, so there is nothing to
  // save yet.
  EXPECT_FALSE(p.Btn_GravarCertificado->isEnabled());
  EXPECT_EQ(nfe.Configuracoes().Certificados().Senha(), u("velha123"));
  EXPECT_EQ(nfe.Configuracoes().Geral().CSC(), u("CSCANTIGO"));
  EXPECT_EQ(nfe.Configuracoes().Geral().IdCSC(), u("000002"));
}

TEST_F(Certificado, TheSerialLookupListsTheStore) {
  // This is the same folder that the fixture gave to the component as its store, so what is
  // imported here is what the page's lookup finds.
  vd::nfe::RepositorioCertificados repo(pasta.filePath("loja"));
  QFile f(pki.clientPfx);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  repo.ImportarPFX(f.readAll(), pki.password);
  // The selector is shared by the whole process. The previous one is kept and put back right after
  // the click, because the lambda refers to a local list that ends with this test.
  auto anterior = vd::nfe::TDFeRepositorio::SeletorCertificado();
  QStringList oferecidos;
  vd::nfe::TDFeRepositorio::SeletorCertificado() = [&](const QList<vd::nfe::InfoCertificado>& l) {
    for (const auto& i : l) oferecidos << i.serie;
    // The selector answers with the serial of the first certificate, or with a null text when the
    // store offers none.
    return l.isEmpty() ? QString() : l[0].serie;
  };
  PaginaCertificado p(*emissor, nfe);
  p.Btn_ConSerieA1Click();
  vd::nfe::TDFeRepositorio::SeletorCertificado() = anterior;
  EXPECT_EQ(oferecidos, QStringList{pki.clientSerial});
  EXPECT_EQ(p.EdtNumSerieA1->text(), pki.clientSerial);
  // A serial picked from the lookup counts as a change, unlike one loaded from the row, so it can
  // be saved.
  EXPECT_TRUE(p.Btn_GravarCertificado->isEnabled());
}

}  // namespace
