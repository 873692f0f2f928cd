// The main form on the offscreen platform: its pages by the command line and "Gerar NFe" through it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <map>
#include <memory>

#include "nfevendrino/fnfe.h"
#include "nfevendrino/frmstatus.h"
#include "nfevendrino/grupodanfe.h"
#include "nfevendrino/pagcertificado.h"
#include "nfevendrino/paginaemail.h"
#include "nfevendrino/paginaoperacoes.h"
#include "nfevendrino/paginarelatorio.h"
#include "nfevendrino/tests/banconfe.h"
#include "nfevendrino/tests/imprime.h"
#include "nfevendrino/tests/sefaznfe.h"
#include "platform/core/format.h"
#include "platform/core/inifile.h"
#include "platform/ui/editmask.h"
#include "shared/dialogos.h"
#include "shared/parametros.h"
#include "shared/tests/sharedtest.h"

using namespace nfevendrino;
using sharedtest::u;

namespace {

class Formulario : public nfetest::BancoNFe {
 protected:
  void SetUp() override {
    BancoNFe::SetUp();
    param("4.18.286", "Sim");  // this program issues the document
    param("4.18.462", "Sim");
    param("4.18.381", "Não");
    c->execSQL(
        u("INSERT INTO EMPRESA (EMP_CODIGO, EMP_DESCRICAO, EMP_RAZAO, EMP_ENDERECO, EMP_NUMERO, EMP_BAIRRO, "
          "EMP_CIDADE, EMP_ESTADO, EMP_CGC, EMP_INSCRICAO, EMP_SERIENF, EMP_SERIENFCE) VALUES ('01', 'LOJA', "
          "'Loja Ltda', 'Rua A', '1', 'Centro', 'SAO PAULO', 'SP', '12345678000195', '111', '1', '2')"));
    c->execSQL(u("INSERT INTO CIDADE (CID_DESCRICAO, CID_ZONA, CID_CODMUNIBGE) VALUES ('SAO PAULO', '35', '3550308')"));
    c->execSQL(
        u("INSERT INTO NATOPER (NAT_CODIGO, NAT_DESCRICAO, NAT_OPERACAO, NAT_UTILCFOP_PRODUTO) VALUES ('5102', "
          "'VENDA', 'S', 'True')"));
    c->execSQL(
        u("INSERT INTO CLIENTE (CLI_CODIGO, CLI_RAZAO, CLI_NUMERO, CLI_ESTADO, CLI_TIPOCGCCPF) VALUES ('000001', "
          "'Consumidor', '10', 'SP', 'F')"));
    c->execSQL(
        u("INSERT INTO NFISCAL (NF_EMPRESA, NF_NUMERO, NF_TIPO, NF_EMISSAO, NF_NATUREZA, NF_CLIENTE, "
          "NF_CLIRAZAO, NF_CLIENDERECO, NF_CLIBAIRRO, NF_CLICIDADE, NF_CLIUF, NF_CLICGC, NF_CLITELEFONE, "
          "NF_NUMNFE, NF_TIPOFRETE) VALUES ('01', '000010', 'NC', '2016-03-05', '5102', '000001', 'Consumidor', "
          "'Rua B', 'Centro', 'SAO PAULO', 'SP', '', '1133334444', 10, '9')"));
    // Paid in cash, a form the NFC-e knows.
    c->execSQL(
        u("UPDATE OR INSERT INTO COBRA (COB_DESCRICAO, COB_FORMPAGNFCE) VALUES ('DINHEIRO', '01') MATCHING "
          "(COB_DESCRICAO)"));
    c->execSQL(
        u("INSERT INTO NFVENCS (NFV_EMPRESA, NFV_NF, NFV_TIPO, NFV_DOCTO, NFV_VENCDATA, NFV_VALOR, NFV_COBRANCA) "
          "VALUES ('01', '000010', 'NC', '1', '2016-03-05', 10, 'DINHEIRO')"));
    nfetest::copiaRelatoriosDANFE(pasta);
    pastaTXT = pasta.filePath(u("NFCE"));
    QDir().mkpath(pastaTXT);
    pasta.write(
        u("CAMINHONFE.TXT"),
        (u("[CONFIGURACAO]\r\nCAMINHO NFE=\r\nCAMINHO NFCE=") + pastaTXT + u("\r\nVERSAO=3.10\r\n")).toLatin1());
    // SEFAZ in operation, asked before an NFC-e is generated.
    sefaz = std::make_unique<fixtures::Sefaz>(pki);
    ASSERT_TRUE(sefaz->iniciar());
    sefaz->roteiro(u("consStatServ"), {[](const fixtures::Chamada&) { return nfetest::statusServico(); }});
    // The company's certificate is the test one, in the folder's store.
    vd::nfe::RepositorioCertificados repo(pasta.filePath(u("certs")));
    QFile pfx(pki.clientPfx);
    ASSERT_TRUE(pfx.open(QIODevice::ReadOnly));
    serieCertificado = repo.ImportarPFX(pfx.readAll(), pki.password).serie;
  }
  void TearDown() override {
    emissor_.reset();
    sefaz.reset();
    BancoNFe::TearDown();
  }
  // The tabs a page control offers.
  static QStringList abas(const QTabWidget* t) {
    QStringList r;
    for (int i = 0; i < t->count(); ++i)
      if (t->isTabVisible(i)) r << t->tabText(i);
    return r;
  }
  // The e-mail settings and the company's certificate, without which the issuing steps are not entered.
  void configura(bool email = true, bool certificado = true) {
    if (email) pasta.write(u("CONFIGEMAIL.TXT"), "SERVIDOR SMTP       = smtp.exemplo.com.br\r\n");
    if (certificado)
      c->execSQL(u("INSERT INTO CERTIFICADONFE (CERT_EMPRESA, CERT_TIPO, CERT_SERIE, CERT_SENHA, CERT_CAMINHO, "
                   "CERT_STATUS) VALUES ('01', 'A3', :S, '', '', 'True')"),
                 {{"S", serieCertificado}});
  }
  // The issuing program of this installation started with the given command line, on the test database.
  EmissorNFe& emissor(const QStringList& argumentos = {"01", "000010", "NC", "1", "CAIXA01", "2,50"}) {
    emissor_ = std::make_unique<EmissorNFe>(pasta.path());
    emissor_->argumentos = Argumentos::deLista(argumentos);
    emissor_->usaConexao(c, funcoes::kBancoFirebird);
    nfetest::ligaSefaz(emissor_->componente, *sefaz, pasta.path(), pki);
    emissor_->componente.Configuracoes().WebServices().SetUF(u("SP"));
    emissor_->componente.Configuracoes().WebServices().SetAmbiente(vd::nfe::taHomologacao);
    return *emissor_;
  }
  vd::test::TempProgramFolder pasta;
  const vd::testing::TestPki& pki = vd::testing::TestPki::shared();
  std::unique_ptr<fixtures::Sefaz> sefaz;
  QString serieCertificado;
  QString pastaTXT;
  std::unique_ptr<EmissorNFe> emissor_;
};

TEST_F(Formulario, AnNFCeOpensTheGenerationPageAndGeneratesThroughItsButton) {
  EmissorNFe& e = emissor();
  TFNFe f(e);
  ASSERT_TRUE(f.FormShow());
  EXPECT_EQ(f.windowTitle(),
            u("[001138] VENDRINO - Nota Fiscal do Consumidor Eletrônica [3.10]. (Ambiente - Produção)."));
  EXPECT_EQ(abas(f.PageControl2), QStringList({u("Geração"), u("Nota Fiscal do Consumidor Eletrônica")}));
  EXPECT_EQ(abas(f.PageControl1), QStringList({u("&NFC-e"), u("Conf. &Certificado / Danfe"), u("Conf. &Email")}));
  EXPECT_EQ(f.PaginaAtiva(), f.TGeracao);
  EXPECT_EQ(f.PNumNota->text(), u("000010"));
  EXPECT_EQ(f.NFe_caminho->text(), pastaTXT);
  configura();
  // Whatever the component held, the generation speaks to the company's state, in the form's environment, for
  // an NFC-e.
  auto& servicos = e.componente.Configuracoes().WebServices();
  servicos.SetUF(u("MG"));
  servicos.SetAmbiente(vd::nfe::taHomologacao);
  e.componente.Configuracoes().Geral().SetModeloDF(vd::nfe::moNFe);
  {
    sharedtest::ScriptedDialogs s;  // SEFAZ answers: nothing to tell
    f.BtnGerar->click();
  }
  EXPECT_EQ(servicos.UF(), u("SP"));
  EXPECT_EQ(servicos.Ambiente(), vd::nfe::taProducao);
  EXPECT_EQ(e.componente.Configuracoes().Geral().ModeloDF(), vd::nfe::moNFCe);
  EXPECT_EQ(sefaz->chamadas(u("consStatServ")).size(), 1);
  EXPECT_TRUE(sefaz->chamadas(u("consStatServ"))[0].mensagem.contains(u("<tpAmb>1</tpAmb>")));
  EXPECT_TRUE(f.Rdb_Eminormal->isChecked());
  EXPECT_EQ(f.Merros->toPlainText(),
            u("Nota Fiscal validada com sucesso!\nGerando arquivos da NFCe...\nProcesso concluído com sucesso!"));
  EXPECT_TRUE(QFile::exists(QDir(pastaTXT).filePath(u("NFe000010.txt"))));

  // "Gerar XML" follows the written file, under the user's right, into the issuer folder's "XMLs" (where the export
  // and the reprint look for it); then signing.
  EXPECT_TRUE(f.BtnGerarxml->isEnabled());
  EXPECT_FALSE(f.BtnValidarAssinar->isEnabled());
  c->execSQL(u("INSERT INTO LOG (LOG_USUARIO, LOG_NIVEL) VALUES ('CAIXA01', '4.32.01.001')"));
  // Outside the simplified mode the operator is asked before the signing.
  param("4.18.462", "Não");
  sharedtest::ScriptedDialogs s;
  s->expect(u("VENDRINO"), u("XML Criado Com Sucesso. Deseja Validar e Assinar o Arquivo Gerado?"))
      .answer(vd::MsgDlgBtn::Yes);
  // The XML names the DANFE of the report chosen on the settings page.
  QComboBox* relatorios = f.TCertificado->Danfe->cbTipoRelatorio;
  relatorios->setCurrentIndex(relatorios->findText(u("DANFeNFCeA4")));
  ASSERT_EQ(relatorios->currentText(), u("DANFeNFCeA4"));
  f.BtnGerarxml->click();
  ASSERT_TRUE(e.fluxo);
  ASSERT_EQ(e.componente.NotasFiscais().Count(), 1);
  EXPECT_EQ(e.componente.NotasFiscais()[0].NFe.Ide.tpImp, vd::nfe::tiNFCeA4);
  EXPECT_EQ(QFileInfo(e.fluxo->ArquivoXML).dir().path(), pasta.filePath(u("Arquivos Emissor NFCe/XMLs")));
  EXPECT_TRUE(QFile::exists(e.fluxo->ArquivoXML));
  EXPECT_TRUE(f.Merros->toPlainText().endsWith(e.fluxo->ArquivoXML));
  EXPECT_TRUE(f.MemoResp->toPlainText().contains(u("<infNFe"))) << f.MemoResp->toPlainText().left(200).toStdString();
  EXPECT_TRUE(f.BtnValidarAssinar->isEnabled());
  EXPECT_FALSE(f.BtnTransmitir->isEnabled());
}

// An NFC-e that went into transmission after its TXT was written is not read again by "Gerar XML": the operator
// looks after it on the operations page, searching by its number, or the program ends with nothing kept.
TEST_F(Formulario, GerarXMLOfAnNFCeInTransmissionLeadsToItsMaintenanceOrTheEnd) {
  configura();
  param("4.18.462", "Não");  // the operator drives each step
  c->execSQL(u("INSERT INTO LOG (LOG_USUARIO, LOG_NIVEL) VALUES ('CAIXA01', '4.32.01.001')"));
  const QString pergunta =
      u("Nota Fiscal do Consumidor Eletrônica em Transmissão.\r\nNão foi possível transmitir devido à falha "
        "informada no aviso anterior.\r\nDeseja efetuar a manutenção dessa NFC-e");
  for (const vd::MsgDlgBtn resposta : {vd::MsgDlgBtn::Yes, vd::MsgDlgBtn::No}) {
    SCOPED_TRACE(resposta == vd::MsgDlgBtn::Yes ? "Yes" : "No");
    c->execSQL(u("UPDATE NFISCAL SET NF_STATUSNFE = ''"));
    EmissorNFe& e = emissor();
    TFNFe f(e);
    ASSERT_TRUE(f.FormShow());
    f.show();
    {
      sharedtest::ScriptedDialogs s;
      s->expect(std::nullopt, u("Tem certeza que deseja gerar a Nota Fiscal do Consumidor Eletrônica?"))
          .answer(vd::MsgDlgBtn::Yes);
      s->expect(std::nullopt, u("Geração do arquivo da NFe concluído com sucesso!")).press(u("OK"));
      f.BtnGerar->click();
    }
    ASSERT_TRUE(f.BtnGerarxml->isEnabled());
    c->execSQL(u("UPDATE NFISCAL SET NF_STATUSNFE = 'T'"));
    f.Operacoes->RDData->setChecked(true);
    e.componente.NotasFiscais().Add();
    {
      sharedtest::ScriptedDialogs s;
      s->expect(u("VENDRINO"), pergunta).answer(resposta);
      if (resposta == vd::MsgDlgBtn::Yes)
        // The operations page it leads to is entered: the invoice in transmission is told there.
        s->expect(std::nullopt, u("Nota Fiscal do Consumidor Eletrônica já Transmitida!\r\r")).press(u("OK"));
      f.BtnGerarxml->click();
    }
    ASSERT_TRUE(e.fluxo);
    EXPECT_TRUE(e.fluxo->ArquivoXML.isEmpty());
    EXPECT_TRUE(f.MemoResp->toPlainText().isEmpty());
    EXPECT_FALSE(f.BtnValidarAssinar->isEnabled());
    if (resposta == vd::MsgDlgBtn::Yes) {
      EXPECT_EQ(f.PaginaAtiva(), f.Operacoes);
      EXPECT_TRUE(f.Operacoes->RDNumNFe->isChecked());
      EXPECT_TRUE(f.isVisible());
      EXPECT_EQ(e.componente.NotasFiscais().Count(), 1);
    } else {
      EXPECT_FALSE(f.isVisible());
      EXPECT_EQ(e.componente.NotasFiscais().Count(), 0);
    }
  }
}

TEST_F(Formulario, OnlyTheCompanyOpensTheManagementPagesAndAStartWithoutOneIsRefused) {
  {
    EmissorNFe& e = emissor({"01"});
    TFNFe f(e);
    ASSERT_TRUE(f.FormShow());
    EXPECT_EQ(abas(f.PageControl2), QStringList({u("Nota Fiscal Eletrônica")}));
    EXPECT_EQ(abas(f.PageControl1), QStringList({u("&Operações"), u("Conf. &Certificado / Danfe"), u("Conf. &Email"),
                                                 u("Relatório Gerencial")}));
    EXPECT_EQ(f.PaginaAtiva(), f.Operacoes);
  }
  EmissorNFe& e = emissor({"", "000010", "NC"});
  TFNFe f(e);
  sharedtest::ScriptedDialogs s;
  s->expect(std::nullopt, u("Atenção!\rVerifique o parâmetro de Tipo da Nota Fiscal do cadastro de Empresa e verifique "
                            "o tipo do banco de dados no Util. O aplicativo será finalizado!\r\r"))
      .press(u("OK"));
  EXPECT_FALSE(f.FormShow());
}

// While the component works with SEFAZ the status window, in front, says what it does (in the type's wording);
// once the component is idle again the window is hidden.
TEST_F(Formulario, TheStatusWindowTellsWhatTheComponentIsDoing) {
  sefaz->roteiro(u("consSitNFe"), {[](const fixtures::Chamada&) {
                   return nfetest::situacao(217, u("NF-e nao consta na base de dados da SEFAZ"), QString(), QString());
                 }});
  const struct {
    const char* tipo;
    int modelo;
    const char* consulta;
  } casos[] = {{"NF", 55, "Consultando NFe..."}, {"NC", 65, "Consultando NFCe..."}};
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.tipo);
    EmissorNFe& e = emissor({"01", "000010", u(caso.tipo), "1", "CAIXA01"});
    TFNFe f(e);
    EXPECT_EQ(f.frmStatus, nullptr);
    QStringList visto;  // at each change: the window's text, or "-" while it is hidden
    const auto doFormulario = e.componente.OnStatusChange;
    e.componente.OnStatusChange = [&] {
      doFormulario();
      visto << (f.frmStatus && f.frmStatus->isVisible() ? f.frmStatus->lblStatus->text() : u("-"));
    };
    EXPECT_TRUE(f.fcnValidaStatusService(false));
    try {
      e.componente.Consultar(fixtures::chave(caso.modelo, 10));
    } catch (const std::exception&) {
    }
    EXPECT_EQ(visto, QStringList({u("Verificando Status do servico..."), u("-"), u(caso.consulta), u("-")}));
    ASSERT_NE(f.frmStatus, nullptr);
    EXPECT_EQ(f.frmStatus->lblTitulo->text(), u("Status da Operação"));
    EXPECT_TRUE(f.frmStatus->windowFlags().testFlag(Qt::FramelessWindowHint));
  }
}

