// The cancellation of the register's last coupon: a sale made on the emulated "ORBE" printer is cancelled on
// the printer and reversed in the database, or left whole when the right, the register, the coupon's number or
// the database says no.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QSet>

#include "platform/devices/dataregis.h"
#include "platform/devices/dataregismfd.h"
#include "platform/devices/mp2032.h"
#include "platform/devices/orbeecf.h"
#include "platform/devices/urano.h"
#include "platform/ui/inputgate.h"
#include "riziza/operacoesfiscais.h"
#include "riziza/operacoesif.h"
#include "riziza/tests/vendafiscal.h"
#include "shared/acesso.h"
#include "shared/lancadores.h"

namespace riziza::teste {
namespace {

const QString kPergunta = "Você tem certeza de que deseja cancelar o último Cupom emitido ?";

// A closed sale of two items on the "ORBE" printer (or the model named), paid in cash, by ANA on register 001.
struct CupomFechado : VendaFiscal {
  QString pedido;
  int coo = 0;
  explicit CupomFechado(bool comDireito = true, const QString& modelo = QStringLiteral("ORBE")) : VendaFiscal(modelo) {
    if (comDireito) inst.db().exec("INSERT INTO LOG (LOG_USUARIO, LOG_NIVEL) VALUES ('ANA', '4.19.02.005')");
    inst.parametro("4.18.258", "Não");
    novaVenda("000001", "CONSUMIDOR");
    vende("7891000100103");  // 21,90
    vende("7891000100202");  // 12,00
    pedido = venda->sale.NumeroPedido;
    paga("DINHEIRO", "40,00", "VISTA");
    coo = ecf->coupon().coo;
    EXPECT_EQ(venda->sale.pagamento.PedidoFechado, pedido);
  }
  QString status() {
    return s(inst.db().select("SELECT PEDV_STATUS FROM PEDIVE WHERE PEDV_NUMERO = :P", {{"P", pedido}}).at(0),
             "PEDV_STATUS");
  }
  int contagem(const char* sql) { return int(n(inst.db().select(sql, {{"P", pedido}}).at(0), "N")); }
  // The order as recorded, untouched by a refused cancellation.
  void confereIntacto() {
    EXPECT_EQ(status(), "F");
    EXPECT_FALSE(ecf->coupon().cancelled);
    EXPECT_EQ(contagem("SELECT COUNT(*) AS N FROM PEDIVEV WHERE PEDVV_NUMEROPED = :P"), 1);
    EXPECT_EQ(contagem("SELECT COUNT(*) AS N FROM NFISCAL WHERE NF_PEDIDO = :P AND NF_STATUS = 'C'"), 0);
  }
};

TEST(CancelaUltimoCupom, PrinterThenOneReversalOfEveryRow) {
  CupomFechado f;
  Database& db = f.inst.db();
  // Another register's sale after ours is not this register's to cancel.
  db.exec(
      "INSERT INTO PEDIVE (PEDV_EMPRESA, PEDV_NUMERO, PEDV_CAIXA, PEDV_STATUS, PEDV_CLIENTE) VALUES ('01', '999999', "
      "'002', 'F', '000001')");
  // The order's salespeople and its coupon record of the fiscal file.
  db.exec(
      "INSERT INTO PEDIVEREPRESE (PEDVR_EMPRESA, PEDVR_PEDIDO, PEDVR_CLIENTE, PEDVR_REPRESE, PEDVR_COMISSAO) "
      "VALUES ('01', :P, '000001', '0001', 2)",
      {{"P", f.pedido}});
  db.exec("INSERT INTO CAT52E14 (CE14_EMPRESA, CE14_NUMEROPED, CE14_CANCELADO) VALUES ('01', :P, 'N')",
          {{"P", f.pedido}});
  // What the items' triggers tell the stock of each product before the cancellation.
  auto avisosEstoque = [&] {
    return f.contagem(
        "SELECT COUNT(*) AS N FROM TRANSACAO WHERE TRA_ORIGEM = 'PE' AND TRA_PRODUTO IN "
        "(SELECT PEDVI_PRODUTO FROM PEDIVEI WHERE PEDVI_NUMEROPED = :P)");
  };
  const int avisosAntes = avisosEstoque();
  auto* orbe = dynamic_cast<vd::devices::EmulatedOrbeECF*>(f.venda->devices.orbe.get());
  ASSERT_NE(orbe, nullptr);
  const int chamadasAntes = int(orbe->log().calls().size());
  f.venda->sale.VendaPopular = true;
  pergunta(*f.dialogos, "Venda Balcão", kPergunta, true);
  caixa(*f.dialogos, DialogKind::Information, "Venda Balcão", "Último Cupom Cancelado com Sucesso!");
  EXPECT_TRUE(operacoesfiscais::CancelaUltimoCupom(*f.venda, false));
  f.dialogos->verifyDone();
  EXPECT_TRUE(f.ecf->coupon().cancelled);
  EXPECT_EQ(f.ecf->coupon().coo, f.coo);
  // The component cancels a pending non-fiscal document first (none here: refused, and that refusal ignored).
  const QStringList chamadas = orbe->log().calls().mid(chamadasAntes);
  EXPECT_LT(chamadas.indexOf("CancelaNaoFiscal"), chamadas.indexOf("CancelaCupom"))
      << chamadas.join(", ").toStdString();
  EXPECT_GE(chamadas.indexOf("CancelaNaoFiscal"), 0) << chamadas.join(", ").toStdString();
  EXPECT_EQ(f.status(), "C");
  EXPECT_EQ(f.contagem("SELECT COUNT(*) AS N FROM NFISCAL WHERE NF_PEDIDO = :P AND NF_STATUS = 'C'"), 1);
  EXPECT_EQ(f.contagem("SELECT COUNT(*) AS N FROM PEDIVEV WHERE PEDVV_NUMEROPED = :P"), 0);
  EXPECT_EQ(f.contagem("SELECT COUNT(*) AS N FROM PEDIVEREPRESE WHERE PEDVR_PEDIDO = :P"), 0);
  EXPECT_EQ(f.contagem("SELECT COUNT(*) AS N FROM CAT52E14 WHERE CE14_NUMEROPED = :P AND CE14_CANCELADO = 'S'"), 1);
  // Both items go back to stock, not the first only: on Firebird through their triggers, the raw materials by rows
  // of their own.
  EXPECT_GE(avisosEstoque(), avisosAntes + 2);
  QStringList voltas;
  for (const Row& r : db.select("SELECT TRA_PRODUTO, TRA_ORIGEM, TRA_QTDE FROM TRANSACAO WHERE TRA_ORIGEM "
                                "IN ('OB', 'MP') AND TRA_QTDE <> 0 ORDER BY TRA_ORIGEM, TRA_PRODUTO, TRA_QTDE"))
    voltas << s(r, "TRA_ORIGEM") + " " + s(r, "TRA_PRODUTO") + " " + QString::number(n(r, "TRA_QTDE"));
  // The raw materials of the second item were consumed at the sale and come back now.
  EXPECT_EQ(voltas, (QStringList{"MP 0000091 -2", "MP 0000091 2", "MP 0000092 -0.1", "MP 0000092 0.1"}));
  EXPECT_TRUE(f.auditoria().last().startsWith("Cancelamento de pedido pelo venda balcão/ Caixa: 001"));
  // The sale screen starts afresh.
  EXPECT_FALSE(f.venda->sale.VendaPopular);
  EXPECT_TRUE(f.venda->sale.NovoNumeroPedido);
  EXPECT_EQ(s(f.inst.db().select("SELECT PEDV_STATUS FROM PEDIVE WHERE PEDV_NUMERO = '999999'").at(0), "PEDV_STATUS"),
            "F");

  // Asked again, the order is already cancelled: it stays "C" and the printer is not asked.
  const int cooAgora = f.ecf->counters().coo;
  pergunta(*f.dialogos, "Venda Balcão", kPergunta, true);
  caixa(*f.dialogos, DialogKind::Error, "Venda Balcão",
        "O último pedido do caixa (" + f.pedido + ") já está cancelado.");
  EXPECT_FALSE(operacoesfiscais::CancelaUltimoCupom(*f.venda, false));
  EXPECT_EQ(f.status(), "C");
  EXPECT_EQ(f.ecf->counters().coo, cooAgora);
}

// The component's own way for each printer family behind it: the Daruma MFD models cancel by their raw command, the
// Sweda and FiscNET models have no non-fiscal document to cancel first, and the FiscNET ones feed the register's lines
// between coupons.
TEST(CancelaUltimoCupom, EachOrbeFamilyCancelsItsOwnWay) {
  struct Caso {
    const char* modelo;
    int ordinal;
    bool fiscNet;
    bool naoFiscal;       // CancelaNaoFiscal is tried first
    const char* cancela;  // the command that cancels the coupon
  };
  const Caso casos[] = {
      {"Bematech MP-4000 TH FI", 2, false, true, "CancelaCupom"},
      {"Daruma FS-600 MFD", 5, false, true, "EnviaComando(1B CE,100)"},
      {"Sweda ST-1000", vd::devices::kModeloOrbeSweda, false, false, "CancelaCupom"},
      {"Elgin FiscNET", 9, true, false, "CancelaCupom"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.modelo);
    CupomFechado f;
    auto* orbe = dynamic_cast<vd::devices::EmulatedOrbeECF*>(f.venda->devices.orbe.get());
    ASSERT_NE(orbe, nullptr);
    orbe->setModelo(c.modelo);
    orbe->propriedades.modelo = c.ordinal;
    orbe->setFiscNET(c.fiscNet);
    f.venda->ws.LinhasEntreCupons = 4;
    const int antes = int(orbe->log().calls().size());
    pergunta(*f.dialogos, "Venda Balcão", kPergunta, true);
    caixa(*f.dialogos, DialogKind::Information, "Venda Balcão", "Último Cupom Cancelado com Sucesso!");
    EXPECT_TRUE(operacoesfiscais::CancelaUltimoCupom(*f.venda, false));
    f.dialogos->verifyDone();
    const QStringList chamadas = orbe->log().calls().mid(antes);
    EXPECT_EQ(chamadas.contains("CancelaNaoFiscal"), c.naoFiscal) << chamadas.join(", ").toStdString();
    EXPECT_TRUE(chamadas.contains(c.cancela)) << chamadas.join(", ").toStdString();
    EXPECT_EQ(chamadas.contains("PulaLinhas(4)") && chamadas.contains("LinhasEntreCupons(4)"), c.fiscNet)
        << chamadas.join(", ").toStdString();
    // The coupon is the order's on the printer whatever the command, and the order follows it.
    EXPECT_TRUE(f.ecf->coupon().cancelled);
    EXPECT_EQ(f.status(), "C");
  }
}

// Every model through its maker's library cancels the register's last coupon, and the order follows it.
TEST(CancelaUltimoCupom, EveryMakersModelCancelsTheLastCoupon) {
  for (const char* modelo : {"DATAREGIS", "DIGIARTE", "QUATTRO", "SWEDA", "URANO 2EFC", "DARUMA"}) {
    SCOPED_TRACE(modelo);
    CupomFechado f(true, modelo);
    pergunta(*f.dialogos, "Venda Balcão", kPergunta, true);
    caixa(*f.dialogos, DialogKind::Information, "Venda Balcão", "Último Cupom Cancelado com Sucesso!");
    EXPECT_TRUE(operacoesfiscais::CancelaUltimoCupom(*f.venda, false));
    f.dialogos->verifyDone();
    EXPECT_TRUE(f.ecf->coupon().cancelled);
    EXPECT_EQ(f.ecf->coupon().coo, f.coo);
    EXPECT_EQ(f.status(), "C");
    EXPECT_FALSE(vd::inputGate().isBlocked());
  }
}

// The Urano printer cancels only without a document open or with the coupon open; in any other state the operator is
// told and nothing is cancelled.
TEST(CancelaUltimoCupom, UranoInAnotherStateCancelsNothing) {
  CupomFechado f(true, "URANO 2EFC");
  auto& urano = dynamic_cast<vd::devices::EmulatedUrano&>(*f.venda->devices.urano);
  f.ecf->setPaperOut(true);
  pergunta(*f.dialogos, "Venda Balcão", kPergunta, true);
  caixa(*f.dialogos, DialogKind::Error, "Venda Balcão",
        "O estado atual da impressora não permite a execução deste comando!");
  vd::runGuarded([&] { EXPECT_FALSE(operacoesfiscais::CancelaUltimoCupom(*f.venda, false)); });
  f.dialogos->verifyDone();
  f.confereIntacto();
  EXPECT_FALSE(urano.log().contains("CancelaCupom"));
  EXPECT_EQ(urano.log().calls().last(), "FinalizaDLL");
  EXPECT_FALSE(vd::inputGate().isBlocked());
}

// The Dataregis printer cancels only with the coupon open or with none; a status it cannot read, or another state,
// is told and nothing is cancelled.
TEST(CancelaUltimoCupom, DataregisInAnotherStateCancelsNothing) {
  const struct {
    const char* status;
    const char* texto;
  } casos[] = {
      {"       ", "Falha ao obter estado interno da impressora"},
      {"R   R  ", "O estado da impressora não permite cancelar o cupom: R   R"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.texto);
    CupomFechado f(true, "DATAREGIS");
    auto& dataregis = dynamic_cast<vd::devices::EmulatedDataregis&>(*f.venda->devices.dataregis);
    pergunta(*f.dialogos, "Venda Balcão", kPergunta, true);
    dataregis.status = QString::fromLatin1(c.status);
    caixa(*f.dialogos, DialogKind::Error, "Venda Balcão", QString::fromUtf8(c.texto));
    vd::runGuarded([&] { EXPECT_FALSE(operacoesfiscais::CancelaUltimoCupom(*f.venda, false)); });
    dataregis.status.reset();
    f.dialogos->verifyDone();
    f.confereIntacto();
    EXPECT_FALSE(dataregis.log().contains("IF_Cancela_Cupom"));
    EXPECT_FALSE(vd::inputGate().isBlocked());
  }
}

// An off-line point of sale sends the cancelled order to the server at once.
TEST(CancelaUltimoCupom, OffLinePointOfSaleSendsTheCancelledOrder) {
  CupomFechado f;
  f.inst.parametro("4.18.405", "Sim");
  f.venda->estacao().CaminhoCarga = "C:\\Servidor";
  pergunta(*f.dialogos, "Venda Balcão", kPergunta, true);
  caixa(*f.dialogos, DialogKind::Information, "Venda Balcão", "Último Cupom Cancelado com Sucesso!");
  EXPECT_TRUE(operacoesfiscais::CancelaUltimoCupom(*f.venda, false));
  f.dialogos->verifyDone();
  const QStringList enviados = QDir(f.inst.arquivo("drives/C/Servidor/DescargaPDV")).entryList(QDir::Files);
  ASSERT_EQ(enviados.size(), 1);
  QFile arquivo(f.inst.arquivo("drives/C/Servidor/DescargaPDV/" + enviados.first()));
  ASSERT_TRUE(arquivo.open(QIODevice::ReadOnly));
  const QStringList linhas = QString::fromLatin1(arquivo.readAll()).split("\r\n");
  ASSERT_GT(linhas.size(), 2);
  EXPECT_EQ(linhas[1], "[Pedive]");
  // The order goes as cancelled.
  EXPECT_TRUE(linhas[2].startsWith("01" + f.pedido)) << linhas[2].toStdString();
  EXPECT_TRUE(linhas.contains("[FIM]"));
}

TEST(CancelaUltimoCupom, RightOrSupervisorAndTheOperatorsAnswer) {
  struct Caso {
    const char* nome;
    bool direito;
    std::optional<QString> supervisor;  // who releases it; none: the dialog is refused
    bool confirma;
    bool cancela;
  };
  const Caso casos[] = {
      {"right, operator says no", true, std::nullopt, false, false},
      {"no right, no release", false, std::nullopt, true, false},
      {"no right, supervisor releases", false, QString("BETO"), true, true},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    CupomFechado f(c.direito);
    f.inst.parametro("4.18.517", "Sim");  // the order's attendance notes are kept
    QStringList pedidos;
    ::funcoes::DefineDialogoSupervisor([&](const QString& codigo, const QString&) {
      pedidos << codigo;
      ::funcoes::Liberacao l;
      l.Liberado = c.supervisor.has_value();
      l.UsuarioSupervisor = c.supervisor.value_or(QString());
      return l;
    });
    if (!c.direito && !c.supervisor)
      caixa(*f.dialogos, DialogKind::Error, "Venda Balcão", "Usuário sem permissão para Cancelar Cupom!");
    else
      pergunta(*f.dialogos, "Venda Balcão", kPergunta, c.confirma);
    if (c.cancela) caixa(*f.dialogos, DialogKind::Information, "Venda Balcão", "Último Cupom Cancelado com Sucesso!");
    bool cancelou = false;
    vd::runGuarded([&] { cancelou = operacoesfiscais::CancelaUltimoCupom(*f.venda, false); });
    ::funcoes::DefineDialogoSupervisor({});
    f.dialogos->verifyDone();
    EXPECT_EQ(cancelou, c.cancela);
    EXPECT_EQ(pedidos, c.direito ? QStringList{} : QStringList{"4.19.02.005"});
    if (!c.cancela) {
      f.confereIntacto();
      continue;
    }
    EXPECT_EQ(f.status(), "C");
    const auto atendimento =
        f.inst.db().select("SELECT * FROM PEDIVEATENDIMENTO WHERE PEDVAT_NUMEROPED = :P", {{"P", f.pedido}});
    ASSERT_EQ(atendimento.size(), 1u);
    EXPECT_TRUE(atendimento[0].values().contains(
        "Motivo: Usuário \"ANA\" sem permissão para cancelar cupom. Ação: Permissão concedida pelo usuário \"BETO\" "
        "mediante digitação de senha."));
  }
}

TEST(CancelaUltimoCupom, AnotherDocumentOnThePrinterCancelsNothing) {
  CupomFechado f;
  // A managerial report after the sale: the printer's last document is no longer the order's coupon.
  ASSERT_EQ(f.ecf->printManagerialReport("LEITURA"), vd::devices::FiscalAnswer::Ok);
  ASSERT_EQ(f.ecf->closeManagerialReport(), vd::devices::FiscalAnswer::Ok);
  pergunta(*f.dialogos, "Venda Balcão", kPergunta, true);
  caixa(*f.dialogos, DialogKind::Error, "Venda Balcão",
        QString("O último cupom da impressora (COO %1) não é o do pedido %2. Nada foi cancelado.")
            .arg(f.coo + 1, 6, 10, QChar('0'))
            .arg(f.pedido));
  EXPECT_FALSE(operacoesfiscais::CancelaUltimoCupom(*f.venda, false));
  f.dialogos->verifyDone();
  f.confereIntacto();
}

TEST(CancelaUltimoCupom, FailedReversalIsToldAndLeavesEveryRow) {
  CupomFechado f;
  // The database refuses the order's cancellation after the printer made it.
  f.inst.db().exec("CREATE EXCEPTION E_BLOQUEADO 'pedido bloqueado'");
  f.inst.db().exec(
      "CREATE TRIGGER T_BLOQUEIA FOR PEDIVE BEFORE UPDATE AS BEGIN IF (NEW.PEDV_STATUS = 'C') THEN EXCEPTION "
      "E_BLOQUEADO; END");
  pergunta(*f.dialogos, "Venda Balcão", kPergunta, true);
  caixa(*f.dialogos, DialogKind::Error, "Venda Balcão", std::nullopt).check([&](QDialog& d) {
    const QString t = vd::DialogScript::textOf(d);
    EXPECT_TRUE(t.startsWith(QString("O cupom %1 foi cancelado na impressora, mas o pedido %2 não pôde ser estornado")
                                 .arg(f.coo, 6, 10, QChar('0'))
                                 .arg(f.pedido)))
        << t.toStdString();
  });
  EXPECT_FALSE(operacoesfiscais::CancelaUltimoCupom(*f.venda, false));
  f.dialogos->verifyDone();
  EXPECT_TRUE(f.ecf->coupon().cancelled);
  // Nothing of the reversal stayed: one transaction.
  EXPECT_EQ(f.status(), "F");
  EXPECT_EQ(f.contagem("SELECT COUNT(*) AS N FROM PEDIVEV WHERE PEDVV_NUMEROPED = :P"), 1);
  EXPECT_EQ(f.contagem("SELECT COUNT(*) AS N FROM NFISCAL WHERE NF_PEDIDO = :P AND NF_STATUS = 'C'"), 0);
}

TEST(CancelaUltimoCupom, AutomaticModeMatchesTheOpenCouponAndLeavesAnAuditRow) {
  CupomFechado f(false);
  // The next sale's coupon left open on the printer when the run ended.
  f.novaVenda("000001", "CONSUMIDOR");
  f.vende("7891000100103");
  const QString aberto = f.venda->sale.NumeroPedido;
  ASSERT_NE(aberto, f.pedido);
  ASSERT_TRUE(f.ecf->couponOpen());
  const int cooAberto = f.ecf->coupon().coo;
  caixa(*f.dialogos, DialogKind::Information, "Venda Balcão", "Último Cupom Cancelado com Sucesso!");
  EXPECT_TRUE(operacoesfiscais::CancelaUltimoCupom(*f.venda, true));  // no right asked, no question
  f.dialogos->verifyDone();
  EXPECT_FALSE(f.ecf->couponOpen());
  EXPECT_TRUE(f.ecf->coupon().cancelled);
  EXPECT_EQ(s(f.inst.db().select("SELECT PEDV_STATUS FROM PEDIVE WHERE PEDV_NUMERO = :P", {{"P", aberto}}).at(0),
              "PEDV_STATUS"),
            "C");
  EXPECT_EQ(f.status(), "F");  // the earlier, closed sale stays
  EXPECT_TRUE(f.auditoria().contains(
      QString("Cancelamento automático do cupom COO %1 do pedido %2").arg(cooAberto, 6, 10, QChar('0')).arg(aberto)));
}

// An order sold without a fiscal coupon, cancelled from the fiscal operations screen: the text printer gets the
// cancellation receipt of 39 columns, with the operation's total and the cut of the receipt printer's model,
// once the order is reversed; a reversal the database refuses prints nothing.
TEST(CancelaUltimoCupom, AnOrderWithoutCouponGetsTheCancellationReceipt) {
  struct Caso {
    const char* nome;
    const char* razaoOuFantasia;  // 4.18.324
    const char* modelo;           // the default receipt printer's
    bool condensado;
    int espaco;            // blank lines between receipts
    bool recusaEstorno;    // the database refuses the reversal
    QByteArray inicio;     // the company's first lines as printed
    QByteArray corte;      // the bytes after the feeds
    int cortesBiblioteca;  // cuts through the receipt printer's library
  };
  const QByteArray nomeCurto = "        MERCADO BOM PRECO LTDA\r\n";
  // 45 characters: the first 39 on a line, the other 6 centred.
  const QByteArray nomeLongo =
      "SUPERMERCADO E PADARIA BOM PRECO DO BAI\r\n"
      "                RRO SA\r\n";
  const Caso casos[] = {
      {"trade name, EPSON cut", "NOME FANTASIA", "EPSON", false, 0, false, nomeCurto, QByteArray("\x1d\x56\x42\x00", 4),
       0},
      {"company name, condensed, BEMATECH library cut", "RAZAO SOCIAL", "BEMATECH", true, 3, false, nomeLongo, {}, 1},
      {"OKIDATA", "NOME FANTASIA", "OKIDATA", false, 1, false, nomeCurto, QByteArray("\x1b\x64\x31", 3), 0},
      {"refused reversal", "NOME FANTASIA", "EPSON", false, 0, true, {}, {}, 0},
  };
  for (const Caso& k : casos) {
    SCOPED_TRACE(k.nome);
    VendaFiscal f;
    Database& db = f.inst.db();
    db.exec("INSERT INTO LOG (LOG_USUARIO, LOG_NIVEL) VALUES ('ANA', '4.19.02.005')");
    f.inst.parametro("4.18.258", "Não");
    f.inst.parametro("4.18.324", k.razaoOuFantasia);
    db.exec(
        "UPDATE EMPRESA SET EMP_DESCRICAO = 'MERCADO BOM PREÇO LTDA', EMP_RAZAO = 'SUPERMERCADO E PADARIA BOM "
        "PREÇO DO BAIRRO SA', EMP_ENDERECO = 'RUA DAS FLORES', EMP_NUMERO = '12', EMP_CEP = '01234567', EMP_CIDADE "
        "= 'SÃO PAULO', EMP_ESTADO = 'SP', EMP_TELEFONE = '1133334444', EMP_FAX = '1133335555', EMP_CGC = "
        "'12345678000195' WHERE EMP_CODIGO = '01'");
    // The sale without the fiscal printer: an order of the register with no coupon.
    auto& e = f.venda->estacao();
    e.ImpressoraConectada = false;
    e.ModeloImpressora.clear();
    e.ModeloImpressoraPadrao = QString::fromLatin1(k.modelo);
    e.GuilhotinaImpressoraPadrao = true;
    e.ModoCondensado = k.condensado;
    e.EspacoEntreCupons = k.espaco;
    const QString porta = f.inst.arquivo("recibo.prn");
    f.venda->ws.PortaImpressoraTexto = porta;
    f.novaVenda("000002", "MARIA DA SILVA");
    f.vende("7891000100103");  // 21,90
    f.vende("7891000100202");  // 12,00
    const QString pedido = f.venda->sale.NumeroPedido;
    f.paga("CHEQUE PRE", "33,90", "PRAZO");
    ASSERT_EQ(f.venda->sale.pagamento.PedidoFechado, pedido);
    ASSERT_TRUE(db.select("SELECT * FROM NFISCAL WHERE NF_PEDIDO = :P", {{"P", pedido}}).empty());
    const int cooAntes = f.ecf->counters().coo;
    if (k.recusaEstorno) {
      db.exec("CREATE EXCEPTION E_BLOQUEADO 'pedido bloqueado'");
      db.exec(
          "CREATE TRIGGER T_BLOQUEIA FOR PEDIVE BEFORE UPDATE AS BEGIN IF (NEW.PEDV_STATUS = 'C') THEN EXCEPTION "
          "E_BLOQUEADO; END");
    }
    pergunta(*f.dialogos, "Venda Balcão", "Você tem certeza de que deseja cancelar o último Pedido ?", true);
    if (k.recusaEstorno)
      caixa(*f.dialogos, DialogKind::Error, "Venda Balcão", std::nullopt);
    else
      caixa(*f.dialogos, DialogKind::Information, "Venda Balcão", "Último Pedido Cancelado com Sucesso!");
    EXPECT_EQ(operacoesfiscais::CancelaUltimoCupom(*f.venda, false), !k.recusaEstorno);
    f.dialogos->verifyDone();
    EXPECT_EQ(f.ecf->counters().coo, cooAntes);  // the fiscal printer untouched
    auto& biblioteca = static_cast<vd::devices::EmulatedMP2032&>(*f.venda->devices.mp2032);
    EXPECT_EQ(biblioteca.cortes(porta), k.cortesBiblioteca);
    QFile arquivo(porta);
    if (k.recusaEstorno) {
      EXPECT_FALSE(arquivo.exists());
      continue;
    }
    ASSERT_TRUE(arquivo.open(QIODevice::ReadOnly));
    const QByteArray modo(1, k.condensado ? '\x0f' : '\x12');
    const QByteArray tracos = QByteArray(39, '-') + "\n";
    const QByteArray esperado = modo + k.inicio +
                                "          RUA DAS FLORES  12\r\n"
                                "       CEP 01234567 SAO PAULO SP\r\n"
                                "      F/Fax:1133334444/1133335555\r\n"
                                "        CNPJ:12.345.678/0001-95\r\n" +
                                tracos + "10/03/2026 10:00:00 Ped. " + pedido.toLatin1() +
                                "\r\n"
                                "Caixa...: 001\r\n"
                                "Vendedor: ANA\r\n"
                                "Valor total da operacao R$: 33,90\r\n" +
                                modo + "Cliente : 000002-MARIA DA SILVA\r\n" + tracos + " \n\r\n" +
                                "      CUPOM NAO FISCAL CANCELADO\r\n"
                                " \n\r\n" +
                                tracos + QByteArray(k.espaco + 1, '\n') + k.corte;
    EXPECT_EQ(arquivo.readAll(), esperado);
  }
}

// A sale of the registered customer (33,90) paid with a post-dated cheque on the model's emulated printer; with
// `vinculado` the form is a card form and its voucher follows the coupon, printed by the model's voucher routine
// as the card step prints it.
struct CupomComVinculado : VendaFiscal {
  QString pedido;
  int coo = 0;
  CupomComVinculado(const char* modelo, bool vinculado) : VendaFiscal(QString::fromLatin1(modelo)) {
    inst.db().exec("INSERT INTO LOG (LOG_USUARIO, LOG_NIVEL) VALUES ('ANA', '4.19.02.005')");
    inst.parametro("4.18.258", "Não");
    novaVenda("000002", "MARIA DA SILVA");
    vende("7891000100103");  // 21,90
    vende("7891000100202");  // 12,00
    pedido = venda->sale.NumeroPedido;
    paga("CHEQUE PRE", "33,90", "PRAZO");
    EXPECT_EQ(venda->sale.pagamento.PedidoFechado, pedido);
    coo = ecf->coupon().coo;
    if (!vinculado) return;
    inst.db().exec("UPDATE COBRA SET COB_HABILITATEF = 'True' WHERE COB_DESCRICAO = 'CHEQUE PRE'");
    venda->TEF1.ValorTotal = 33.90;
    venda->TEF1.QuantidadeParcelas = 1;
    const ecf::DocumentosECF d = ecf::modeloECF(*venda)->documentos(*venda, "CHEQUE PRE");
    EXPECT_TRUE(!d.vinculado.abre || d.vinculado.abre());
    EXPECT_TRUE(d.vinculado.linha("COMPROVANTE DO CARTAO"));
    EXPECT_TRUE(d.vinculado.fecha());
    EXPECT_EQ(ecf->voucherToReverse(), coo + 1);
  }
  QString status() {
    return s(inst.db().select("SELECT PEDV_STATUS FROM PEDIVE WHERE PEDV_NUMERO = :P", {{"P", pedido}}).at(0),
             "PEDV_STATUS");
  }
  // The titles of the documents printed after `depois`.
  QStringList documentos(int depois) {
    QStringList t;
    for (int n = depois + 1; n <= ecf->counters().coo; ++n) t << ecf->journalLines(n).value(5).trimmed();
    return t;
  }
};

// The last coupon cancelled on each maker's library: the coupon's card voucher, when one follows it, is reversed
// on the printer before the coupon is cancelled; the journal shows the reversal and then the cancellation.
TEST(CancelaUltimoCupom, TheCouponsCardVoucherIsReversedFirstOnEveryModel) {
  const QString kEstorno = "ESTORNO DE COMPROVANTE CRÉDITO OU DÉBITO";
  const QString kCancelamento = "CANCELAMENTO DE CUPOM FISCAL";
  for (const char* modelo : {"BEMATECH", "ELGIN", "EPSON", "DATAREGIS MFD"})
    for (const bool vinculado : {true, false}) {
      SCOPED_TRACE(std::string(modelo) + (vinculado ? " with its card voucher" : " alone"));
      CupomComVinculado f(modelo, vinculado);
      const int antes = f.ecf->counters().coo;
      pergunta(*f.dialogos, "Venda Balcão", kPergunta, true);
      caixa(*f.dialogos, DialogKind::Information, "Venda Balcão", "Último Cupom Cancelado com Sucesso!");
      EXPECT_TRUE(operacoesfiscais::CancelaUltimoCupom(*f.venda, false));
      f.dialogos->verifyDone();
      const QStringList esperados = vinculado ? QStringList{kEstorno, kCancelamento} : QStringList{kCancelamento};
      EXPECT_EQ(f.documentos(antes), esperados);
      if (vinculado) {
        const QStringList estorno = f.ecf->journalLines(antes + 1).filter("COO do comprovante estornado:");
        ASSERT_EQ(estorno.size(), 1);
        EXPECT_TRUE(estorno[0].endsWith(QString("%1").arg(f.coo + 1, 6, 10, QChar('0')))) << estorno[0].toStdString();
      }
      EXPECT_TRUE(f.ecf->coupon().cancelled);
      EXPECT_EQ(f.ecf->coupon().coo, f.coo);
      EXPECT_EQ(f.ecf->voucherToReverse(), 0);
      EXPECT_EQ(f.status(), "C");
      EXPECT_FALSE(vd::inputGate().isBlocked());
    }
}

// An Elgin printer that already made today's Z reduction cancels nothing: the operator is told and goes back to
// the product field; printer and order stay as they were.
TEST(CancelaUltimoCupom, ElginAfterTheDaysZReductionCancelsNothing) {
  CupomComVinculado f("ELGIN", true);
  ASSERT_EQ(f.ecf->zReduction(), vd::devices::FiscalAnswer::Ok);
  const int antes = f.ecf->counters().coo;
  f.venda->VPedv_Cliente->setFocus();
  pergunta(*f.dialogos, "Venda Balcão", kPergunta, true);
  caixa(*f.dialogos, DialogKind::Error, "Erro Elgin", "Já houve redução Z no dia, impossível cancelar!");
  bool cancelou = false;
  vd::runGuarded([&] { cancelou = operacoesfiscais::CancelaUltimoCupom(*f.venda, false); });
  EXPECT_FALSE(cancelou);
  f.dialogos->verifyDone();
  EXPECT_EQ(f.ecf->counters().coo, antes);
  EXPECT_FALSE(f.ecf->coupon().cancelled);
  EXPECT_EQ(f.status(), "F");
  EXPECT_EQ(f.venda->focusWidget(), f.venda->VPedvi_Produto);
  EXPECT_FALSE(vd::inputGate().isBlocked());
}

// On the DATAREGIS MFD the fiscal operations screen's panel tells the cancellation, in front of the screen, while
// the printer reverses the card voucher and cancels the coupon, and is hidden however it ends: cancelled, or
// refused by the printer (told with the panel out of the way, the order left recorded).
TEST(CancelaUltimoCupom, PanelTellsTheDataregisMfdCancellationWhileItRuns) {
  for (const bool semPapel : {false, true}) {
    SCOPED_TRACE(semPapel ? "out of paper" : "cancelled");
    CupomComVinculado f("DATAREGIS MFD", true);
    TFIF tela(*f.venda);
    tela.show();
    auto& dllg2 = dynamic_cast<vd::devices::EmulatedDLLG2&>(*f.venda->devices.dllg2);
    QStringList vistos;
    dllg2.log().observe([&](const QString& chamada) {
      if (!chamada.startsWith("DLLG2_ExecutaComando(") ||
          !(chamada.contains("EstornaCreditoDebito") || chamada.contains("CancelaCupom")))
        return;
      vistos << (tela.PMensagem->isVisible() ? QStringLiteral("visible ") : QStringLiteral("hidden ")) +
                    tela.PMensagem->text() +
                    (tela.children().last() == tela.PMensagem ? QStringLiteral(" in front") : QStringLiteral(" behind"));
    });
    if (semPapel) f.ecf->setPaperOut(true);
    pergunta(*f.dialogos, "Venda Balcão", kPergunta, true);
    bool painelNaCaixa = true;
    if (semPapel)
      f.dialogos->expect("VENDRINO - Venda Balcão", "Impressora está sem papel para imprimir.")
          .icon(vd::MsgDlgType::Error)
          .check([&](QDialog&) { painelNaCaixa = tela.PMensagem->isVisible(); });
    else
      caixa(*f.dialogos, DialogKind::Information, "Venda Balcão", "Último Cupom Cancelado com Sucesso!");
    tela.Cancela->click();
    dllg2.log().observe({});
    f.dialogos->verifyDone();
    EXPECT_TRUE(tela.PMensagem->isHidden());
    EXPECT_FALSE(vd::inputGate().isBlocked());
    EXPECT_EQ(vistos, QStringList(semPapel ? 1 : 2, "visible Cancelando Cupom, Aguarde... in front"));
    if (semPapel) {
      EXPECT_FALSE(painelNaCaixa);
      EXPECT_EQ(f.ecf->voucherToReverse(), f.coo + 1);
      EXPECT_FALSE(f.ecf->coupon().cancelled);
      EXPECT_EQ(f.status(), "F");
    } else {
      EXPECT_TRUE(f.ecf->coupon().cancelled);
      EXPECT_EQ(f.status(), "C");
    }
  }
}

// On the local tables every stock transaction of the reversal takes a number of its own: a number another
// register already used is skipped, so the reversal never meets a clash and stops halfway.
TEST(CancelaUltimoCupom, LocalTablesSkipATransactionNumberInUse) {
  VendaFiscal f(Motor::Local, QStringLiteral("BEMATECH"));
  Database& db = f.inst.db();
  db.exec("INSERT INTO LOG (LOG_USUARIO, LOG_NIVEL) VALUES ('ANA', '4.19.02.005')");
  f.inst.parametro("4.18.258", "Não");
  f.novaVenda("000001", "CONSUMIDOR");
  f.vende("7891000100103");  // 21,90
  f.vende("7891000100202");  // 12,00
  const QString pedido = f.venda->sale.NumeroPedido;
  f.paga("DINHEIRO", "33,90", "VISTA");
  ASSERT_EQ(f.venda->sale.pagamento.PedidoFechado, pedido);
  const qint64 ultimo =
      qint64(n(db.select("SELECT EMP_TRANSACAO FROM EMPRESA WHERE EMP_CODIGO = '01'").at(0), "EMP_TRANSACAO"));
  db.exec(
      "INSERT INTO TRANSACAO (TRA_EMPRESA, TRA_NUMERO, TRA_PRODUTO, TRA_ORIGEM, TRA_QTDE, TRA_PROCESSADO) VALUES "
      "('01', :N, '0000001', 'OB', 0, 'False')",
      {{"N", ultimo + 1}});
  const int antes = int(db.select("SELECT TRA_NUMERO FROM TRANSACAO").size());
  pergunta(*f.dialogos, "Venda Balcão", kPergunta, true);
  caixa(*f.dialogos, DialogKind::Information, "Venda Balcão", "Último Cupom Cancelado com Sucesso!");
  EXPECT_TRUE(operacoesfiscais::CancelaUltimoCupom(*f.venda, false));
  f.dialogos->verifyDone();
  EXPECT_EQ(s(db.select("SELECT PEDV_STATUS FROM PEDIVE WHERE PEDV_NUMERO = :P", {{"P", pedido}}).at(0),
              "PEDV_STATUS"),
            "C");
  // Both items and the composed item's two raw materials come back, each under a number of its own.
  QSet<qint64> numeros;
  const auto linhas = db.select("SELECT TRA_NUMERO FROM TRANSACAO");
  for (const Row& r : linhas) numeros.insert(qint64(n(r, "TRA_NUMERO")));
  EXPECT_EQ(int(linhas.size()), antes + 4);
  EXPECT_EQ(numeros.size(), linhas.size());
}

// A SAT workstation's last sale: a CF-e the SAT issued is cancelled by the SAT package first, and the order only
// when it did; the document row of a CF-e never issued goes with the order, the package not asked.
TEST(CancelaUltimoCupom, OnTheSatTheCfeGoesFirst) {
  struct Caso {
    const char* nome;
    bool emitido;       // the order holds the number of its CF-e
    bool satCancela;    // the package's answer
    QStringList ops;    // what the package was asked
    bool cancela;       // the order reversed
    const char* linha;  // the order's NFISCAL row afterwards: its status, or "-" when gone
  };
  const Caso casos[] = {
      {"issued, the SAT cancels", true, true, {"C"}, true, "C"},
      {"issued, the SAT refuses", true, false, {"C"}, false, ""},
      {"never issued", false, true, {}, true, "-"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    VendaFiscal f(QStringLiteral("SAT"));
    Database& db = f.inst.db();
    db.exec("INSERT INTO LOG (LOG_USUARIO, LOG_NIVEL) VALUES ('ANA', '4.19.02.005')");
    f.inst.parametro("4.18.258", "Não");
    // The SAT packages of the installation: the item's validation takes every item of the sale.
    for (const QString& pacote : {::funcoes::kPacoteSat, ::funcoes::kPacoteValidador})
      ASSERT_TRUE(QFile::copy(VD_STUB_SAT, f.inst.arquivo(pacote)));
    qputenv("VD_STUB_MODO", "true");
    f.novaVenda("000001", "CONSUMIDOR");
    f.vende("7891000100103");  // 21,90
    const QString pedido = f.venda->sale.NumeroPedido;
    f.paga("DINHEIRO", "21,90", "VISTA");
    ASSERT_EQ(f.venda->sale.pagamento.PedidoFechado, pedido);
    const QString log = f.inst.arquivo("sat.log");
    qputenv("VD_STUB_LOG", QFile::encodeName(log));
    qputenv("VD_STUB_MODO_C", c.satCancela ? "true" : "false");
    ASSERT_EQ(db.select("SELECT * FROM NFISCAL WHERE NF_PEDIDO = :P AND NF_TIPO = 'SA'", {{"P", pedido}}).size(), 1u);
    if (c.emitido) db.exec("UPDATE PEDIVE SET PEDV_NOTAFISCAL = '000500' WHERE PEDV_NUMERO = :P", {{"P", pedido}});
    pergunta(*f.dialogos, "Venda Balcão", kPergunta, true);
    if (c.cancela)
      caixa(*f.dialogos, DialogKind::Information, "Venda Balcão",
            "Último Cupom Fiscal Eletrônico Cancelado com Sucesso!");
    EXPECT_EQ(operacoesfiscais::CancelaUltimoCupom(*f.venda, false), c.cancela);
    f.dialogos->verifyDone();
    for (const char* variavel : {"VD_STUB_LOG", "VD_STUB_MODO", "VD_STUB_MODO_C"}) qunsetenv(variavel);
    QStringList ops;
    QFile arquivo(log);
    if (arquivo.open(QIODevice::ReadOnly))
      for (const QString& l : QString::fromUtf8(arquivo.readAll()).split(u'\n', Qt::SkipEmptyParts)) {
        EXPECT_EQ(l.section(u'|', 2, 2), pedido);
        ops << l.section(u'|', 7, 7);
      }
    EXPECT_EQ(ops, c.ops);
    EXPECT_EQ(s(db.select("SELECT PEDV_STATUS FROM PEDIVE WHERE PEDV_NUMERO = :P", {{"P", pedido}}).at(0),
                "PEDV_STATUS"),
              c.cancela ? "C" : "F");
    EXPECT_EQ(db.select("SELECT * FROM PEDIVEV WHERE PEDVV_NUMEROPED = :P", {{"P", pedido}}).size(),
              c.cancela ? 0u : 1u);
    const auto nota = db.select("SELECT NF_STATUS FROM NFISCAL WHERE NF_PEDIDO = :P AND NF_TIPO = 'SA'", {{"P", pedido}});
    EXPECT_EQ(nota.empty() ? QString("-") : s(nota.at(0), "NF_STATUS").trimmed(), c.linha);
  }
}

}  // namespace
}  // namespace riziza::teste
