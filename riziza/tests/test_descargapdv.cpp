// The on-line unload of an off-line point of sale on embedded Firebird: the order's file with its fiscal
// documents, the deletion and cash files, the field forms of the data lines, the carrying of complete files to
// the server folder (and the waiting of those it cannot take), and the order list's unload after a change.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QProgressBar>
#include <QTest>

#include "platform/core/cp1252.h"
#include "riziza/conspedidob.h"
#include "riziza/descargapdv.h"
#include "riziza/descargapdv_p.h"
#include "riziza/gravacao.h"
#include "riziza/processacarga.h"
#include "riziza/processaimagens.h"
#include "riziza/tests/vendateste.h"
#include "shared/dialogos.h"

namespace riziza::teste {
namespace {

const QString kJanela = QStringLiteral("VENDRINO - Processando Carga do PDV, Aguarde...");
// The fixture's clock stands at 10/03/2026 10:00:00 and its register is "001".
const QString kArquivo = QStringLiteral("0310100000.001");

// Order 000100 with two items, a payment and its NFC-e (one item, one due date) on an off-line point of sale
// whose load-file folder is "C:\Servidor".
struct Descarga : ::testing::Test {
  Venda v;
  Database& db() { return v.inst.db(); }

  Descarga() {
    v.inst.parametro("4.18.405", "Sim");
    v.venda->estacao().CaminhoCarga = "C:\\Servidor";
    db().exec(
        "INSERT INTO PEDIVE (PEDV_EMPRESA, PEDV_NUMERO, PEDV_DATA, PEDV_CAIXA, PEDV_NF, PEDV_STATUS, "
        "PEDV_CLIENTE, PEDV_PORDESCONTO) VALUES ('01', '000100', :D, '001', 'True', 'F', '000001', 12.5)",
        {{"D", Instalacao::hoje()}});
    for (int seq : {1, 2})
      db().exec(
          "INSERT INTO PEDIVEI (PEDVI_EMPRESA, PEDVI_NUMEROPED, PEDVI_PRODUTO, PEDVI_SEQUENCIA, PEDVI_QTDE, "
          "PEDVI_VALORUNIT) VALUES ('01', '000100', '0000001', :S, 1.5, 21.9)",
          {{"S", seq}});
    db().exec(
        "INSERT INTO PEDIVEV (PEDVV_EMPRESA, PEDVV_NUMEROPED, PEDVV_CLIENTE, PEDVV_VENCDATA, PEDVV_DOCTO, "
        "PEDVV_VALOR, PEDVV_COBRANCA) VALUES ('01', '000100', '000001', :D, '000100', 65.7, 'DINHEIRO')",
        {{"D", Instalacao::hoje()}});
    db().exec(
        "INSERT INTO NFISCAL (NF_EMPRESA, NF_NUMERO, NF_TIPO, NF_PEDIDO, NF_VALOR, NF_CAMINHONFE) VALUES "
        "('01', '000123', 'NC', '000100', 65.7, 'C:\\XML\\nota.xml')");
    db().exec(
        "INSERT INTO NFITENS (NFI_EMPRESA, NFI_CODIGO, NFI_TIPO, NFI_SEQI, NFI_PRODUTO, NFI_VLRUNIT, NFI_QTDE) "
        "VALUES ('01', '000123', 'NC', 1, '0000001', 21.9, 3)");
    db().exec(
        "INSERT INTO NFVENCS (NFV_EMPRESA, NFV_NF, NFV_TIPO, NFV_DOCTO, NFV_VENCDATA, NFV_VALOR) VALUES ('01', "
        "'000123', 'NC', '000123', :D, 65.7)",
        {{"D", Instalacao::hoje()}});
  }
  QString servidor() { return v.inst.arquivo("drives/C/Servidor/DescargaPDV"); }
  QString local() { return v.inst.arquivo("DescargaPDV"); }
  static QStringList linhas(const QString& caminho) {
    QFile f(caminho);
    if (!f.open(QIODevice::ReadOnly)) return {};
    const QString t = vd::cp1252::decode(f.readAll());
    EXPECT_TRUE(t.endsWith("\r\n"));
    QStringList l = t.split("\r\n");
    l.removeLast();
    return l;
  }
  static void grava(const QString& caminho, const QStringList& l) {
    QFile f(caminho);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(vd::cp1252::encode(l.join("\r\n") + "\r\n"));
  }
  QStringList arquivos(const QString& pasta) { return QDir(pasta).entryList(QDir::Files, QDir::Name); }
  bool descarrega(const QString& modo = "PEDIDO", const QString& exclusao = {}) {
    return DescargaPDVOnline(*v.venda, modo, "000100", "10/03/2026", "001", exclusao, true);
  }
};

TEST_F(Descarga, AnOrdersFileCarriesTheOrderAndItsFiscalDocumentsToTheServer) {
  EXPECT_TRUE(descarrega());
  EXPECT_TRUE(arquivos(local()).isEmpty());
  ASSERT_EQ(arquivos(servidor()), QStringList{kArquivo});
  const QStringList l = linhas(servidor() + "/" + kArquivo);
  QStringList secoes;
  for (int i = 1; i < l.size(); i += 2) secoes << l[i];
  EXPECT_EQ(l.first(), "4");  // the header and the three fiscal rows; items and payments are not counted
  EXPECT_EQ(secoes, QStringList({"[Pedive]", "[Pedivei]", "[Pedivei]", "[Pedivev]", "[NFISCAL]", "[NFITENS]",
                                 "[NFVENCS]", "[FIM]"}));
  const std::pair<int, int> larguras[] = {{2, 1544}, {4, 1204}, {8, 879}, {10, 4432}, {12, 674}, {14, 120}};
  for (const auto& [i, largura] : larguras) EXPECT_EQ(l[i].size(), largura) << l[i - 1].toStdString();
  EXPECT_TRUE(
      l[2].startsWith("01000100000001"
                      "10/03/2026"))
      << l[2].toStdString();
  EXPECT_EQ(l[2].mid(128, 20), "12,5                ");  // the discount in its text form
  EXPECT_EQ(l[4].mid(15, 20), "00000000000000000100");   // the sequence in hundredths
  EXPECT_EQ(l[10].mid(0, 10), "01000123NC");
  EXPECT_EQ(
      asText(
          db().selectFirst("PEDV_DESCARGAPDV", "FROM PEDIVE WHERE PEDV_NUMERO = '000100'")->value("PEDV_DESCARGAPDV")),
      "True");
  EXPECT_EQ(v.gravacao->logs.mid(v.gravacao->logs.size() - 2),
            QStringList({"000100|000001|Geração de descarga do pedido: 000100, ocorrida com sucesso!|Venda Balcão ",
                         "||Geração do arquivo de descarga on-line ocorrida em 10/03/2026|Venda Balcão "}));
  EXPECT_EQ(v.inst.dialogos->modelessShown(), QStringList{kJanela});
}

// A deletion file has four lines and flags nothing; a day without cash entries or cheques gives two lines.
TEST_F(Descarga, DeletionAndEmptyCashFilesHaveTheirFewLines) {
  EXPECT_TRUE(descarrega("PEDIDO", "EXCLUSAO"));
  EXPECT_EQ(linhas(servidor() + "/" + kArquivo), QStringList({"1", "[EXCLUSAO]", "01000100001", "[FIM]"}));
  EXPECT_TRUE(asText(db().selectFirst("PEDV_DESCARGAPDV", "FROM PEDIVE")->value("PEDV_DESCARGAPDV")).isEmpty());
  QFile::remove(servidor() + "/" + kArquivo);
  EXPECT_TRUE(descarrega("CAIXA"));
  EXPECT_EQ(linhas(servidor() + "/" + kArquivo), QStringList({"0", "[FIM]"}));
  // Another mode writes nothing but still carries what waits.
  QFile::remove(servidor() + "/" + kArquivo);
  EXPECT_FALSE(descarrega("OUTRO"));
  EXPECT_TRUE(arquivos(servidor()).isEmpty());
  EXPECT_EQ(v.gravacao->logs.last(), "||Geração do arquivo de descarga on-line ocorrida em 10/03/2026|Venda Balcão ");
}

// Without the server folder the file waits in the local one after four attempts a second apart; the next call
// carries it with its own. A file without its end line is marked and never sent.
TEST_F(Descarga, FilesTheServerCannotTakeWaitAndIncompleteOnesStay) {
  QDir().mkpath(v.inst.arquivo("drives/C"));
  grava(v.inst.arquivo("drives/C/ocupado"), {"x"});
  v.venda->estacao().CaminhoCarga = "C:\\ocupado";  // a file, not a folder: the server cannot be reached
  EXPECT_TRUE(descarrega());
  EXPECT_EQ(arquivos(local()), QStringList{kArquivo});
  EXPECT_EQ(v.inst.sono->pauses, std::vector<int>({1000, 1000, 1000}));
  EXPECT_EQ(v.gravacao->logs.last(),
            "000100|000001|Geração de descarga do pedido: 000100, ocorrida com sucesso!|Venda Balcão ");

  grava(local() + "/0309120000.001", {"1", "[Pedive]", "Erro ao gerar linha PEDIVE: x"});
  v.venda->estacao().CaminhoCarga = "C:\\Servidor";
  v.inst.relogio->advanceMs(5000);
  EXPECT_TRUE(descarrega("PEDIDO", "EXCLUSAO"));
  EXPECT_EQ(arquivos(servidor()), QStringList({kArquivo, "0310100008.001"}));
  EXPECT_EQ(arquivos(local()), QStringList{"0309120000.001"});
  EXPECT_EQ(linhas(local() + "/0309120000.001"), QStringList({"1", "[Pedive]", "Erro ao gerar linha PEDIVE: x",
                                                              "ARQUIVO NÃO SERÁ ENVIADO POIS É INVÁLIDO!"}));
}

TEST(DescargaCampos, EachFieldTakesItsFormAndWidth) {
  using namespace descarga;
  struct Caso {
    const char* nome;
    Campo campo;
    QVariant valor;
    const char* esperado;
  };
  const Caso casos[] = {
      {"text padded", {"C", 6, Tipo::Texto, Forma::Texto}, QString("AB"), "AB    "},
      {"text cut", {"C", 3, Tipo::Texto, Forma::Texto}, QString("ABCDEF"), "ABC"},
      {"null text", {"C", 4, Tipo::Texto, Forma::Texto}, QVariant(), "    "},
      {"date", {"C", 10, Tipo::Data, Forma::Texto}, QDate(2026, 3, 5), "05/03/2026"},
      {"time", {"C", 8, Tipo::Hora, Forma::Texto}, QTime(14, 30, 5), "14:30:05"},
      {"real with a decimal comma", {"C", 6, Tipo::Real, Forma::Texto}, 12.5, "12,5  "},
      {"whole real", {"C", 4, Tipo::Real, Forma::Texto}, 100.0, "100 "},
      {"integer", {"C", 4, Tipo::Inteiro, Forma::Texto}, -7, "-7  "},
      {"hundredths", {"C", 20, Tipo::Real, Forma::Centesimos}, 12.5, "00000000000000001250"},
      {"hundredths of an entry number", {"C", 20, Tipo::Inteiro, Forma::Centesimos}, 7, "00000000000000000700"},
      {"null hundredths", {"C", 20, Tipo::Real, Forma::Centesimos}, QVariant(), "00000000000000000000"},
      {"thousandths", {"C", 20, Tipo::Real, Forma::Milesimos}, 1.5, "00000000000000001500"},
      {"negative thousandths lose their last digit",
       {"C", 20, Tipo::Real, Forma::Milesimos},
       -1.5,
       "-0000000000000000150"},
  };
  for (const Caso& k : casos) {
    const Secao s{"[X]", "X", std::span<const Campo>(&k.campo, 1)};
    EXPECT_EQ(linha(s, {{"C", k.valor}}), QString::fromUtf8(k.esperado)) << k.nome;
  }
  const Campo c{"FALTA", 2, Tipo::Texto, Forma::Texto};
  EXPECT_THROW(linha(Secao{"[X]", "X", std::span<const Campo>(&c, 1)}, {{"C", 1}}), std::exception);
}

TEST(ProcessaCarga, TheOverallProgressEnlargesTheWindow) {
  TFProcessaCarga w;
  EXPECT_EQ(w.height(), 95);
  w.ExibeProgressoGeral(true);
  EXPECT_EQ(w.height(), 170);
  EXPECT_FALSE(w.GroupBox3->isHidden());
  w.ExibeProgressoGeral(false);
  EXPECT_EQ(w.height(), 133);
  EXPECT_TRUE(w.GroupBox3->isHidden());
}

// The picture copy's window stands over the middle of the sale form and only its user closes it.
TEST(ProcessaImagens, CentredOnItsOwnerAndNotClosedByTheOperator) {
  QWidget dono;
  dono.setGeometry(100, 50, 1024, 768);
  TFProcessaImagens w(&dono);
  w.Gauge1->setMaximum(3);
  w.show();
  EXPECT_EQ(w.size(), QSize(361, 40));
  EXPECT_EQ(w.geometry().center(), dono.geometry().center());
  EXPECT_EQ(w.Gauge1->value(), 0);
  QTest::keyClick(&w, Qt::Key_Escape);
  EXPECT_TRUE(w.isVisible());
  w.accept();
  EXPECT_FALSE(w.isVisible());
}

// The order list of an off-line point of sale sends the cancelled order to the server at once.
TEST_F(Descarga, TheOrderListSendsACancelledOrder) {
  db().exec("INSERT INTO LOG (LOG_USUARIO, LOG_NIVEL) VALUES ('ANA', '4.19.02.022')");
  db().exec("UPDATE PEDIVE SET PEDV_REPRESENTANTE = '0001'");
  db().exec("DELETE FROM NFISCAL");
  v.venda->gravacao = std::make_shared<GravacaoRiziza>();
  TFCons_PedidoB d(*v.venda);
  ASSERT_EQ(d.pedidos().size(), 1);
  pergunta(*v.inst.dialogos, ::funcoes::kTituloVendaBalcao,
           QStringLiteral("Você tem certeza de que deseja cancelar este cupom ?"), true);
  d.EmFinalizao1Click();
  v.inst.dialogos->verifyDone();
  const QStringList l = linhas(servidor() + "/" + kArquivo);
  ASSERT_GE(l.size(), 3);
  EXPECT_EQ(l[2].mid(615, 1), "C");  // PEDV_STATUS: the file carries the cancellation
  EXPECT_EQ(l.last(), "[FIM]");
}

}  // namespace
}  // namespace riziza::teste