// A generated invoice goes on to its issuing steps only once the e-mail settings and the company's certificate
// exist; otherwise the operator lands on the page that asks for them.
TEST_F(Formulario, TheIssuingStepsWaitForTheEmailSettingsAndTheCertificate) {
  c->execSQL(u("INSERT INTO LOG (LOG_USUARIO, LOG_NIVEL) VALUES ('CAIXA01', '4.32.03')"));
  c->execSQL(u("INSERT INTO LOG (LOG_USUARIO, LOG_NIVEL) VALUES ('CAIXA01', '4.32.04')"));
  const struct {
    const char* caso;
    bool email, certificado;
    const char* pagina;
    const char* aviso;
  } casos[] = {
      {"no e-mail settings", false, true, "TEmail",
       "Configuração de e-mail para envio da NFe não encontrado, você foi redirecionado para a tela de "
       "configuração.\rConfigure antes de continuar!"},
      {"no certificate", true, false, "TCertificado", nullptr},
  };
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.caso);
    QFile::remove(pasta.filePath(u("CONFIGEMAIL.TXT")));
    c->execSQL(u("DELETE FROM CERTIFICADONFE"));
    configura(caso.email, caso.certificado);
    EmissorNFe& e = emissor();
    TFNFe f(e);
    ASSERT_TRUE(f.FormShow());
    sharedtest::ScriptedDialogs s;
    if (caso.aviso) s->expect(std::nullopt, u(caso.aviso) + u("\r\r")).press(u("OK"));
    f.BtnGerar->click();
    EXPECT_TRUE(QFile::exists(QDir(pastaTXT).filePath(u("NFe000010.txt"))));
    EXPECT_EQ(f.PaginaAtiva()->objectName(), u(caso.pagina));
    EXPECT_EQ(abas(f.PageControl1), QStringList({f.PageControl1->tabText(f.PageControl1->indexOf(f.PaginaAtiva()))}));
    EXPECT_FALSE(f.BtnGerarxml->isEnabled());
  }
}

