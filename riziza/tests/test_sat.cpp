// The SAT checks of the sale screen with the SAT package stand-in: leaving the customer field of a fiscal sale
// needs the device ready and no sale of the register pending on it; a non-fiscal sale asks the package nothing.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "platform/ui/guard.h"
#include "riziza/tests/vendateste.h"
#include "shared/dispositivos.h"
#include "shared/lancadores.h"
#include "tests/support/firebird_server.h"

namespace riziza::teste {
namespace {

TEST(SAT, LeavingTheCustomerNeedsTheDeviceReadyAndNoPendingSale) {
  const struct {
    const char* nome;
    bool fiscal;
    const char* pronto;    // the package's answer to "S"
    const char* pendente;  // its answer to "ValPed" (true: nothing pending)
    const char* aviso;
    int chamadas;  // package calls
  } casos[] = {
      {"desconectado", true, "false", "true", "Não é possível fazer vendas com o equipamento SAT desconectado!", 1},
      {"venda pendente", true, "true", "false", "Não é possível inicializar uma nova operação com venda pendente!", 2},
      {"pronto", true, "true", "true", "", 2},
      {"não fiscal", false, "false", "false", "", 0},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    Venda v;
    v.inst.parametro("4.18.103", "Não");  // no cash register checks here
    QFile::copy(VD_STUB_SAT, v.inst.arquivo(::funcoes::kPacoteSat));
    const QString log = v.inst.arquivo("sat.log");
    qputenv("VD_STUB_LOG", log.toUtf8());
    qputenv("VD_STUB_MODO_S", c.pronto);
    qputenv("VD_STUB_MODO_ValPed", c.pendente);
    TFVendaRiziza& f = *v.venda;
    f.estacao().ModeloImpressora = "SAT";
    f.estacao().ImpressoraConectada = c.fiscal;
    f.sale.ClienteConfirmado = false;
    if (*c.aviso) mensagem(*v.inst.dialogos, c.aviso);
    // A pending sale opens the order list, where the operator finds it.
    if (c.chamadas == 2 && *c.aviso)
      v.inst.dialogos->expect(QStringLiteral("[0984] VENDRINO - Consulta de Pedidos de Vendas"), std::nullopt)
          .act([](QDialog& d) { d.reject(); });
    const bool seguiu = vd::runGuarded([&] { f.VPedv_ClienteExit(); });
    v.inst.dialogos->verifyDone();
    EXPECT_EQ(seguiu, !*c.aviso);
    EXPECT_EQ(f.sale.ClienteConfirmado, !*c.aviso);
    QFile arquivo(log);
    const QStringList chamadas = arquivo.open(QIODevice::ReadOnly)
                                     ? QString::fromUtf8(arquivo.readAll()).split('\n', Qt::SkipEmptyParts)
                                     : QStringList();
    ASSERT_EQ(chamadas.size(), c.chamadas) << chamadas.join('\n').toStdString();
    if (c.chamadas == 2) EXPECT_TRUE(chamadas[1].contains("|ValPed|")) << chamadas[1].toStdString();
    qunsetenv("VD_STUB_LOG");
    qunsetenv("VD_STUB_MODO_S");
    qunsetenv("VD_STUB_MODO_ValPed");
  }
}

// A product of a fiscal SAT sale is sold only when the SAT validator accepts it; the validator tells why not.
TEST(SAT, TheValidatorRefusesAProductOfAFiscalSale) {
  for (const char* aceita : {"true", "false"}) {
    SCOPED_TRACE(aceita);
    Venda v;
    QFile::copy(VD_STUB_SAT, v.inst.arquivo(::funcoes::kPacoteValidador));
    const QString log = v.inst.arquivo("sat.log");
    qputenv("VD_STUB_LOG", log.toUtf8());
    qputenv("VD_STUB_MODO", aceita);
    v.venda->estacao().ModeloImpressora = "SAT";
    v.venda->estacao().ImpressoraConectada = true;
    v.entra("7891000100103");
    EXPECT_EQ(v.gravacao->itens.size(), QByteArray(aceita) == "true" ? 1u : 0u);
    QFile arquivo(log);
    ASSERT_TRUE(arquivo.open(QIODevice::ReadOnly));
    EXPECT_TRUE(arquivo.readAll().startsWith("fncExecutaBPL_Val|01|0000001|7891000100103|"));
    EXPECT_TRUE(v.venda->VPedvi_Produto->hasFocus());
    qunsetenv("VD_STUB_LOG");
    qunsetenv("VD_STUB_MODO");
  }
}

// An off-line SAT point of sale whose server check was put off at the start checks its device against the
// server's series when a sale starts (leaving the customer field, Alt+P) as soon as the server's folder can be
// seen; a refusal keeps the operator at the customer field and the check pending, a pass ends it.
TEST(SAT, APendingServerCheckRunsWhenASaleStarts) {
  vd::test::LocalFirebirdServer servidor;
  QString porQue;
  if (!servidor.start(&porQue)) GTEST_SKIP() << porQue.toStdString();
  vd::createFirebirdDatabase(servidor.params("SERVIDOR.FDB"));
  auto series = vd::openFirebird(servidor.params("SERVIDOR.FDB"));
  series->execSQL(
      "CREATE TABLE NFSERIESAT (NFSS_EMPRESA VARCHAR(2) NOT NULL, NFSS_SERIESAT INTEGER NOT NULL, NFSS_TIPO "
      "VARCHAR(2) NOT NULL, PRIMARY KEY (NFSS_EMPRESA, NFSS_SERIESAT, NFSS_TIPO))");
  const QString semSeries = QStringLiteral(
      "Atenção!\r\nNão há Série do CF-e-SAT cadastrada no servidor. Entre no aplicativo VENDRINO - Comércio "
      "(Retaguarda), acesse o menu: Cadastro--> Empresa--> Paleta: SAT. Cadastre as séries dos equipamentos.\r\n"
      "Não será possível efetuar venda. Tente novamente após a correção acima.");
  const struct {
    const char* nome;
    bool pastaVisivel;
    const char* tipoServidor;  // nullptr: the server has no series of the company
    bool altP;                 // the sale starts with Alt+P instead of leaving the customer field
    bool segue;
  } casos[] = {
      {"server without series", true, nullptr, false, false},
      {"server without series, Alt+P", true, nullptr, true, false},
      {"device registered with the same type", true, "59", false, true},
      {"device registered, Alt+P", true, "59", true, true},
      {"server folder out of sight", false, nullptr, false, true},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    series->execSQL("DELETE FROM NFSERIESAT");
    if (c.tipoServidor) series->execSQL("INSERT INTO NFSERIESAT VALUES ('01', 900123, :T)", {{"T", c.tipoServidor}});
    Venda v;
    v.inst.parametro("4.18.103", "Não");
    v.inst.db().exec("INSERT INTO NFSERIESAT VALUES ('01', 900123, '59')");
    QDir(v.inst.pasta()).mkpath(c.pastaVisivel ? "Carga/DescargaPDV" : "Carga");
    v.inst.escreve("IMPFIS.TXT", "Nome=\r\nConectada=0\r\nEmpresa=01\r\nVendedor Padrão=0001\r\n"
                                 "Caminho dos Arquivos de Carga=" + v.inst.arquivo("Carga") +
                                 "\r\nNome do Computador Servidor=" + QStringLiteral("127.0.0.1/%1").arg(servidor.port()) +
                                 "\r\nCaminho do Banco de Dados do Servidor=" + servidor.folder() + "/SERVIDOR.FDB" +
                                 "\r\nUsuarioDB=" + servidor.user() + "\r\nSenhaDB=" + servidor.password() + "\r\n");
    ::funcoes::LeIMPFIS();  // as the form read them when it was created
    TFVendaRiziza& f = *v.venda;
    // Settings changed since then are read again before the check: the server is reached with today's password.
    f.estacao().ServidorSenha = "antiga";
    f.estacao().ModeloImpressora = "SAT";
    f.estacao().ImpressoraConectada = false;  // a non-fiscal sale: the device itself is not asked here
    f.ws.SerieSAT = "900123";
    f.ws.ValidaServidorSAT = true;
    f.sale.ClienteConfirmado = false;
    if (c.pastaVisivel && !c.tipoServidor)
      v.inst.dialogos->expect(QStringLiteral("VENDRINO"), semSeries).answer(vd::MsgDlgBtn::OK);
    if (c.altP) {
      int altP = Qt::Key_P;
      vd::runGuarded([&] { f.FormKeyDown(altP, Qt::AltModifier); });
      EXPECT_EQ(f.VPedv_Cliente->hasFocus(), !c.segue);
    } else {
      EXPECT_EQ(vd::runGuarded([&] { f.VPedv_ClienteExit(); }), c.segue);
      EXPECT_EQ(f.VPedv_Cliente->hasFocus(), !c.segue);
    }
    v.inst.dialogos->verifyDone();
    EXPECT_EQ(f.ws.ValidaServidorSAT, !(c.pastaVisivel && c.segue));
  }
}

}  // namespace
}  // namespace riziza::teste
