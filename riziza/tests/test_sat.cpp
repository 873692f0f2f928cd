// The SAT checks of the sale screen with the SAT package stand-in: leaving the customer field of a fiscal sale
// needs the device ready and no sale of the register pending on it; a non-fiscal sale asks the package nothing.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "platform/ui/guard.h"
#include "riziza/ecf_cupom.h"
#include "riziza/funcoessat.h"
#include "riziza/tests/vendateste.h"
#include "shared/contexto.h"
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

// The workstation's SAT device at the start of the sale form (and after the configuration program): its settings
// poured into the component, the device started and activated, its replies on the message line, labelled as the
// test environment when the settings say so.
TEST(SAT, StartUpShowsTheDevicesRepliesOnTheMessageLine) {
  const struct {
    const char* nome;
    const char* ambiente;
    const char* prefixo;
  } casos[] = {
      {"production", "0", "Mensagem SAT: "},
      {"test environment", "1", "Mensagem SAT: Em Homologação - "},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    Venda v;
    v.inst.escreve("ParamSAT.ini", QString("[SAT]\r\nModelo=1\r\nPathDLL=") + VD_SAT_EMULADOR +
                                       "\r\nCodigoAtivacao=12345678\r\nCodigoUF=35\r\nAmbiente=" + c.ambiente +
                                       "\r\n[Emit]\r\nCNPJ=11222333000181\r\n");
    TFVendaRiziza& f = *v.venda;
    ASSERT_TRUE(IniciaSAT(f));
    vd::nfe::TOrbeSAT& sat = SATVenda::de(f).OrbeSAT1;
    EXPECT_TRUE(sat.Inicializado());
    // The activation's reply (activated now, or already by an earlier case) and its message on the line.
    const QStringList resposta = sat.Resposta().split('|');
    ASSERT_GE(resposta.size(), 3);
    EXPECT_TRUE(resposta[1] == "04000" || resposta[1] == "04003") << sat.Resposta().toStdString();
    EXPECT_EQ(f.PMsgEcfTef->text(), c.prefixo + resposta[2]);
    // The device is activated with the settings' code, asked through the component's event.
    EXPECT_TRUE(sat.ConsultarStatusOperacional().contains("|10000|"));
    // Any SAT message, the SAT package's too, reaches the same line; an empty one leaves the label alone.
    EXPECT_EQ(ExibeMensagemSAT(f, QString()), c.prefixo);
    ::funcoes::contexto().exibeMensagemSAT("CF-e-SAT CONECTADO!");
    EXPECT_EQ(f.PMsgEcfTef->text(), c.prefixo + QString("CF-e-SAT CONECTADO!"));
    sat.DesInicializar();
  }
}

TEST(SAT, StartUpFailuresAreToldOnTheMessageLine) {
  Venda v;
  TFVendaRiziza& f = *v.venda;
  // No settings file: no model, the component refuses to start.
  EXPECT_FALSE(IniciaSAT(f));
  EXPECT_TRUE(f.PMsgEcfTef->text().startsWith("Mensagem SAT: Procedure: Inicializar"))
      << f.PMsgEcfTef->text().toStdString();
  EXPECT_FALSE(SATVenda::de(f).OrbeSAT1.Inicializado());
  // A state code that is no number: the device started, its activation not tried.
  v.inst.escreve("ParamSAT.ini", QString("[SAT]\r\nModelo=1\r\nPathDLL=") + VD_SAT_EMULADOR + "\r\nCodigoUF=SP\r\n");
  EXPECT_THROW(InicializaSAT(f), std::exception);
  EXPECT_TRUE(SATVenda::de(f).OrbeSAT1.Inicializado());
  EXPECT_TRUE(SATVenda::de(f).OrbeSAT1.Resposta().isEmpty());
  SATVenda::de(f).OrbeSAT1.DesInicializar();
}