// 4.18.286 says who issues the document: "Sim" this program (the issuing steps, no issuer button); "Não" the
// government's issuer (the TXT is the end product); without the row the steps are hidden until a TXT is written.
TEST_F(Formulario, WhoIssuesTheDocumentDecidesTheStepsAfterTheTXT) {
  configura();
  const struct {
    const char* valor;  // nullptr: no row
    bool etapasAntes, emissor, gerarXMLDepois;
    const char* paginaDepois;
  } casos[] = {
      {"Sim", true, false, true, "TabNFe"},
      {"Não", false, true, false, "TGeracao"},
      {nullptr, false, true, true, "TabNFe"},
  };
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.valor ? caso.valor : "no row");
    c->execSQL(u("DELETE FROM PARAMG WHERE PARG_CODIGO = '4.18.286'"));
    if (caso.valor) param("4.18.286", caso.valor);
    funcoes::EsqueceParametros();
    QFile::remove(QDir(pastaTXT).filePath(u("NFe000010.txt")));
    EmissorNFe& e = emissor();
    TFNFe f(e);
    ASSERT_TRUE(f.FormShow());
    const auto etapasVisiveis = [&f] {
      return f.PageControl2->isTabVisible(f.PageControl2->indexOf(f.TbNotaFiscEletronica));
    };
    EXPECT_EQ(etapasVisiveis(), caso.etapasAntes);
    EXPECT_EQ(!f.Spd_IniciaEmissor->isHidden(), caso.emissor);
    EXPECT_EQ(f.PaginaAtiva(), f.TGeracao);
    f.BtnGerar->click();
    EXPECT_TRUE(QFile::exists(QDir(pastaTXT).filePath(u("NFe000010.txt"))));
    EXPECT_EQ(etapasVisiveis(), caso.gerarXMLDepois);
    EXPECT_EQ(f.BtnGerarxml->isEnabled(), caso.gerarXMLDepois);
    EXPECT_EQ(f.PaginaAtiva()->objectName(), u(caso.paginaDepois));
  }
}

