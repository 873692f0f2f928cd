// The mini-keyboard map dialog over a real "MINITECLADO.TXT": what it loads, what it writes (every line of a
// fuller map kept), the required commands, the product shortcuts' barcodes, and the sale form's offer.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "platform/core/cp1252.h"
#include "riziza/configminiteclado.h"
#include "riziza/tests/vendateste.h"

namespace riziza::teste {
namespace {

const QString kTitulo = QStringLiteral("VENDRINO - Configuração de Mini Teclado");

const char* const kComandos[] = {
    "Leitura X=",      "SubTotal=",      "Seta Esquerda=",     "Seta Direita=",      "Cancela Item=",
    "Abre Venda=",     "Consulta Item=", "Seleciona Cliente=", "Seleciona Produto=", "Virgula=",
    "Apaga Caracter=", "Abre Gaveta=",   "Multiplica Item=",   "Desconto Item=",     "Troca Vendedor=",
    "Imprime Cheque=", "Operações=",     "Sair do Sistema="};

struct MiniTeclado : ::testing::Test {
  Venda v;
  vd::DialogScript& dialogos() { return *v.inst.dialogos; }
  QString mapa() {
    QFile f(v.inst.arquivo("MINITECLADO.TXT"));
    return f.open(QIODevice::ReadOnly) ? vd::cp1252::decode(f.readAll()) : QStringLiteral("<none>");
  }
  // Each command gets the letter of its position: a, b, c...
  static void preencheComandos(TFConfigMiniTeclado& d, int menos = -1) {
    for (int i = 0; i < 18; ++i) d.campos[i]->setText(i == menos ? QString() : QString(QChar(u'a' + i)));
  }
};

// A map of the fuller setup: the 26 known keys are loaded (one character, or 13 of a barcode; the last line of a
// key wins) and saving writes them in the map's order with every other line of the file kept after them.
TEST_F(MiniTeclado, LoadsTheKnownKeysAndRewritesTheMapKeepingEveryOtherLine) {
  QString origem = QStringLiteral("[CONFIGURACAO]\r\n");
  for (int i = 0; i < 18; ++i) origem += QString::fromUtf8(kComandos[i]) + QChar(u'A' + i) + "\r\n";
  origem +=
      "Leitura X=xy\r\nProduto1=7891000100103XYZ\r\nTecla Produto1=1\r\nCobrança2=DINHEIRO\r\n"
      "Tecla Cobrança2= d\r\nAbreCliente2=1\r\n\r\nAbreCaixa= c\r\n";
  v.inst.escreve("MINITECLADO.TXT", origem);
  TFConfigMiniTeclado d(*v.venda);
  EXPECT_EQ(d.campo("edtLeituraX")->text(), "x");
  EXPECT_EQ(d.campo("edtSubTotal")->text(), "B");
  EXPECT_EQ(d.campo("edtSair")->text(), "R");
  EXPECT_EQ(d.campo("edtcodproduto1")->text(), "7891000100103");
  EXPECT_EQ(d.campo("edtproduto1")->text(), "1");
  EXPECT_TRUE(d.campo("edtproduto2")->text().isEmpty());
  d.campo("edtproduto2")->setText("2");
  ASSERT_TRUE(d.FormClose());
  QString esperado = QStringLiteral("[CONFIGURACAO]\r\nLeitura X=x\r\n");
  for (int i = 1; i < 18; ++i) esperado += QString::fromUtf8(kComandos[i]) + QChar(u'A' + i) + "\r\n";
  esperado +=
      "Tecla Produto1=1\r\nTecla Produto2=2\r\nTecla Produto3=\r\nTecla Produto4=\r\n"
      "Produto1=7891000100103\r\nProduto2=\r\nProduto3=\r\nProduto4=\r\n"
      "Cobrança2=DINHEIRO\r\nTecla Cobrança2= d\r\nAbreCliente2=1\r\nAbreCaixa= c\r\n";
  EXPECT_EQ(mapa(), esperado);
}

// Without a map every field starts empty; each of the 18 commands is required before anything is written, and
// the dialog stays open on the first one missing.
TEST_F(MiniTeclado, EveryCommandIsRequiredBeforeTheMapIsWritten) {
  TFConfigMiniTeclado d(*v.venda);
  for (QLineEdit* e : d.campos) EXPECT_TRUE(e->text().isEmpty()) << e->objectName().toStdString();
  struct Caso {
    int vazio;
    const char* aviso;
  };
  for (const Caso& k : {Caso{0, "Campo Leitura X obrigatório"}, Caso{1, "Campo SubTotal obrigatório"},
                        Caso{9, "Campo Vírgula (,) obrigatório"}, Caso{17, "Campo Sair do Sistema obrigatório"}}) {
    SCOPED_TRACE(k.aviso);
    preencheComandos(d, k.vazio);
    caixa(dialogos(), DialogKind::Warning, kTitulo, QString::fromUtf8(k.aviso));
    EXPECT_FALSE(d.FormClose());
    dialogos().verifyDone();
    EXPECT_EQ(mapa(), "<none>");
  }
  // The same key for two commands is allowed, and no product shortcut is needed.
  preencheComandos(d);
  d.campo("edtSubTotal")->setText("a");
  EXPECT_TRUE(d.FormClose());
  EXPECT_TRUE(mapa().startsWith("[CONFIGURACAO]\r\nLeitura X=a\r\nSubTotal=a\r\n"));
  EXPECT_TRUE(mapa().endsWith("Produto3=\r\nProduto4=\r\n"));
}

// A map that cannot be written is reported and the dialog stays open.
TEST_F(MiniTeclado, AMapThatCannotBeWrittenIsReportedAndTheDialogStays) {
  ASSERT_TRUE(QDir(v.inst.pasta()).mkdir("MINITECLADO.TXT"));  // a folder where the file should go
  dialogos()
      .expect(kTitulo, std::nullopt)
      .act([](QDialog& dlg) { preencheComandos(static_cast<TFConfigMiniTeclado&>(dlg)); })
      .press("&OK")
      .check([](QDialog& dlg) { EXPECT_EQ(dlg.result(), vd::mrNone); });
  mensagem(dialogos(), [](const QString& m) {
    EXPECT_TRUE(m.startsWith("Erro ao gravar o arquivo MINITECLADO.TXT: ")) << m.toStdString();
  });
  v.venda->telas.abre("TFConfigMiniTeclado");
  dialogos().verifyDone();
}

// A shortcut's barcode must be one of the company's products; a blank one passes.
TEST_F(MiniTeclado, AShortcutsBarcodeMustBeAProductOfTheCompany) {
  TFConfigMiniTeclado d(*v.venda);
  struct Caso {
    int campo;
    const char* codigo;
    const char* aviso;  // null: accepted
  };
  const Caso casos[] = {
      {1, "7890000000000", "Produto não econtrado!!"},
      {3, "7890000000000", "Produto não encontrado!!"},
      {2, "", nullptr},
      {4, "7891000100103", nullptr},
  };
  for (const Caso& k : casos) {
    SCOPED_TRACE(k.campo);
    d.campo(QStringLiteral("edtcodproduto%1").arg(k.campo).toLatin1().constData())->setText(k.codigo);
    if (k.aviso) aviso(dialogos(), QString::fromUtf8(k.aviso));
    EXPECT_EQ(d.saiCodigoProduto(k.campo), k.aviso == nullptr);
    dialogos().verifyDone();
  }
  v.venda->sessao().Empresa.clear();
  d.campo("edtcodproduto4")->setText("7891000100103");
  aviso(dialogos(), "Empresa não foi preechida na tela principal, por favor verifique!");
  EXPECT_FALSE(d.saiCodigoProduto(4));
  dialogos().verifyDone();
}

// A key pressed in a command's field is recorded as its value, one character.
TEST_F(MiniTeclado, TheKeyPressedIsTheCommandsValue) {
  TFConfigMiniTeclado d(*v.venda);
  QTest::keyClick(d.campo("edtAbreVenda"), Qt::Key_V, Qt::NoModifier);
  QTest::keyClick(d.campo("edtAbreVenda"), Qt::Key_W, Qt::NoModifier);
  EXPECT_EQ(d.campo("edtAbreVenda")->text(), "w");
}

// The sale form without a map offers to configure it; the map written is the one the sale then uses.
TEST_F(MiniTeclado, TheSaleFormsOfferConfiguresTheMapAndUsesIt) {
  v.venda->estacao().MiniTeclado = true;
  dialogos()
      .expect(std::nullopt,
              "Arquivo de Configuração MINITECLADO.TXT não encontrado.\rDeseja Configurar o Miniteclado Agora?")
      .answer(vd::MsgDlgBtn::Yes);
  dialogos()
      .expect(kTitulo, std::nullopt)
      .act([](QDialog& dlg) {
        auto& d = static_cast<TFConfigMiniTeclado&>(dlg);
        preencheComandos(d);
        d.campo("edtproduto1")->setText("1");
        d.campo("edtcodproduto1")->setText("7891000100103");
      })
      .press("&OK");
  v.venda->CarregaMiniTeclado();
  dialogos().verifyDone();
  EXPECT_TRUE(v.venda->estacao().MiniTeclado);
  EXPECT_EQ(v.venda->mini.TeclaLeituraX, "a");
  EXPECT_EQ(v.venda->mini.TeclaSairSistema, "r");
  EXPECT_EQ(v.venda->mini.TeclaProduto1, "1");
  EXPECT_EQ(v.venda->mini.MiniProduto1, "7891000100103");
}

}  // namespace
}  // namespace riziza::teste
