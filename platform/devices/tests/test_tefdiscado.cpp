// The dial-up card managers' exchange files against a manager of ours on a temporary root folder: the
// requests as the manager reads them, the replies parsed into their fields, confirmation and undo, a
// manager that does not answer, and the requests an earlier run left behind.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "platform/core/clock.h"
#include "platform/core/cp1252.h"
#include "platform/core/paths.h"
#include "platform/devices/tefdiscado.h"
#include "platform/devices/tefdiscadoemulado.h"

using namespace vd::devices;

namespace {

QString conteudo(const QString& arquivo) {
  QFile f(arquivo);
  return f.open(QIODevice::ReadOnly) ? vd::cp1252::decode(f.readAll()) : QString();
}

void escreve(const QString& arquivo, const QString& texto) {
  QDir().mkpath(QFileInfo(arquivo).absolutePath());
  vd::writeFileAtomic(arquivo, vd::cp1252::encode(texto));
}

// A root folder with the manager of network 0 standing in as the program's sleeper.
struct Raiz {
  QTemporaryDir dir;
  std::shared_ptr<EmulatedTefManager> gp =
      std::make_shared<EmulatedTefManager>(dir.path() + "/tef_dial", QStringLiteral("REDECARD"));
  std::shared_ptr<vd::FixedClock> relogio = std::make_shared<vd::FixedClock>(QDateTime({2026, 3, 9}, {10, 30}));
  TTEF tef{dir.path()};
  Raiz() {
    vd::setSleeper(gp);
    vd::setClock(relogio);
  }
  ~Raiz() {
    vd::setSleeper(nullptr);
    vd::setClock(nullptr);
  }
  QString resp(const char* nome = "IntPos.001") const { return dir.path() + "/tef_dial/resp/" + nome; }
  QString req() const { return dir.path() + "/tef_dial/req/IntPos.001"; }
};

TEST(TefDiscado, ApprovedCardSaleReadConfirmedAndItsFilesRemoved) {
  Raiz r;
  EmulatedTefManager::Roteiro roteiro;
  roteiro.comprovante = {"VIA CLIENTE", "\"\"", "\"  TOTAL  R$ 12,34  \""};
  roteiro.parcelas = 3;
  r.gp->roteiro(roteiro);

  ASSERT_TRUE(r.tef.VerificaGerenciador());
  ASSERT_TRUE(r.tef.Transacao(0, 12.34));
  EXPECT_EQ(conteudo(r.tef.arquivoRascunho()), "000-000 = CRT\r\n001-000 = 2\r\n003-000 = 1234\r\n999-999 = 0\r\n");
  ASSERT_TRUE(r.tef.ExisteResposta());
  QString status;
  ASSERT_TRUE(r.tef.LeResposta(status));
  EXPECT_EQ(status, "0");
  EXPECT_EQ(r.tef.Cabecalho, "CRT");
  EXPECT_EQ(r.tef.Identificacao, "2");
  EXPECT_DOUBLE_EQ(r.tef.ValorTotal, 12.34);
  EXPECT_EQ(r.tef.NomeRede, "REDECARD");
  EXPECT_EQ(r.tef.NSU, "000001");
  EXPECT_EQ(r.tef.Finalizacao, "F000001");
  EXPECT_EQ(r.tef.QuantidadeParcelas, 3);
  EXPECT_EQ(r.tef.DataComprovante.date(), QDate(2026, 3, 9));
  EXPECT_EQ(r.tef.QtdLinhas, 3);
  // An empty quoted line is one blank; a quoted text loses its quotes and keeps its inner blanks.
  EXPECT_EQ(r.tef.Linhas, QStringList({"VIA CLIENTE", " ", "  TOTAL  R$ 12,34  "}));
  EXPECT_EQ(r.tef.Mensagem, "TRANSACAO APROVADA");

  ASSERT_TRUE(r.tef.Confirma());
  r.tef.ApagaResposta();
  EXPECT_EQ(conteudo(r.tef.arquivoRascunho()),
            "000-000 = CNF\r\n001-000 = 3\r\n010-000 = REDECARD\r\n027-000 = F000001\r\n999-999 = 0\r\n");
  ASSERT_EQ(r.gp->transacoes().size(), 1u);
  EXPECT_EQ(r.gp->transacoes()[0].estado, EmulatedTefManager::Estado::Confirmada);
  EXPECT_EQ(r.gp->comandos(), QStringList({"ATV", "CRT", "CNF"}));
  for (const char* f : {"IntPos.001", "IntPos.Sts"}) EXPECT_FALSE(QFile::exists(r.resp(f))) << f;
  EXPECT_FALSE(QFile::exists(r.req()));
}

TEST(TefDiscado, RequestLinesByOperationAndNetwork) {
  struct Caso {
    const char* nome;
    int rede;
    int operacao;
    double valor;
    const char* esperado;
  };
  const Caso casos[] = {
      {"half a real", 0, 0, 0.50, "000-000 = CRT\r\n001-000 = 1\r\n003-000 = 050\r\n999-999 = 0\r\n"},
      {"thousands", 1, 0, 1234.56, "000-000 = CRT\r\n001-000 = 1\r\n003-000 = 123456\r\n999-999 = 0\r\n"},
      {"cheque", 0, 1, 10, "000-000 = CHQ\r\n001-000 = 1\r\n003-000 = 1000\r\n999-999 = 0\r\n"},
      {"network 2 states its currency", 2, 0, 7.5,
       "000-000 = CRT\r\n001-000 = 1\r\n003-000 = 750\r\n004-000 = 0\r\n999-999 = 0\r\n"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    QTemporaryDir dir;
    const char* pastas[] = {"/tef_dial", "/tef_disc", "/webpos"};
    auto gp = std::make_shared<EmulatedTefManager>(dir.path() + pastas[c.rede]);
    vd::setSleeper(gp);
    TTEF tef(dir.path());
    tef.Rede = c.rede;
    EXPECT_TRUE(tef.Transacao(c.operacao, c.valor));
    EXPECT_EQ(conteudo(tef.arquivoRascunho()), c.esperado);
    EXPECT_EQ(gp->comandos().size(), 1);
    vd::setSleeper(nullptr);
  }
}

TEST(TefDiscado, ConfirmationAndUndoCarryTheTransactionTheNetworkWay) {
  QTemporaryDir dir;
  auto gp = std::make_shared<EmulatedTefManager>(dir.path() + "/webpos");
  vd::setSleeper(gp);
  TTEF tef(dir.path());
  tef.Rede = 2;
  tef.Sequencia = 7;
  // Network 2 confirms by the NSU as a number and keeps the transaction's own identification.
  tef.NomeRede = "CIELO";
  tef.NSU = "000123";
  tef.Finalizacao = "X1";
  ASSERT_TRUE(tef.Confirma());
  EXPECT_EQ(conteudo(tef.arquivoRascunho()),
            "000-000 = CNF\r\n001-000 = 7\r\n010-000 = CIELO\r\n012-000 = 123\r\n999-999 = 0\r\n");
  EXPECT_EQ(tef.NSU, "123");
  gp->atende();
  // An undo of a reply without NSU and finalisation names the network only.
  tef.Rede = 0;
  tef.NSU.clear();
  tef.Finalizacao.clear();
  ASSERT_TRUE(tef.NaoConfirma());
  EXPECT_EQ(conteudo(tef.arquivoRascunho()), "000-000 = NCN\r\n001-000 = 8\r\n010-000 = CIELO\r\n999-999 = 0\r\n");
  vd::setSleeper(nullptr);
}

TEST(TefDiscado, ReplyFieldsReadTheWayTheManagersWriteThem) {
  Raiz r;
  QString texto =
      "000-000 = CRT\r\n001-000 = 5\r\n009-000 = 00\r\n010-000 = RE DE CARD\r\n018-000 = xx\r\n"
      "022-000 = 00000000\r\n024-000 = 15042026\r\n028-000 = 3\r\n029-003 = primeira\r\n029-001 = segunda\r\n"
      "029-002 = terceira\r\n";
  // More voucher lines than the component keeps.
  for (int i = 0; i < TTEF::kMaxLinhas + 5; ++i) texto += "029-000 = x\r\n";
  texto += "030-000 = " + QString(70, u'M') + "\r\n";
  escreve(r.dir.path() + "/webpos/resp/INTPOS.001", texto);  // either spelling is the same file
  r.tef.Rede = 2;
  ASSERT_TRUE(r.tef.ExisteResposta());
  QString status;
  ASSERT_TRUE(r.tef.LeResposta(status));
  EXPECT_EQ(status, "0");  // network 2 writes approval as "00"
  EXPECT_EQ(r.tef.NomeRede, "REDECARD");
  EXPECT_EQ(r.tef.QuantidadeParcelas, 0);  // not a number
  EXPECT_EQ(r.tef.DataComprovante, r.relogio->now());
  EXPECT_EQ(r.tef.DataPreDatado, QDate(2026, 4, 15));
  ASSERT_EQ(r.tef.Linhas.size(), TTEF::kMaxLinhas);
  EXPECT_EQ(r.tef.Linhas.mid(0, 3), QStringList({"primeira", "segunda", "terceira"}));  // file order
  EXPECT_EQ(r.tef.Mensagem.size(), 60);
  // The file was let go: it can be replaced at once.
  EXPECT_TRUE(QFile::remove(r.tef.arquivoResposta()));
  EXPECT_FALSE(r.tef.ExisteResposta());
  EXPECT_FALSE(r.tef.LeResposta(status));
  EXPECT_TRUE(status.isEmpty());
}

TEST(TefDiscado, SilentManagerBoundedWaitAndAutomaticStart) {
  Raiz r;
  r.gp->rodando = false;
  int avisos = 0;
  QStringList iniciados;
  r.tef.OnMensagem = [&] { ++avisos; };
  r.tef.iniciaGerenciador = [&](const QString& programa) {
    iniciados << programa;
    r.gp->rodando = true;
    return true;
  };
  // Not to be started: one bounded wait, the request taken back, nothing started.
  EXPECT_FALSE(r.tef.Transacao(0, 10));
  EXPECT_EQ(r.gp->esperadoMs, 7000);
  EXPECT_FALSE(QFile::exists(r.req()));
  EXPECT_FALSE(r.tef.VerificaGerenciador("C:\\tef_dial\\tef_dial.exe"));
  EXPECT_TRUE(iniciados.isEmpty());
  // With AutoGP a manager whose program is not there is not started; once it is, the operator is told, the
  // manager started from its program and asked again.
  r.tef.AutoGP = true;
  const QString programa = r.dir.path() + "/tef_dial/tef_dial.exe";
  EXPECT_FALSE(r.tef.VerificaGerenciador(programa));
  EXPECT_EQ(avisos, 0);
  EXPECT_TRUE(iniciados.isEmpty());
  escreve(programa, "");
  EXPECT_TRUE(r.tef.VerificaGerenciador(programa));
  EXPECT_EQ(avisos, 1);
  EXPECT_EQ(iniciados, QStringList{programa});
  EXPECT_EQ(r.gp->comandos(), QStringList{"ATV"});
}

TEST(TefDiscado, RequestsLeftByAnEarlierRun) {
  Raiz r;
  r.gp->rodando = false;
  // A question nobody waits for any more gives way to the new request.
  escreve(r.req(), "000-000 = CRT\r\n001-000 = 9\r\n003-000 = 100\r\n999-999 = 0\r\n");
  r.gp->rodando = true;
  EXPECT_TRUE(r.tef.VerificaGerenciador());
  EXPECT_EQ(r.gp->comandos(), QStringList{"ATV"});
  // An undo the manager has not taken yet is never overwritten: the new request waits for it.
  r.gp->rodando = false;
  escreve(r.req(), "000-000 = NCN\r\n001-000 = 4\r\n010-000 = REDECARD\r\n999-999 = 0\r\n");
  EXPECT_FALSE(r.tef.Confirma());
  EXPECT_TRUE(conteudo(r.req()).startsWith("000-000 = NCN"));
  r.gp->rodando = true;
  r.gp->atende();
  EXPECT_TRUE(r.tef.Confirma());
  EXPECT_EQ(r.gp->comandos(), QStringList({"ATV", "NCN"}));
}

}  // namespace