// An invoice already transmitted, printed or cancelled is not taken back into the issuing steps: the operator
// is told and lands on the operations page with "Gerar XML" off.
TEST_F(Formulario, AnInvoiceAlreadyTransmittedIsNotIssuedAgain) {
  configura();
  param("4.18.286", "Sim");
  c->execSQL(u("INSERT INTO LOG (LOG_USUARIO, LOG_NIVEL) VALUES ('CAIXA01', '4.32.02')"));
  const struct {
    const char* status;
    const char* aviso;
  } casos[] = {
      {"T", "Nota Fiscal do Consumidor Eletrônica já Transmitida!"},
      {"I", "Nota Fiscal do Consumidor Eletrônica já Transmitida!"},
      {"C", "Nota Fiscal do Consumidor Eletrônica já Transmitida!"},
      {"A", nullptr},
  };
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.status);
    c->execSQL(u("UPDATE NFISCAL SET NF_STATUSNFE = :S"), {{"S", u(caso.status)}});
    funcoes::EsqueceParametros();
    EmissorNFe& e = emissor();
    TFNFe f(e);
    ASSERT_TRUE(f.FormShow());
    sharedtest::ScriptedDialogs s;
    if (caso.aviso) s->expect(std::nullopt, u(caso.aviso) + u("\r\r")).press(u("OK"));
    f.BtnGerar->click();
    EXPECT_EQ(f.BtnGerarxml->isEnabled(), caso.aviso == nullptr);
    EXPECT_EQ(f.PaginaAtiva(), caso.aviso ? static_cast<QWidget*>(f.Operacoes) : f.TabNFe);
  }
}

