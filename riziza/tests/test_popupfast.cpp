// The print-model popup of the sale form on embedded Firebird: the entry picked prints the current order with
// that model from the folder of the print kind (order models, promissory notes, booklets); the company's phone
// line of the A4 model; closing the popup, or an empty one, prints nothing.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>

#include "platform/ui/dialogscript.h"
#include "platform/ui/guard.h"
#include "riziza/printouts/impressaopedido.h"
#include "riziza/tests/vendateste.h"

namespace riziza::teste {
namespace {

struct PopUp {
  Venda v;
  QTemporaryDir pasta;
  QStringList titulos;

  PopUp() {
    v.inst.db().exec("UPDATE EMPRESA SET EMP_TELEFONE = '1133334444', EMP_FAX = '1155556666' WHERE EMP_CODIGO = '01'");
    v.inst.db().exec("INSERT INTO PEDIVE (PEDV_EMPRESA, PEDV_NUMERO, PEDV_CLIENTE) VALUES ('01', '000500', '000001')");
    v.venda->sale.NumeroPedido = "000500";
    auto& ws = v.venda->ws;
    ws.PastaRelatorioPedido = pasta.filePath("Pedido") + '/';
    ws.PastaPromissoria = pasta.filePath("Promissoria") + '/';
    ws.PastaCarne = pasta.filePath("Carne") + '/';
    for (const QString& p : {ws.PastaRelatorioPedido, ws.PastaPromissoria, ws.PastaCarne}) {
      QDir().mkpath(p);
      for (const char* nome : {"A.fr3", "PedidoA4Brisalia.fr3"}) {
        QFile f(p + nome);
        f.open(QIODevice::WriteOnly);
        const QByteArray campo = QByteArray(nome) == "A.fr3" ? "[PEDIDO]" : "[TelefoneEmpresa]";
        f.write("<report format=\"1\"><band kind=\"summary\" height=\"5\"><text>" + campo + "</text></band></report>");
      }
    }
  }
  vd::DialogScript& dialogos() { return *v.inst.dialogos; }
  // The popup answered with the entry of that caption (none: its close box); the preview that follows is noted.
  void escolhe(const QString& entrada) {
    auto& e = dialogos().expect(QStringLiteral("Selecione um Relatório"), std::nullopt);
    if (entrada.isEmpty()) {
      e.act([](QDialog& d) { d.reject(); });
      return;
    }
    e.press(entrada);
    dialogos()
        .expect(std::nullopt, std::nullopt)
        .check([this](QDialog& d) { titulos << d.windowTitle(); })
        .press("Fechar");
  }
};

TEST(PopUpFast, TheEntryPickedPrintsTheOrderWithTheModelOfThePrintKind) {
  const struct {
    const char* modo;  // ModoImpressaoFast
    const char* entrada;
    const char* pasta;
    const char* log;  // the audit row of the print ("" none)
  } casos[] = {
      {"", "A.fr3", "Pedido/A.fr3", ""},
      {"", "PedidoA4Brisalia.fr3", "Pedido/PedidoA4Brisalia.fr3", ""},
      {"PromissoriaFastReport", "A.fr3", "Promissoria/A.fr3", "000500||Impressão do relatório: A.fr3|Venda Balcão"},
      {"CarneFastReport", "A.fr3", "Carne/A.fr3", "000500||Impressão do relatório: A.fr3|Venda Balcão"},
      {"", "", "", ""},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(std::string(c.modo) + " " + c.entrada);
    PopUp t;
    TFVendaRiziza& v = *t.v.venda;
    v.sale.ModoImpressaoFast = c.modo;
    v.Memo1 = QStringList{"A.fr3", "PedidoA4Brisalia.fr3"};
    t.escolhe(c.entrada);
    v.ListaPopUpFast();
    t.dialogos().verifyDone();
    if (*c.pasta) {
      ASSERT_EQ(t.titulos.size(), 1);
      EXPECT_TRUE(QDir::fromNativeSeparators(t.titulos[0]).endsWith(c.pasta)) << t.titulos[0].toStdString();
    } else {
      EXPECT_TRUE(t.titulos.isEmpty());
    }
    EXPECT_EQ(t.v.gravacao->logs.join(" / ").toStdString(), c.log);
    // The company's phone and fax line is worked out for the A4 order model only.
    const bool a4 = !*c.modo && QByteArray(c.entrada) == "PedidoA4Brisalia.fr3";
    EXPECT_EQ(v.sale.TelefoneEmpresa.toStdString(), a4 ? "(11) 3333-4444     Fax.: (11) 5555-6666" : "");
  }
}

// The order prints name the salespeople whose users released operations on it, each once, in code order.
TEST(PopUpFast, TheOrderPrintsListTheSalespeopleWhoReleasedOperations) {
  PopUp t;
  Database& db = t.v.inst.db();
  db.exec("UPDATE REPRESE SET REP_USUARIO = 'CAIO' WHERE REP_CODIGO = '0007'");
  db.exec("UPDATE REPRESE SET REP_USUARIO = 'ANA' WHERE REP_CODIGO = '0001'");
  db.exec("INSERT INTO REPRESE (REP_CODIGO, REP_NOME, REP_USUARIO) VALUES ('0009', 'SEM LIBERACAO', 'BIA')");
  const struct {
    const char* empresa;
    const char* pedido;
    int sequencia;
    const char* usuario;
  } atendimentos[] = {{"01", "000500", 1, "CAIO"}, {"01", "000500", 2, "CAIO"},
                      {"01", "000500", 3, "ANA"},  {"01", "000500", 4, "ZECA"},  // no salesperson of his
                      {"02", "000500", 1, "BIA"},  {"01", "000501", 1, "BIA"}};
  for (const auto& a : atendimentos)
    db.exec(
        "INSERT INTO PEDIVEATENDIMENTO (PEDVAT_EMPRESA, PEDVAT_NUMEROPED, PEDVAT_SEQUENCIA, PEDVAT_USUARIO) VALUES "
        "(:E, :P, :S, :U)",
        {{"E", a.empresa}, {"P", a.pedido}, {"S", a.sequencia}, {"U", a.usuario}});
  TFVendaRiziza& v = *t.v.venda;
  EXPECT_EQ(v.ListaLiberacoesPedido("01", "000500"), QString::fromUtf8("Liberação: 0001, 0007"));
  EXPECT_EQ(v.ListaLiberacoesPedido("01", "000501"), QString::fromUtf8("Liberação: 0009"));
  EXPECT_EQ(v.ListaLiberacoesPedido("01", "000502"), QString());
}

TEST(PopUpFast, AnEmptyListShowsAnEmptyPopup) {
  PopUp t;
  t.dialogos()
      .expect(QStringLiteral("Selecione um Relatório"), std::nullopt)
      .check([](QDialog& d) { EXPECT_TRUE(d.findChildren<QPushButton*>().isEmpty()); })
      .act([](QDialog& d) { d.reject(); });
  t.v.venda->ListaPopUpFast();
  t.dialogos().verifyDone();
  EXPECT_TRUE(t.v.gravacao->logs.isEmpty());
}

// The order print of the close with report models: asked first, under its right; one model prints at once,
// several are offered in the popup; then the promissory note of the open instalments, through the popup too.
TEST(PopUpFast, TheCloseOffersTheOrderAndThePromissoryNoteThroughTheModels) {
  const struct {
    const char* nome;
    bool imprime;            // Yes to "Você deseja imprimir um pedido?"
    bool direito;            // the operator holds 4.19.04.002
    bool umModelo;           // the order folder holds one model only
    const char* promissoria; // "" no note; "popup", "sem pasta"
    QStringList previas;     // the folders of the models shown, in order
    const char* aviso;
    const char* log;
  } casos[] = {
      {"dois modelos", true, true, false, "", {"Pedido/A.fr3"}, "",
       "000500|000001|Impressão de Pedido FAST (Default) Nº Pedido: 000500 Cliente 000001 ocorrida em"},
      {"um modelo", true, true, true, "", {"Pedido/A.fr3"}, "", ""},
      {"sem direito", true, false, false, "", {}, "Operação Bloqueada.", ""},
      {"não imprime, promissória", false, true, false, "popup", {"Promissoria/A.fr3"}, "",
       "000500|000001|Impressão do relatório: A.fr3|Venda Balcão"},
      {"promissória sem pasta", false, true, false, "sem pasta", {}, "A pasta ", ""},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    PopUp t;
    TFVendaRiziza& v = *t.v.venda;
    Database& db = t.v.inst.db();
    db.exec("UPDATE PARAMP SET PAR_EMITEPEDIDO = 'True', PAR_TIPOPEDIDO = 'Default'");
    t.v.inst.parametro("4.18.244", "FAST");
    if (c.direito) db.exec("INSERT INTO LOG (LOG_USUARIO, LOG_NIVEL) VALUES ('ANA', '4.19.04.002')");
    if (c.umModelo) QFile::remove(v.ws.PastaRelatorioPedido + "PedidoA4Brisalia.fr3");
    if (*c.promissoria) {
      t.v.inst.parametro("4.18.206", "FastReport");
      db.exec(
          "INSERT INTO PEDIVEV (PEDVV_EMPRESA, PEDVV_NUMEROPED, PEDVV_CLIENTE, PEDVV_VENCDATA, PEDVV_DOCTO, "
          "PEDVV_COBRANCA, PEDVV_VALOR, PEDVV_BAIXADOSN) VALUES ('01', '000500', '000001', '2026-04-10', '1', "
          "'CREDIARIO', 50, 'N')");
      if (QByteArray(c.promissoria) == "sem pasta") QDir(v.ws.PastaPromissoria).removeRecursively();
    }
    t.dialogos()
        .expect(QStringLiteral("VENDRINO - Venda Balcão"), QStringLiteral("Você deseja imprimir um pedido?"))
        .answer(c.imprime ? vd::MsgDlgBtn::Yes : vd::MsgDlgBtn::No);
    QStringList avisos;
    auto aviso = [&] {
      t.dialogos().expect(std::nullopt, std::nullopt).check([&](QDialog& d) { avisos << vd::DialogScript::textOf(d); })
          .press("OK");
    };
    if (c.imprime && !c.direito) aviso();
    if (c.imprime && c.direito) {
      if (c.umModelo) {
        t.dialogos().expect(std::nullopt, std::nullopt).check([&](QDialog& d) { t.titulos << d.windowTitle(); })
            .press("Fechar");
      } else {
        t.escolhe("A.fr3");
      }
    }
    if (*c.promissoria) {
      t.dialogos()
          .expect(QStringLiteral("VENDRINO - Venda Balcão"),
                  QStringLiteral("Você deseja imprimir uma Nota Promissória?"))
          .answer(vd::MsgDlgBtn::Yes);
      if (QByteArray(c.promissoria) == "popup")
        t.escolhe("A.fr3");
      else
        aviso();
    }
    vd::runGuarded([&] { impressao::PedidoDoFechamento(v, "000500"); });
    t.dialogos().verifyDone();
    ASSERT_EQ(t.titulos.size(), c.previas.size());
    for (int i = 0; i < t.titulos.size(); ++i)
      EXPECT_TRUE(QDir::fromNativeSeparators(t.titulos[i]).endsWith(c.previas[i])) << t.titulos[i].toStdString();
    // Texts that end with the day or a folder of the machine are compared up to there.
    auto comeca = [](const QStringList& l, const char* inicio) {
      return *inicio ? l.join(" / ").startsWith(QString::fromUtf8(inicio)) : l.isEmpty();
    };
    EXPECT_TRUE(comeca(avisos, c.aviso)) << avisos.join(" / ").toStdString();
    EXPECT_TRUE(comeca(t.v.gravacao->logs, c.log)) << t.v.gravacao->logs.join(" / ").toStdString();
  }
}

}  // namespace
}  // namespace riziza::teste
