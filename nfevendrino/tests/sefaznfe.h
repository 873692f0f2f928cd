/*
 * Runs the issuing program's operations against canned SEFAZ replies, with the database, program
 * folder, clock and pauses all held by the test. The reply helpers build the XML body of one
 * service each, pass it through retorno for the root element and namespace, and wrap it in a SOAP
 * answer with HTTP status 200. The fixture starts the server before it configures the component,
 * and creates the issuer before it sets the arguments. A test then stores an invoice, scripts the
 * replies and dialogs, runs the operation, and reads back the rows and audit texts.
 */
#pragma once
// The management operations' fixture: the whole-schema database with a company and its user, the issuing
// program's work over it, and an NF-e component that signs with the test certificate and talks to a loopback
// SEFAZ.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTimeZone>

#include "nfe/document/signing/dferepositorio.h"
#include "nfe/document/signing/tests/fixtures.h"
#include "nfe/document/ws/nfewebservices.h"
#include "nfe/document/ws/orbenfe.h"
#include "nfe/document/ws/tests/sefaz.h"
#include "nfe/document/xml/auxiliar.h"
#include "nfevendrino/emissornfe.h"
#include "nfevendrino/tests/banconfe.h"
#include "nfevendrino/tests/imprime.h"
#include "platform/core/clock.h"
#include "platform/core/paths.h"
#include "platform/net/testing/testpki.h"
#include "shared/tests/sharedtest.h"