// The operator on the outer pages of a start without an invoice: "Geração" has nothing to generate (told, and
// back to the issuing pages), and the issuing pages lead to the settings still missing.
TEST_F(Formulario, TheOuterPagesLeadTheOperatorToWhatIsMissing) {
  const struct {
    const char* caso;
    bool email, certificado;
    const char* pagina;
    QStringList abas;
  } casos[] = {
      {"all set",
       true,
       true,
       "TDanfe",
       {u("&Operações"), u("Conf. &Certificado / Danfe"), u("Conf. &Email"), u("Relatório Gerencial")}},
      {"no e-mail settings", false, true, "TEmail", {u("Conf. &Email")}},
      {"no certificate", true, false, "TCertificado", {u("Conf. &Certificado / Danfe")}},
  };
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.caso);
    QFile::remove(pasta.filePath(u("CONFIGEMAIL.TXT")));
    c->execSQL(u("DELETE FROM CERTIFICADONFE"));
    configura(caso.email, caso.certificado);
    EmissorNFe& e = emissor({"01"});
    TFNFe f(e);
    ASSERT_TRUE(f.FormShow());
    sharedtest::ScriptedDialogs s;
    s->expect(std::nullopt, u("Atenção! Permitido apenas para geração de Nota Fiscal Eletrônica.\r\r")).press(u("OK"));
    f.PageControl2->setCurrentWidget(f.TGeracao);
    EXPECT_EQ(f.PageControl2->currentWidget(), f.TbNotaFiscEletronica);
    EXPECT_EQ(f.PaginaAtiva()->objectName(), u(caso.pagina));
    EXPECT_EQ(abas(f.PageControl1), caso.abas);
  }
}

// Choosing "&NFe" before the invoice's TXT exists lands on "&Operações" with the issuing steps off.
TEST_F(Formulario, TheIssuingStepsNeedTheTXTFirst) {
  configura();
  c->execSQL(u("INSERT INTO LOG (LOG_USUARIO, LOG_NIVEL) VALUES ('CAIXA01', '4.32.02')"));
  EmissorNFe& e = emissor();
  TFNFe f(e);
  ASSERT_TRUE(f.FormShow());
  f.PageControl2->setCurrentWidget(f.TbNotaFiscEletronica);
  EXPECT_EQ(f.PaginaAtiva(), f.Operacoes);
  f.PageControl1->setCurrentWidget(f.TabNFe);
  EXPECT_EQ(f.PaginaAtiva(), f.Operacoes);
  for (QPushButton* b : {f.BtnGerarxml, f.BtnValidarAssinar, f.BtnTransmitir}) EXPECT_FALSE(b->isEnabled());
}

// The focus coming into the inner page control from outside runs its entry: the settings still missing lead
// the operator to their page, and an invoice generated goes on at "Gerar XML"; moving inside it, or coming
// back from a dialog, runs nothing again.
TEST_F(Formulario, TheInnerPageControlIsEnteredByTheFocus) {
  configura();
  EmissorNFe& e = emissor();
  TFNFe f(e);
  ASSERT_TRUE(f.FormShow());
  {
    sharedtest::ScriptedDialogs s;
    f.BtnGerar->click();
  }
  ASSERT_FALSE(e.caminhoArquivoTXT.isEmpty());
  param("4.18.462", "Não");  // "Gerar XML" entered waits for the operator
  f.show();
  f.activateWindow();
  QApplication::processEvents();
  ASSERT_TRUE(f.isActiveWindow());
  const auto deFora = [&f](QWidget* destino) {
    f.PageControl2->tabBar()->setFocus();
    destino->setFocus();
  };
  {
    SCOPED_TRACE("the invoice generated: \"Gerar XML\" takes the focus");
    f.BtnGerarxml->setEnabled(false);
    deFora(f.PageControl1->tabBar());
    EXPECT_EQ(f.PaginaAtiva(), f.TabNFe);
    EXPECT_TRUE(f.BtnGerarxml->isEnabled());
    EXPECT_EQ(QApplication::focusWidget(), f.BtnGerarxml);
  }
  {
    SCOPED_TRACE("moving inside, or back from a dialog, enters nothing");
    f.PageControl1->tabBar()->setFocus();
    f.BtnGerarxml->setEnabled(false);
    {
      sharedtest::ScriptedDialogs s;
      s->expect(std::nullopt, u("Aviso\r\r")).press(u("OK"));
      funcoes::MensagemSistema(u("Aviso"));
    }
    if (!f.isActiveWindow()) {
      f.activateWindow();
      QApplication::processEvents();
    }
    EXPECT_EQ(QApplication::focusWidget(), f.PageControl1->tabBar());
    EXPECT_FALSE(f.BtnGerarxml->isEnabled());
  }
  {
    SCOPED_TRACE("without the e-mail settings: told, and only their page left");
    QFile::remove(pasta.filePath(u("CONFIGEMAIL.TXT")));
    sharedtest::ScriptedDialogs s;
    s->expect(std::nullopt, u("Configuração de e-mail para envio da NFe não encontrado, você foi redirecionado para a "
                              "tela de configuração.\rConfigure antes de continuar!\r\r"))
        .press(u("OK"));
    deFora(f.PageControl1->tabBar());
    s->verifyDone();
    EXPECT_EQ(f.PaginaAtiva()->objectName(), u("TEmail"));
    EXPECT_EQ(abas(f.PageControl1), QStringList{u("Conf. &Email")});
  }
}

