// Tabs at the counter: the tab program's hand-over file read by the sale form's poll, and a tab typed
// into the product field brought into the sale, on the template Firebird database.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>

#include "platform/ui/dialogscript.h"
#include "platform/ui/guard.h"
#include "platform/ui/keys.h"
#include "riziza/senhariziza.h"
#include "riziza/tests/vendateste.h"

using namespace riziza;
using namespace riziza::teste;

namespace {

const QString kAvisoFim = QStringLiteral("\r\r");

// A sale form in tab mode with tab 000012 of today (type "01", service charge 10 %, couvert 5,00) holding
// two items that add up to 30,00.
struct VendaComanda : Venda {
  vd::DialogScript dialogos{[](const QString& falha) { ADD_FAILURE() << falha.toStdString(); }};

  VendaComanda() {
    inst.parametro("4.18.059", "Sim");
    inst.parametro("4.18.036", "Sim");
    inst.parametro("4.18.177", "Não");
    Database& db = inst.db();
    db.exec("INSERT INTO TIPOCOMANDA (TCOM_CODIGO, TCOM_DESCRICAO, TCOM_TAXASERV) VALUES ('01', 'MESA', 10)");
    db.exec(
        "INSERT INTO COMANDA (COM_EMPRESA, COM_TIPOCOMANDA, COM_COMANDA, COM_SEQUENCIA, COM_CLIENTE, COM_STATUS, "
        "COM_DATA, COM_REPRESENTANTE, COM_COUVER, COM_TAXAENTREGA) VALUES ('01', '01', '000012', 3, '000001', 'A', "
        ":D, '0007', 5, 0)",
        {{"D", QDate(2026, 3, 10)}});
    item(1, "0000001", "7891000100103", 1, 21.90, "sem cebola");
    produto({"0000040", "7890000000400", "Refrigerante lata", "REFRI LATA", 4.50});
    item(2, "0000040", "7890000000400", 2, 4.05, "");
    vd::setDialogHost(std::shared_ptr<vd::DialogHost>(&dialogos, [](vd::DialogHost*) {}));
  }

  void item(int seq, const char* produto, const char* barra, double qtde, double unit, const char* obs) {
    inst.db().exec(
        "INSERT INTO COMANDAI (COMI_EMPRESA, COMI_TIPOCOMANDA, COMI_COMANDA, COMI_SEQUENCIA, COMI_PRODUTO, "
        "COMI_SEQUENCIAITEM, COMI_CODIGOBARRA, COMI_QTDE, COMI_VLRUNITVISTA, COMI_TOTAL, COMI_STATUS, "
        "COMI_OBSERVACAO) VALUES ('01', '01', '000012', 3, :P, :S, :B, :Q, :U, :T, 'A', :O)",
        {{"P", produto}, {"S", seq}, {"B", barra}, {"Q", qtde}, {"U", unit}, {"T", qtde * unit}, {"O", obs}});
  }

  // One tick of the poll, as its timer runs it.
  void tique() {
    vd::runGuarded([this] { venda->Timer4Timer(); });
    QApplication::processEvents();
  }