namespace nfetest {

inline const QString kNS = QStringLiteral("http://www.portalfiscal.inf.br/nfe");

// One arg call with four strings fills the places in a single pass, so a percent sign inside
// `corpo` is not taken for another place. The root name %1 serves both the opening and the closing
// tag.
inline QString retorno(const QString& raiz, const QString& versao, const QString& corpo) {
  return QStringLiteral("<%1 versao=\"%2\" xmlns=\"%3\">%4</%1>").arg(raiz, versao, kNS, corpo);
}

// The situation reply for a key: its status and, for an authorised document, the authorisation protocol.
inline fixtures::Resposta situacao(int cStat, const QString& xMotivo, const QString& chave, const QString& nProt) {
  // An empty nProt leaves the protNFe block out, as in the reply for an invoice already cancelled
  // (101). The inner cStat is fixed at 100 because it belongs to the authorisation, whatever the
  // outer status says.
  QString extra;
  if (!nProt.isEmpty())
    extra = QStringLiteral(
                "<protNFe versao=\"3.10\"><infProt><tpAmb>2</tpAmb><verAplic>SP</verAplic><chNFe>%1</chNFe>"
                "<dhRecbto>2026-12-16T11:00:05-03:00</dhRecbto><nProt>%2</nProt><cStat>100</cStat>"
                "<xMotivo>Autorizado o uso da NF-e</xMotivo></infProt></protNFe>")
                .arg(chave, nProt);
  // The number fills %1 first, and the next call then takes the lowest places left, %2 and %3.
  // `extra` is appended after the substitution, so it is never scanned for places.
  return {200, fixtures::soap("NfeConsultaNF2Result", "NfeConsulta2",
                              retorno("retConsSitNFe", "3.10",
                                      QStringLiteral("<tpAmb>2</tpAmb><verAplic>SP</verAplic><cStat>%1</cStat>"
                                                     "<xMotivo>%2</xMotivo><cUF>35</cUF>"
                                                     "<dhRecbto>2026-12-16T12:00:09-03:00</dhRecbto><chNFe>%3</chNFe>")
                                              .arg(cStat)
                                              .arg(xMotivo, chave) +
                                          extra))};
}

// The answer to a batch of one event: the batch processed (128) and the event's own status.
inline fixtures::Resposta evento(const QString& chave, const QString& tpEvento, int cStat, const QString& xMotivo,
                                 const QString& nProt, int nSeq = 1) {
  // The places are filled from the lowest up, so the order of the arg calls must follow the
  // numbering: %1 status, %2 to %4 the texts, %5 the sequence, %6 the protocol. Without a protocol
  // the nProt element is absent, not empty.
  const QString ret =
      QStringLiteral(
          "<retEvento versao=\"1.00\"><infEvento><tpAmb>2</tpAmb><verAplic>SP</verAplic><cOrgao>35</cOrgao>"
          "<cStat>%1</cStat><xMotivo>%2</xMotivo><chNFe>%3</chNFe><tpEvento>%4</tpEvento><nSeqEvento>%5</nSeqEvento>"
          "<dhRegEvento>2026-12-16T12:00:06-03:00</dhRegEvento>%6</infEvento></retEvento>")
          .arg(cStat)
          .arg(xMotivo, chave, tpEvento)
          .arg(nSeq)
          .arg(nProt.isEmpty() ? QString() : QStringLiteral("<nProt>") + nProt + QStringLiteral("</nProt>"));
  // Two statuses travel in this answer: 128 says only that the batch was handled, while the result
  // of the event is the cStat inside retEvento. A refused event therefore still arrives under 128.
  return {200, fixtures::soap("nfeRecepcaoEventoResult", "RecepcaoEvento",
                              retorno("retEnvEvento", "1.00",
                                      QStringLiteral("<idLote>1</idLote><tpAmb>2</tpAmb><verAplic>SP</verAplic>"
                                                     "<cOrgao>35</cOrgao><cStat>128</cStat>"
                                                     "<xMotivo>Lote de Evento Processado</xMotivo>") +
                                          ret))};
}

// The service-status reply: in operation (107), received at SEFAZ's `dhRecbto`.
inline fixtures::Resposta statusServico(const QString& dhRecbto = QStringLiteral("2026-12-16T12:00:01-03:00")) {
  // The time is a parameter so that a test can make SEFAZ's clock differ from the fixture's, which
  // stands at 12:00:00; the default is one second later.
  return {200, fixtures::soap("nfeStatusServicoNF2Result", "NfeStatusServico2",
                              retorno("retConsStatServ", "3.10",
                                      QStringLiteral("<tpAmb>2</tpAmb><verAplic>SP</verAplic><cStat>107</cStat>"
                                                     "<xMotivo>Serviço em Operação</xMotivo><cUF>35</cUF>"
                                                     "<dhRecbto>%1</dhRecbto>")
                                          .arg(dhRecbto)))};
}

// The voiding reply: its status and, when voided, the protocol.
inline fixtures::Resposta inutilizado(int cStat, const QString& xMotivo, const QString& nProt) {
  // The protocol goes inside infInut as %3, and an empty one drops the whole element.
  return {200,
          fixtures::soap("nfeInutilizacaoNF2Result", "NfeInutilizacao2",
                         retorno("retInutNFe", "3.10",
                                 QStringLiteral("<infInut><tpAmb>2</tpAmb><verAplic>SP</verAplic>"
                                                "<cStat>%1</cStat><xMotivo>%2</xMotivo><cUF>35</cUF>"
                                                "<dhRecbto>2026-12-16T12:00:03-03:00</dhRecbto>%3"
                                                "</infInut>")
                                     .arg(cStat)
                                     .arg(xMotivo, nProt.isEmpty() ? QString() : "<nProt>" + nProt + "</nProt>")))};
}

// The component signs with the test certificate (imported into the folder's "certs"), trusts the test CA,
// sends every service to the loopback SEFAZ, saves under "Docs" and validates with the official schemas.
inline void ligaSefaz(vd::nfe::TOrbeNFe& nfe, const fixtures::Sefaz& sefaz, const QString& pasta,
                      const vd::testing::TestPki& pki) {
  // ASSERT_TRUE may only be used in a function returning void; if the PFX does not open, it
  // returns from here before any setting is made.
  auto& cfg = nfe.Configuracoes();
  vd::nfe::RepositorioCertificados repo(QDir(pasta).filePath("certs"));
  QFile f(pki.clientPfx);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  // The import comes before the settings because it yields the serial number by which the
  // component is told which certificate to use. The repository and the component must name the
  // same "certs" folder.
  const auto info = repo.ImportarPFX(f.readAll(), pki.password);
  cfg.Certificados().SetPastaCertificados(QDir(pasta).filePath("certs"));
  cfg.Certificados().SetNumeroSerie(info.serie);
  cfg.Certificados().SetSenha(pki.password);
  cfg.WebServices().SetArquivoCA(pki.caCert);
  cfg.WebServices().Params = sefaz.tabelaServicos();
  cfg.Arquivos().SetPathSalvar(QDir(pasta).filePath("Docs"));
  cfg.Arquivos().SetPathSchemas(fixtures::schemaFolder());
}

// Members are destroyed in reverse order, so the issuer and the component go before `pasta`, the
// folder their files live in. `pki` is a reference to the shared test PKI and is not owned here.
class OperacaoSEFAZ : public BancoNFe {
 protected:
  // The base SetUp comes first because it opens `c`, which the inserts, param and direito below
  // all use.
  void SetUp() override {
    BancoNFe::SetUp();
    vd::setProgramFolder(pasta.path());
    // Noon of 16 December 2026 is the day notaAutorizada gives its invoices, two hours after their
    // emission time.
    relogio = std::make_shared<vd::FixedClock>(QDateTime(QDate(2026, 12, 16), QTime(12, 0)));
    vd::setClock(relogio);
    // The pauses of the operations (the e-mail's status texts) move the clock instead of waiting.
    pausas = std::make_shared<vd::FakeSleeper>(relogio);
    vd::setSleeper(pausas);
    // Minus 10800 seconds is UTC-03:00, the offset written in the canned replies.
    vd::nfe::setFusoHorario(QTimeZone(-3 * 3600));
    c->execSQL(sharedtest::u(
        "INSERT INTO EMPRESA (EMP_CODIGO, EMP_DESCRICAO, EMP_RAZAO, EMP_ESTADO, EMP_CGC, EMP_SERIENF, EMP_SERIENFCE) "
        "VALUES ('01', 'LOJA', 'Loja Ltda', 'SP', '12345678000195', '1', '2')"));
    param("4.18.381", "Não");  // notices without the typed code
    // These rights go to CAIXA01, the user that tipo passes in the arguments; a test takes one
    // away with tiraDireito to see the operation blocked.
    direito("4.32.02.001");
    direito("4.32.02.006");
    direito("4.32.02.010");
    sefaz = std::make_unique<fixtures::Sefaz>(pki);
    ASSERT_TRUE(sefaz->iniciar());
    ligaSefaz(nfe, *sefaz, pasta.path(), pki);
    auto& cfg = nfe.Configuracoes();
    cfg.Arquivos().PathNFe = pasta.filePath("Docs/NFe");
    cfg.Arquivos().PathInu = pasta.filePath("Docs/Inu");
    cfg.Arquivos().PathEvento = pasta.filePath("Docs/Evento");
    nfe.OnGerarLog = [](const QString&, bool&) {};
    emissor = std::make_unique<nfevendrino::EmissorNFe>(pasta.path());
    // The issuer works on the test's own connection, so the tests' queries see what it wrote.
    emissor->usaConexao(c, funcoes::kBancoFirebird);
    // tipo dereferences `emissor`, so it can only be called once the issuer exists.
    tipo("NF");
    // Matches the tpAmb 2 (homologation) of the canned replies.
    emissor->opcoes.producao = false;
  }
  // The server stops first, then the global sleeper and clock are cleared so that the fixed time
  // does not reach the next test, and the base resets the context last.
  void TearDown() override {
    sefaz.reset();
    vd::setSleeper(nullptr);
    vd::setClock(nullptr);
    BancoNFe::TearDown();
  }
  // Replaces the whole argument list, so a test may call it again to change the document type
  // midway, as the NFC-e cancellation does with "NC".
  void tipo(const char* t) {
    emissor->argumentos = nfevendrino::Argumentos::deLista({"01", "", QString::fromLatin1(t), "1", "CAIXA01"});
    emissor->auditoria.Empresa = "01";
    emissor->auditoria.Usuario = "CAIXA01";
  }
  void direito(const char* codigo) {
    c->execSQL(QStringLiteral("INSERT INTO LOG (LOG_USUARIO, LOG_NIVEL) VALUES ('CAIXA01', :N)"),
               {{"N", QString::fromLatin1(codigo)}});
  }
  void tiraDireito(const char* codigo) {
    c->execSQL(QStringLiteral("DELETE FROM LOG WHERE LOG_USUARIO = 'CAIXA01' AND LOG_NIVEL = :N"),
               {{"N", QString::fromLatin1(codigo)}});
  }
  // The next notice of the common routines: its text and the two line breaks it ends with, answered OK.
  static void aviso(sharedtest::ScriptedDialogs& s, const QString& texto) {
    // A text such as "X" is expected as "X\r\r"; a notice without the two breaks has to be
    // scripted directly.
    s->expect(std::nullopt, texto + QStringLiteral("\r\r")).press(QStringLiteral("OK"));
  }
  // The audit texts written, in order.
  QStringList auditoria() const {
    // Sorting by LOG_CODIGO lets a test compare by position; with no audit row the list is empty.
    QStringList r;
    for (const QVariantList& l :
         c->select(QStringLiteral("SELECT LOG_OBSERVACAO FROM LOGOPERACAO ORDER BY LOG_CODIGO")).rows)
      r << l[0].toString();
    return r;
  }
  // An authorised invoice with its stored XML (the document of number nNF); returns its access key.
  QString notaAutorizada(const QString& numero, int nNF, const QString& tipoNota = "NF", const QString& status = "I") {
    // This flag picks the model of both the stored XML and the key (65 or 55), so file, key and
    // row describe the same document.
    const bool nfce = tipoNota == u"NC";
    // The name comes from nNF alone: two invoices of the same number in one test would share the
    // file.
    const QString arquivo = pasta.filePath(QStringLiteral("nota%1.xml").arg(nNF));
    QFile f(arquivo);
    f.open(QIODevice::WriteOnly);
    f.write(fixtures::nfe(1, nfce, nNF).toUtf8());
    f.close();
    const QString chave = fixtures::chave(nfce ? 65 : 55, nNF);
    // `status` fills only NF_STATUSNFE; NF_STATUS is 'I' regardless. The order number '000123' is
    // fixed, so a test that needs the related order or receivable inserts it under that number.
    c->execSQL(QStringLiteral("INSERT INTO NFISCAL (NF_EMPRESA, NF_NUMERO, NF_TIPO, NF_EMISSAO, NF_HORAEMISSAO, "
                              "NF_CLIENTE, NF_CLIRAZAO, NF_NUMNFE, NF_STATUS, NF_STATUSNFE, NF_CAMINHONFE, "
                              "NF_CHAVEACESSONFE, NF_PEDIDO) VALUES ('01', :N, :T, '2026-12-16', '10:00:00', '000001', "
                              "'Cliente', :NN, 'I', :S, :C, :K, '000123')"),
               {{"N", numero}, {"T", tipoNota}, {"NN", nNF}, {"S", status}, {"C", arquivo}, {"K", chave}});
    return chave;
  }

  vd::test::TempProgramFolder pasta;
  const vd::testing::TestPki& pki = vd::testing::TestPki::shared();
  std::shared_ptr<vd::FixedClock> relogio;
  std::shared_ptr<vd::FakeSleeper> pausas;
  std::unique_ptr<fixtures::Sefaz> sefaz;
  vd::nfe::TOrbeNFe nfe;
  std::unique_ptr<nfevendrino::EmissorNFe> emissor;
};

}  // namespace nfetest