// The counter sale starts an NFC-e and waits: in the simplified mode the form, once shown, generates it by
// itself as the folder edit gets the focus, and goes on to "Gerar XML" (here refused by the user's right, which
// stops the chain); an NF-e, or the mode said "Não", waits for the operator's "Gerar NFe".
TEST_F(Formulario, ASimplifiedNFCeIsGeneratedAsSoonAsTheFormShows) {
  configura();
  const struct {
    const char* caso;
    const char* tipo;
    const char* simplificado;
    bool gera;
  } casos[] = {
      {"NFC-e, simplified", "NC", "Sim", true},
      {"NFC-e, not simplified", "NC", "Não", false},
      {"NF-e, simplified", "NF", "Sim", false},
  };
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.caso);
    QFile::remove(QDir(pastaTXT).filePath(u("NFe000010.txt")));
    c->execSQL(u("UPDATE NFISCAL SET NF_TIPO = :T"), {{"T", u(caso.tipo)}});
    c->execSQL(u("UPDATE NFVENCS SET NFV_TIPO = :T"), {{"T", u(caso.tipo)}});
    param("4.18.462", caso.simplificado);
    funcoes::EsqueceParametros();
    EmissorNFe& e = emissor({"01", "000010", caso.tipo, "1", "CAIXA01", "2,50"});
    TFNFe f(e);
    ASSERT_TRUE(f.FormShow());
    const auto consultas = sefaz->chamadas(u("consStatServ")).size();
    sharedtest::ScriptedDialogs s;
    if (caso.gera) s->expect(std::nullopt, u("Operação Bloqueada")).press(u("OK"));
    f.show();
    f.activateWindow();
    QApplication::processEvents();
    s->verifyDone();
    EXPECT_EQ(QFile::exists(QDir(pastaTXT).filePath(u("NFe000010.txt"))), caso.gera);
    EXPECT_EQ(sefaz->chamadas(u("consStatServ")).size() - consultas, caso.gera ? 1 : 0);
    EXPECT_EQ(f.PaginaAtiva(), caso.gera ? f.TabNFe : f.TGeracao);
    f.close();
  }
}

// "Gerar NFe" pressed before the folder edit had the focus: the focus reaching the edit while SEFAZ is asked
// starts no second generation inside the first.
TEST_F(Formulario, AGenerationUnderWayIsNotStartedAgainByTheFolderEdit) {
  configura();
  c->execSQL(u("UPDATE NFISCAL SET NF_TIPO = 'NC'"));
  c->execSQL(u("UPDATE NFVENCS SET NFV_TIPO = 'NC'"));
  funcoes::EsqueceParametros();
  EmissorNFe& e = emissor({"01", "000010", "NC", "1", "CAIXA01", "2,50"});
  TFNFe f(e);
  ASSERT_TRUE(f.FormShow());
  f.show();
  const auto consultas = sefaz->chamadas(u("consStatServ")).size();
  {
    sharedtest::ScriptedDialogs s;
    s->expect(std::nullopt, u("Operação Bloqueada")).press(u("OK"));
    f.BtnGerar->click();
  }
  EXPECT_EQ(sefaz->chamadas(u("consStatServ")).size() - consultas, 1);
  f.close();
}

// Coming into the outer page "Nota Fiscal Eletrônica" clears the management report's filter, its caption kept.
TEST_F(Formulario, EnteringTheOuterPageClearsTheReportsFilter) {
  configura();
  EmissorNFe& e = emissor({"01"});
  TFNFe f(e);
  ASSERT_TRUE(f.FormShow());
  ASSERT_TRUE(f.RelGerencial);
  f.RelGerencial->EscolheFiltro(FiltroGerencial::CFOP);
  ASSERT_TRUE(f.RelGerencial->Edt_Cfop->isVisibleTo(f.RelGerencial));
  f.show();
  f.activateWindow();
  QApplication::processEvents();
  ASSERT_TRUE(f.isActiveWindow());
  f.PageControl2->tabBar()->setFocus();
  f.PageControl1->tabBar()->setFocus();
  EXPECT_TRUE(f.RelGerencial->RdTodos->isChecked());
  EXPECT_FALSE(f.RelGerencial->Edt_Cfop->isVisibleTo(f.RelGerencial));
  EXPECT_EQ(f.RelGerencial->GR_Filtros->title(), u("Filtro: CFOP"));
}

