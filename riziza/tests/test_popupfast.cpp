// The print-model popup of the sale form on embedded Firebird: the entry picked prints the current order with
// that model from the folder of the print kind (order models, promissory notes, booklets); the company's phone
// line of the A4 model; closing the popup, or an empty one, prints nothing.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>

#include "platform/ui/dialogscript.h"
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

}  // namespace
}  // namespace riziza::teste