  QString status() {
    const auto r = inst.db().selectFirst("COM_STATUS, COM_PEDIDO", "FROM COMANDA");
    return r->value("COM_STATUS").toString().trimmed() + "/" + r->value("COM_PEDIDO").toString().trimmed();
  }
};

TEST(Comanda, ACorruptOrPartialHandOverFileIsRefusedWholeAndLeftInPlace) {
  const struct {
    const char* caso;
    QByteArray bytes;
    const char* motivo;
  } casos[] = {
      {"being written", "CO|01|000012|000001|N|T|10/03/2026|3\r\nCO|01|0000", "arquivo incompleto"},
      {"NUL bytes", QByteArray("CO|01|000012|000001|N|T|10/03/2026|3\r\n\0\0\0\r\n", 43), "arquivo corrompido"},
      {"tab number", "CO|01|00A012|000001|N|T|10/03/2026|3\r\n", "linha 1: número da comanda inválido (00A012)"},
      {"date", "CO|01|000012|000001|N|T|31/02/2026|3\r\n", "linha 1: data da comanda inválida (31/02/2026)"},
      {"sequence", "CO|01|000012|000001|N|T|10/03/2026|3X\r\n", "linha 1: sequência da comanda inválida (3X)"},
      {"short line", "OO|S\r\nCO|01|000012|000001|N|T|10/03\r\n", "linha 2: linha de comanda incompleta"},
      {"second line", "CO|01|000012|000001|N|T|10/03/2026|3\r\nCO|01|12\r\n", "linha 2: linha de comanda incompleta"},
  };
  for (const auto& c : casos) {
    VendaComanda v;
    const QString arquivo = v.inst.arquivo("COMANDA.TXT");
    {
      QFile f(arquivo);
      ASSERT_TRUE(f.open(QIODevice::WriteOnly));
      f.write(c.bytes);
    }
    v.dialogos
        .expect({}, QStringLiteral("O arquivo COMANDA.TXT não pôde ser importado: ") + QString::fromUtf8(c.motivo) +
                        QStringLiteral(".\rNada foi importado e o arquivo foi mantido.") + kAvisoFim)
        .press("OK");
    v.tique();
    v.dialogos.verifyDone();
    QFile f(arquivo);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << c.caso;
    EXPECT_EQ(f.readAll(), c.bytes) << c.caso;
    EXPECT_TRUE(v.gravacao->itens.empty()) << c.caso;
    EXPECT_EQ(v.status(), "A/") << c.caso;
    // The poll starts again with the next sale, not on its own.
    EXPECT_FALSE(v.venda->Timer4->isActive()) << c.caso;
  }
}

TEST(Comanda, TheFormWaitsMinimisedAndIsBroughtBackToSellTheHandedOverTab) {
  VendaComanda v;
  v.tique();
  EXPECT_TRUE(v.venda->isMinimized());
  EXPECT_TRUE(v.venda->Timer4->isActive());
  EXPECT_TRUE(v.venda->VPedv_Cliente->isVisible());

  v.inst.escreve("COMANDA.TXT", "CO|01|000012|000001|N|T|10/03/2026|3\r\n");
  v.tique();
  v.dialogos.verifyDone();
  EXPECT_FALSE(v.venda->isMinimized());
  EXPECT_FALSE(v.venda->Timer4->isActive());
  EXPECT_FALSE(QFile::exists(v.inst.arquivo("COMANDA.TXT")));
  EXPECT_FALSE(v.venda->estacao().ImpressoraConectada);  // "N" at position 21

  ASSERT_EQ(v.gravacao->itens.size(), 2u);
  EXPECT_EQ(v.gravacao->itens[0].Produto, "7891000100103");
  EXPECT_DOUBLE_EQ(v.gravacao->itens[0].ValorTotal, 21.90);
  EXPECT_DOUBLE_EQ(v.gravacao->itens[1].Qtde, 2);
  EXPECT_DOUBLE_EQ(v.gravacao->itens[1].ValorUnit, 4.05);  // the tab's price, not the register's
  EXPECT_DOUBLE_EQ(v.gravacao->itens[1].ValorTotal, 8.10);
  for (const auto& i : v.gravacao->itens) EXPECT_TRUE(i.ImportandoComanda);
  // Service 10 % of 30,00 and the couvert 5,00 go into the sale's surcharge.
  EXPECT_EQ(v.venda->VPedv_PorDesconto->text(), "8");
  EXPECT_EQ(v.venda->panel(3), "0007");
  EXPECT_EQ(v.venda->panel(4), "MARIA");
  // The tab is closed under the sale's order, its items taken, the note of the item kept on the sale.
  EXPECT_EQ(v.status(), "F/000123");
  EXPECT_EQ(v.inst.db().select("SELECT COMI_STATUS FROM COMANDAI WHERE COMI_STATUS = 'F'").size(), 2u);
  EXPECT_EQ(v.inst.db()
                .selectFirst("PEDVI_OBS", "FROM PEDIVEI WHERE PEDVI_SEQUENCIA = 1")
                ->value("PEDVI_OBS")
                .toString()
                .trimmed(),
            "sem cebola");
  ASSERT_EQ(v.gravacao->logs.size(), 1);
  EXPECT_EQ(v.gravacao->logs[0],
            "000123|3|Finalização da COMANDA : 000012 /  SEQ.: 3 / TIPO: 01 - MESA / REP.: 0007 - MARIA. Para "
            "geração do PEDIDO 000123 no Balcão  |Venda Balcão ");
  // On Firebird the sale goes on to its payment with the default payment form.
  EXPECT_TRUE(v.venda->GroupBox3->isVisible());
  EXPECT_EQ(v.venda->VPedvv_Cobranca->currentText(), "DINHEIRO");
  EXPECT_EQ(v.venda->focusWidget(), v.venda->VPedvv_Valor);
  EXPECT_FALSE(vd::inputGate().isBlocked());
}

TEST(Comanda, AFileWithoutTabsIsDeletedAndTheSaleHasNothingToFinish) {
  VendaComanda v;
  v.inst.escreve("COMANDA.TXT", "\r\nXX|qualquer coisa\r\nOO|S\r\n");
  v.dialogos.expect({}, QStringLiteral("Não foi vendido nenhum produto,\rNão é possível finalizar.") + kAvisoFim)
      .press("OK");
  v.tique();
  v.dialogos.verifyDone();
  EXPECT_FALSE(QFile::exists(v.inst.arquivo("COMANDA.TXT")));
  EXPECT_TRUE(v.venda->estacao().ImpressoraConectada);  // "S" at position 4 of the "OO" line
  EXPECT_TRUE(v.gravacao->itens.empty());
  // The customer field starts the next sale, which waits minimised for the next tab.
  EXPECT_EQ(v.venda->focusWidget(), v.venda->VPedv_Cliente);
  EXPECT_TRUE(v.venda->isMinimized());
  EXPECT_TRUE(v.venda->Timer4->isActive());
}

TEST(Comanda, TheTabNumberTypedOrScannedIsNormalisedOrRefused) {
  const struct {
    const char* digitado;
    const char* recusa;  // empty: the tab is brought in
  } casos[] = {
      {"12", ""},
      {"C000012", ""},
      {"c12", ""},
      {"1234567", "O código da comanda informado é inválido!"},
      {"C0000123", "O código da comanda informado é inválido!"},
      {"12A", "Código informado é inválido. '12A' is not a valid integer value"},
      {"X12",
       "Código informado não inicia com o caracter padrão configurado para leitura de código de barras da "
       "comanda que é: ( C ) "},
      {"13", "A comanda informada não foi encontrada!"},
  };
  for (const auto& c : casos) {
    VendaComanda v;
    v.venda->TrataCabecalho("COMANDA");
    if (*c.recusa) v.dialogos.expect({}, QString::fromUtf8(c.recusa) + kAvisoFim).press("OK");
    v.entra(c.digitado);
    v.dialogos.verifyDone();
    EXPECT_EQ(v.gravacao->itens.size(), *c.recusa ? 0u : 2u) << c.digitado;
    EXPECT_EQ(v.status(), *c.recusa ? "A/" : "F/000123") << c.digitado;
    EXPECT_TRUE(v.venda->VPedvi_Produto->text().isEmpty()) << c.digitado;
    EXPECT_EQ(v.venda->focusWidget(), v.venda->VPedvi_Produto) << c.digitado;
    EXPECT_FALSE(v.venda->sale.ImportandoComanda) << c.digitado;
  }
}

// F2 in tab mode opens the tab lookup package; the tab chosen there goes into the product field without its leading
// zeros and is the one brought in, sequence included, when the quantity field is entered.
TEST(Comanda, TheTabChosenInTheLookupPackageIsBroughtIn) {
  VendaComanda v;
  QDir().mkpath(v.inst.arquivo("BPL"));
  ASSERT_TRUE(QFile::copy(VD_STUB_COMANDA, v.inst.arquivo("BPL/NorvikConsultaComandaD7.bpl")));
  qputenv("VD_STUB_COMANDA", "01|01|000012|3");
  int key = 'C';
  v.venda->VPedvi_ProdutoKeyDown(key, Qt::ControlModifier);
  ASSERT_EQ(v.venda->GroupBox2->title(), "Venda com Comanda");
  key = vd::vk::F(2);
  EXPECT_TRUE(vd::runGuarded([&] { v.venda->VPedvi_ProdutoKeyDown(key, {}); }));
  qunsetenv("VD_STUB_COMANDA");
  EXPECT_EQ(v.venda->VPedvi_Produto->text(), "12");
  const auto& escolhida = v.venda->sale.ResultadoConsultaComanda;
  EXPECT_EQ(escolhida.TipoComanda, "01");
  EXPECT_EQ(escolhida.NumeroComanda, "000012");
  EXPECT_EQ(escolhida.Sequencia, 3);
  v.venda->VPedvi_Qtde->setFocus();
  QApplication::processEvents();
  v.dialogos.verifyDone();
  EXPECT_EQ(v.gravacao->itens.size(), 2u);
  EXPECT_EQ(v.status(), "F/000123");
}

TEST(Comanda, ATabOfAnotherDayOrAlreadyClosedIsNotFoundUnlessFoundByNumberAlone) {
  VendaComanda v;
  v.inst.db().exec("UPDATE COMANDA SET COM_STATUS = 'F'");
  v.venda->TrataCabecalho("COMANDA");
  v.dialogos.expect({}, QStringLiteral("A comanda informada não foi encontrada!") + kAvisoFim).press("OK");
  v.entra("12");
  v.dialogos.verifyDone();
  EXPECT_TRUE(v.gravacao->itens.empty());

  v.inst.parametro("4.18.313", "Sim");
  v.venda->TrataCabecalho("COMANDA");
  v.entra("12");
  v.dialogos.verifyDone();
  EXPECT_EQ(v.gravacao->itens.size(), 2u);
}

// A tab whose customer owes an instalment beyond the company's grace days comes into the sale only with a
// supervisor's release, which is audited; refused, nothing of the tab is sold and the tab stays open.
TEST(Comanda, ATabOfACustomerWithOverdueInstalmentsNeedsARelease) {
  for (const bool libera : {false, true}) {
    SCOPED_TRACE(libera ? "released" : "refused");
    VendaComanda v;
    Database& db = v.inst.db();
    db.exec("UPDATE EMPRESA SET EMP_CARVENDA = 5 WHERE EMP_CODIGO = '01'");
    db.exec("UPDATE CLIENTE SET CLI_VCARENCIA = 'True' WHERE CLI_CODIGO = '000001'");
    db.exec(
        "INSERT INTO PEDIVEV (PEDVV_EMPRESA, PEDVV_NUMEROPED, PEDVV_CLIENTE, PEDVV_VENCDATA, PEDVV_DOCTO, PEDVV_VALOR, "
        "PEDVV_BAIXADOSN) VALUES ('01', '000050', '000001', :V, '000050-1', 30, 'N')",
        {{"V", QDate(2026, 3, 4)}});
    db.exec("INSERT INTO LOG (LOG_USUARIO, LOG_NIVEL) VALUES ('CAIO', '4.01.11.018')");
    v.venda->mostraSenha = [&](TFSenhaRiziza& d) {
      d.Liberado = libera;
      d.UsuarioAutorizador = libera ? "CAIO" : "";
    };
    v.venda->TrataCabecalho("COMANDA");
    v.dialogos.expect({}, QStringLiteral("Pedido Recusado,\rDébitos vencidos maior que a carência.") + kAvisoFim)
        .press("OK");
    if (!libera) v.dialogos.expect({}, QStringLiteral("Usuário sem permissão!") + kAvisoFim).press("OK");
    v.entra("12");
    v.dialogos.verifyDone();
    EXPECT_EQ(v.gravacao->itens.size(), libera ? 2u : 0u);
    EXPECT_EQ(v.status(), libera ? "F/000123" : "A/");
    EXPECT_EQ(
        v.gravacao->logs.filter("Débitos vencidos").join("\n"),
        libera ? "|000001|Permissão concedida pelo usuário: CAIO para vender com Débitos vencidos.|Venda Balcão " : "");
    EXPECT_FALSE(v.venda->sale.ImportandoComanda);
  }
}

}  // namespace