// Before an NFC-e is generated SEFAZ's service status is asked: it answers, the emission stays "Normal"; it
// does not, "Off-line" is chosen, the invoice generated again for off-line emission (its XML says so) and the
// failure told.
TEST_F(Formulario, AFailedStatusQueryTurnsTheNFCeOffLine) {
  configura();
  c->execSQL(u("INSERT INTO LOG (LOG_USUARIO, LOG_NIVEL) VALUES ('CAIXA01', '4.32.01.001')"));
  const struct {
    const char* caso;
    bool responde;
    const char* tpEmis;  // in the TXT file and the XML alike
  } casos[] = {
      {"SEFAZ answers", true, "1"},
      {"SEFAZ does not answer", false, "9"},
  };
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.caso);
    QFile::remove(QDir(pastaTXT).filePath(u("NFe000010.txt")));
    if (!caso.responde)
      sefaz->roteiro(u("consStatServ"), {[](const fixtures::Chamada&) {
                       return fixtures::Resposta{500, fixtures::soapFault(u("Fora"))};
                     }});
    const qsizetype consultas = sefaz->chamadas(u("consStatServ")).size();
    param("4.18.462", "Sim");
    EmissorNFe& e = emissor();
    TFNFe f(e);
    ASSERT_TRUE(f.FormShow());
    {
      sharedtest::ScriptedDialogs s;
      if (!caso.responde) s->expect(std::nullopt, std::nullopt).press(u("OK"));
      f.BtnGerar->click();
    }
    EXPECT_EQ(sefaz->chamadas(u("consStatServ")).size() - consultas, 1);
    EXPECT_EQ(f.Rdb_Eminormal->isChecked(), caso.responde);
    EXPECT_EQ(f.Rdb_OffLine->isChecked(), !caso.responde);
    QFile txt(QDir(pastaTXT).filePath(u("NFe000010.txt")));
    ASSERT_TRUE(txt.open(QIODevice::ReadOnly));
    const QByteArray conteudo = txt.readAll();
    const qsizetype b = conteudo.indexOf("\nB|");
    ASSERT_GE(b, 0);
    EXPECT_EQ(QString::fromLatin1(conteudo.mid(b + 1, conteudo.indexOf('\n', b + 1) - b - 1)).split(u'|').value(14),
              u(caso.tpEmis));
    ASSERT_TRUE(f.BtnGerarxml->isEnabled());
    param("4.18.462", "Não");  // the operator is asked before the signing
    sharedtest::ScriptedDialogs s;
    s->expect(u("VENDRINO"), u("XML Criado Com Sucesso. Deseja Validar e Assinar o Arquivo Gerado?"))
        .answer(vd::MsgDlgBtn::No);
    f.BtnGerarxml->click();
    ASSERT_TRUE(e.fluxo);
    QFile xml(e.fluxo->ArquivoXML);
    ASSERT_TRUE(xml.open(QIODevice::ReadOnly));
    EXPECT_TRUE(QString::fromUtf8(xml.readAll()).contains(u("<tpEmis>") + u(caso.tpEmis) + u("</tpEmis>")));
  }
}

// Entering the issuing pages checks the DANFE template first (an NFC-e's chosen by its model in
// "ParamNFCe.ini"): a missing folder or template is told and the program ends by its timer, the invoice's TXT
// written whole and nothing else (no XML, its row as it was); with the template the printer takes it and the
// invoice goes on at "Gerar XML".
TEST_F(Formulario, AMissingDANFETemplateIsToldAndEndsTheProgramWhenTheIssuingPagesAreEntered) {
  configura();
  const QString relatorios = pasta.filePath(u("Report"));
  const QString aviso = u("Atenção!\rArquivo [DANFeNFCeA4.fr3] não existe no seguinte caminho: \r\n") +
                        QDir::toNativeSeparators(relatorios) +
                        u(".\r\nCopie o arquivo para o diretório antes de continuar.\r\r");
  const struct {
    const char* caso;
    int modelo;  // of "ParamNFCe.ini"
    bool semPasta, semA4;
    QString aviso;  // empty: the template is there
    const char* modeloUsado;
  } casos[] = {
      {"no report folder", 0, true, false,
       u("Atenção!\rDiretório [Report] não existe no seguinte caminho: \r\n") +
           QDir::toNativeSeparators(QDir(pasta.path()).absolutePath()) +
           u(".\r\nCrie o diretório antes de continuar.\r\r"),
       nullptr},
      {"the A4 model without its template", 3, false, true, aviso, nullptr},
      {"the roll model has its template", 0, false, true, {}, "DANFeNFCe"},
      {"the A4 model has its template", 3, false, false, {}, "DANFeNFCeA4"},
  };
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.caso);
    QDir(relatorios).removeRecursively();
    nfetest::copiaRelatoriosDANFE(pasta);
    if (caso.semPasta) QDir(relatorios).removeRecursively();
    if (caso.semA4) QFile::remove(QDir(relatorios).filePath(u("DANFeNFCeA4.fr3")));
    vd::IniFile(pasta.filePath(u("ParamNFCe.ini"))).writeInteger(u("NFCe"), u("Modelo"), caso.modelo);
    QFile::remove(QDir(pastaTXT).filePath(u("NFe000010.txt")));
    EmissorNFe& e = emissor();
    TFNFe f(e);
    ASSERT_TRUE(f.FormShow());
    {
      sharedtest::ScriptedDialogs s;
      if (!caso.aviso.isEmpty()) s->expect(std::nullopt, caso.aviso).press(u("OK"));
      f.BtnGerar->click();
      s->verifyDone();
    }
    EXPECT_TRUE(QFile::exists(QDir(pastaTXT).filePath(u("NFe000010.txt"))));
    EXPECT_EQ(f.Timer1->isActive(), !caso.modeloUsado);
    EXPECT_EQ(f.BtnGerarxml->isEnabled(), caso.modeloUsado != nullptr);
    EXPECT_EQ(f.Impressoras.Relatorio.FastFile,
              caso.modeloUsado ? QDir(relatorios).filePath(u(caso.modeloUsado) + u(".fr3")) : QString());
    EXPECT_EQ(c->selectValue(u("SELECT NF_STATUSNFE FROM NFISCAL WHERE NF_NUMERO = '000010'")).toString().trimmed(),
              QString());
    EXPECT_FALSE(QDir(pasta.filePath(u("Arquivos Emissor NFCe"))).exists());
  }
}