// What a payment of a SAT sale leaves as change: the items, less the payments recorded and the discount of the
// order or, without one, the sale's pending discount or surcharge, against the amount typed.
TEST(SAT, ChangeOfAPaymentAndWhetherItsFormTakesAContraVale) {
  const struct {
    const char* nome;
    Motor motor;
    double descontoPedido;  // PEDV_VLRDESCONTO
    double pendente;        // the sale's discount (negative) or surcharge typed, not yet recorded
    const char* digitado;
    double troco;
  } casos[] = {
      {"change", Motor::Firebird, 0, 0, "10,00", 1.50},
      {"exact", Motor::Firebird, 0, 0, "8,50", 0},
      {"short", Motor::Firebird, 0, 0, "5,00", -3.50},
      {"pending discount", Motor::Firebird, 0, -5.00, "10,00", 6.50},
      {"pending surcharge", Motor::Firebird, 0, 1.25, "10,00", 0.25},
      {"the order's discount, the pending one ignored", Motor::Firebird, 2.00, -5.00, "10,00", 3.50},
      {"local tables", Motor::Local, 0, 0, "10,00", 1.50},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    Venda v(c.motor);
    TFVendaRiziza& f = *v.venda;
    Database& db = v.inst.db();
    f.sale.NumeroPedido = "000777";
    db.exec(
        "INSERT INTO PEDIVE (PEDV_EMPRESA, PEDV_NUMERO, PEDV_CLIENTE, PEDV_VLRDESCONTO) VALUES ('01', '000777', "
        "'000001', :D)",
        {{"D", c.descontoPedido}});
    int seq = 0;
    for (double total : {10.00, 5.50})
      db.exec(
          "INSERT INTO PEDIVEI (PEDVI_EMPRESA, PEDVI_NUMEROPED, PEDVI_PRODUTO, PEDVI_SEQUENCIA, PEDVI_QTDE, "
          "PEDVI_VALORTOTAL) VALUES ('01', '000777', '0000001', :S, 1, :T)",
          {{"S", ++seq}, {"T", total}});
    db.exec(
        "INSERT INTO PEDIVEV (PEDVV_EMPRESA, PEDVV_NUMEROPED, PEDVV_CLIENTE, PEDVV_VENCDATA, PEDVV_DOCTO, "
        "PEDVV_VALOR, PEDVV_COBRANCA) VALUES ('01', '000777', '000001', :D, '000777/1', 7.00, 'DINHEIRO')",
        {{"D", Instalacao::hoje()}});
    f.sale.AcrescimoDescontoVenda = vd::Currency::fromDouble(c.pendente);
    f.VPedvv_Valor->setText(c.digitado);
    const TrocoSAT t = CalculaTrocoContraVale(f);
    EXPECT_NEAR(t.Troco, c.troco, 1e-9);
  }
  // The payment form's own flag says whether the change may go as a contra-vale; a form not found says no.
  Venda v;
  TFVendaRiziza& f = *v.venda;
  v.inst.db().exec(
      "INSERT INTO COBRA (COB_CODIGO, COB_DESCRICAO, COB_TIPOCOB, COB_HABILITACONTRAVALE) VALUES ('77', "
      "'VALE TROCA', 'AV', 'True')");
  for (const auto& [forma, sim] : {std::pair{"VALE TROCA", true}, std::pair{"NENHUMA", false}}) {
    f.VPedvv_Cobranca->addItem(forma);
    f.VPedvv_Cobranca->setCurrentText(forma);
    EXPECT_EQ(CalculaTrocoContraVale(f).HabilitaContraVale, sim) << forma;
  }
  // A fiscal SAT sale's payment keeps both for the CF-e's close; a later form without the flag does not clear it.
  f.estacao().ModeloImpressora = "SAT";
  f.estacao().ImpressoraConectada = true;
  f.VPedvv_Valor->setText("3,00");
  for (const char* forma : {"VALE TROCA", "NENHUMA"}) {
    f.VPedvv_Cobranca->setCurrentText(forma);
    PagamentoCupom c;
    c.Cobranca = forma;
    ImprimeFinal(f, c);
    EXPECT_TRUE(f.sale.pagamento.HabilitaContraVale) << forma;
    EXPECT_NEAR(f.sale.pagamento.TrocoPagamento, 3.00, 1e-9) << forma;  // nothing sold: all of it is change
  }
}

}  // namespace
}  // namespace riziza::teste