// The page "&Operações" entered by the operator takes the DANFE settings of the company's file again where the
// installation keeps "NFe.ini": into the certificate page's group and onto both printers (with the sale's
// change); a margin of zero or none is the default one, and sizes, counts and decimals the file gets wrong keep
// what the printer had. Without "NFe.ini" the settings of the start stay.
TEST_F(Formulario, EnteringTheOperationsPageLoadsTheDanfeSettingsWhereNFeIniExists) {
  configura();
  for (const char* direito : {"4.32.02", "4.32.04"})
    c->execSQL(u("INSERT INTO LOG (LOG_USUARIO, LOG_NIVEL) VALUES ('CAIXA01', :N)"), {{"N", u(direito)}});
  const std::map<QString, QString> bons = {{u("Email"), u("danfe@loja.com.br")},
                                           {u("Fax"), u("1133334444")},
                                           {u("Tamanho Fonte"), u("8")},
                                           {u("Casas Decimais Produto"), u("3")},
                                           {u("Casas Decimais Valor Unitario"), u("4")},
                                           {u("Numero Cópias"), u("2")},
                                           {u("Caminho Logo Marca"), u("/logos/loja.bmp")},
                                           {u("Formulário Contínuo"), u("True")},
                                           {u("Site"), u("www.loja.com.br")},
                                           {u("Margem Direita"), u("1,5")},
                                           {u("Margem Esquerda"), u("0,00")},
                                           {u("Margem Inferior"), u("")},
                                           {u("Margem Superior"), u("2.25")},
                                           {u("Tipo Danfe NFe"), u("DANFePaisagem")}};
  std::map<QString, QString> ruins = bons;
  ruins[u("Tamanho Fonte")] = u("abc");
  ruins[u("Numero Cópias")] = u("0");
  ruins[u("Casas Decimais Produto")] = u("9");
  ruins[u("Margem Direita")] = u("abc");
  ruins[u("Formulário Contínuo")] = u("Sim");
  ruins[u("Tipo Danfe NFe")] = u("NaoExiste");
  const struct {
    const char* caso;
    bool nfeIni;
    const std::map<QString, QString>& arquivo;
    const char* email;
    int fonte, copias, qCom;
    double direita, esquerda, inferior, superior;
    bool continuo;
    const char* relatorio;
    vd::nfe::TdfeTipoImpressao tipo;
  } casos[] = {
      {"no NFe.ini: the start's settings stay", false, bons, "", 10, 1, 2, 0.51, 0.6, 0.8, 0.8, false, "",
       vd::nfe::tiRetrato},
      {"good values", true, bons, "danfe@loja.com.br", 8, 2, 3, 1.5, 0.6, 0.8, 2.25, true, "DANFePaisagem",
       vd::nfe::tiPaisagem},
      {"malformed values", true, ruins, "danfe@loja.com.br", 10, 1, 2, 0.51, 0.6, 0.8, 2.25, false, "",
       vd::nfe::tiRetrato},
  };
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.caso);
    QFile::remove(pasta.filePath(u("NFe.ini")));
    QFile::remove(pasta.filePath(u("NFeVendrino01.ini")));
    if (caso.nfeIni) pasta.write(u("NFe.ini"), "[NFe]\r\n");
    EmissorNFe& e = emissor({"01", "", "NF", "0", "CAIXA01", "2,50"});
    TFNFe f(e);
    ASSERT_TRUE(f.FormShow());
    ASSERT_EQ(f.PaginaAtiva(), f.Operacoes);
    {
      vd::IniFile ini(pasta.filePath(u("NFeVendrino01.ini")));
      for (const auto& [chave, valor] : caso.arquivo) ini.writeString(u("Danfe"), chave, valor);
    }
    f.PageControl1->setCurrentWidget(f.TEmail);
    f.PageControl1->setCurrentWidget(f.Operacoes);
    const GrupoDanfe& g = *f.TCertificado->Danfe;
    EXPECT_EQ(g.EdtEmailDanfeEmp->text(), u(caso.email));
    EXPECT_EQ(g.Edt_MargemDireita->text(), vd::floatToStrF(caso.direita, 2));
    EXPECT_EQ(g.Edt_MargemEsquerda->text(), vd::floatToStrF(caso.esquerda, 2));
    EXPECT_EQ(g.Edt_MargemInferior->text(), vd::floatToStrF(caso.inferior, 2));
    EXPECT_EQ(g.CKFormularioContinuo->isChecked(), caso.continuo);
    EXPECT_EQ(g.cbTipoRelatorio->currentText(), u(caso.relatorio));
    const auto& r = f.Impressoras.Relatorio;
    EXPECT_EQ(r.Email, u(caso.email));
    EXPECT_EQ(r.TamanhoFonte_DemaisCampos, caso.fonte);
    EXPECT_EQ(r.NumCopias, caso.copias);
    EXPECT_EQ(r.CasasDecimais.qCom(), caso.qCom);
    EXPECT_DOUBLE_EQ(r.MargemDireita, caso.direita);
    EXPECT_DOUBLE_EQ(r.MargemEsquerda, caso.esquerda);
    EXPECT_DOUBLE_EQ(r.MargemInferior, caso.inferior);
    EXPECT_DOUBLE_EQ(r.MargemSuperior, caso.superior);
    EXPECT_EQ(r.FormularioContinuo, caso.continuo);
    EXPECT_EQ(r.TipoDANFE, caso.tipo);
    const auto& recibo = f.Impressoras.Recibo;
    EXPECT_EQ(recibo.Email, u(caso.email));
    EXPECT_EQ(recibo.NumCopias, caso.copias);
    EXPECT_EQ(recibo.Logo, caso.nfeIni ? u("/logos/loja.bmp") : QString());
    for (const vd::Currency troco : {r.vTroco, recibo.vTroco}) EXPECT_EQ(troco, vd::Currency::parse(u"2,50"));
  }
}

}  // namespace
