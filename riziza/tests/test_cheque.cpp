// Cheque printing: the places of "CHEQUE.TXT", the checks of the dialog, the cheque station of the "ORBE" printer
// with its magnetic line and the cheque register, and the command library of the "TERMOPRINTER" printer.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>

#include "platform/devices/dataregismfd.h"
#include "platform/devices/orbeecf.h"
#include "platform/ui/editmask.h"
#include "riziza/cheque.h"
#include "riziza/tests/vendafiscal.h"

namespace riziza::teste {
namespace {

using vd::devices::EmulatedDLLG2;
using vd::devices::EmulatedOrbeECF;

// Bank 237 in two sections one after the other, then bank 001's and a third section of 237 past it; a key in lower
// case, one after blanks, a blank after "=".
const char* const kArquivo =
    "[237] BRADESCO\r\n"
    "ColunaNumerico=15\r\n"
    "LinhaNumerico=2\r\n"
    "colunacidade=99\r\n"
    "  ColunaDia=98\r\n"
    "[237]\r\n"
    "ColunaNumerico=16\r\n"
    "ColunaCidade= 30\r\n"
    "LinhaCidade=12\r\n"
    "[001]\r\n"
    "ColunaNumerico=40\r\n"
    "[237]\r\n"
    "ColunaAno=77\r\n";

// The magnetic line of a cheque of bank 237, branch 1234, clearing 018, cheque 000123, account 45678-9.
const QString kCmc7 = "<2371234<X018000123>123456456789:XX";

// A sale screen of the given model on 10/03/2026, its company in Curitiba, with the cheque places file.
struct Cheques : VendaFiscal {
  explicit Cheques(const char* modelo) : VendaFiscal(QString::fromLatin1(modelo)) {
    inst.escreve("CHEQUE.TXT", kArquivo);
    inst.ajusta("UPDATE EMPRESA SET EMP_CIDADE = 'CURITIBA' WHERE EMP_CODIGO = '01'");
    venda->setPanel(6, "10/03/2026");
    venda->VPedv_Cliente->setText("000002");
    venda->sale.NumeroPedido = "000777";
  }
  EmulatedOrbeECF& orbe() { return dynamic_cast<EmulatedOrbeECF&>(*venda->devices.orbe); }
  EmulatedDLLG2& dllg2() { return dynamic_cast<EmulatedDLLG2&>(*venda->devices.dllg2); }
  // The dialog with the bank, date and amount typed.
  std::unique_ptr<TFCheque> dialogo(const QString& banco, const QString& data, const QString& valor) {
    auto d = std::make_unique<TFCheque>(*venda);
    d->FormShow();
    d->edtCpfCnpj->setText("12345678909");
    if (!banco.isNull()) d->edtBanco->setText(banco);
    d->edtNCheque->setText("000555");
    d->mskData->setMaskedText(data);
    d->edtValor->setText(valor);
    return d;
  }
  std::vector<Row> registro() {
    return inst.db().select(
        "SELECT CH_NUMERO, CH_PNUMEROPED, CH_PCLIENTE, CH_PVENCDATA, CH_BANCO, CH_NUMEROCHEQUE, CH_VALOR, CH_SAIDA, "
        "CH_DESTINO, CH_ENTRADA, CH_CODAGENCIA, CH_COMPENSACAO, CH_CODCONTACORRENTE, CH_CNPJCPF FROM CONTCHEQUE "
        "ORDER BY CH_NUMERO");
  }
};

TEST(Cheque, PlacesOfABankInTheFile) {
  Cheques t("TERMOPRINTER");
  const QString arquivo = arquivocheque::Caminho();
  ASSERT_FALSE(arquivo.isEmpty());
  EXPECT_EQ(arquivocheque::Bancos(arquivo), QStringList({"237", "237", "001", "237"}));
  // The next section of the same bank goes on with it, another bank's ends it; the key in another case or after
  // blanks is not one; the blank after "=" belongs to the value.
  const std::map<QString, QString> esperado{
      {"ColunaNumerico", "16"}, {"LinhaNumerico", "2"}, {"ColunaCidade", " 30"}, {"LinhaCidade", "12"}};
  EXPECT_EQ(arquivocheque::Coordenadas(arquivo, "237"), esperado);
  EXPECT_EQ(arquivocheque::Coordenadas(arquivo, "001"), (std::map<QString, QString>{{"ColunaNumerico", "40"}}));
  EXPECT_TRUE(arquivocheque::Coordenadas(arquivo, "1").empty());
}

// The data is checked before anything is printed: the bank (except on the "ORBE" printer, which reads it from the
// cheque), the date, the amount; a quote prints nothing and leaves the dialog open; a file gone at the print closes it.
TEST(Cheque, DataCheckedBeforeThePrint) {
  struct Caso {
    const char* nome;
    const char* modelo;
    QString banco, data, valor;
    QString recusa;  // empty: no box
    bool conectada = true;
    bool semArquivo = false;
    bool fecha = false;
  };
  const Caso casos[] = {
      {"bank typed short", "TERMOPRINTER", "1", "10/03/2026", "150,00", "Banco não cadastrado!"},
      {"date", "TERMOPRINTER", "237", "31/02/2026", "150,00", "Data Inválida!"},
      {"amount", "ORBE", "1", "10/03/2026", "0", "O valor do cheque deve ser maior que zero!"},
      {"a quote", "TERMOPRINTER", "237", "10/03/2026", "150,00", {}, false},
      {"file gone", "ORBE", "1", "10/03/2026", "150,00",
       "O arquivo CHEQUE.TXT não foi encontrado no diretório do executável!", true, true, true},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    Cheques t(c.modelo);
    t.venda->estacao().ImpressoraConectada = c.conectada;
    auto d = t.dialogo(c.banco, c.data, c.valor);
    d->show();
    if (c.semArquivo) QFile::remove(arquivocheque::Caminho());
    if (!c.recusa.isEmpty()) caixa(*t.dialogos, DialogKind::Error, "Venda Balcão", c.recusa);
    d->btnImprimir->click();
    t.dialogos->verifyDone();
    EXPECT_EQ(d->isVisible(), !c.fecha);
    EXPECT_TRUE(t.dllg2().cheques().empty());
    EXPECT_TRUE(t.orbe().chequesImpressos().empty());
    EXPECT_TRUE(t.registro().empty());
  }
}

// On the "ORBE" printer the cheque's magnetic line fills the bank fields; the operator is asked to insert a cheque
// until one stands in the station; the shop is the payee, its city and the holder's tax number go with it, and the
// cheque is recorded: "000000" the first, the next one after it; a cheque dated the sale's day has left already.
TEST(Cheque, OrbeStationPrintsAndTheRegisterKeepsEachCheque) {
  Cheques t("ORBE");
  t.orbe().insereCheque(kCmc7);
  auto d = t.dialogo(QString(), "10/03/2026", "150,00");
  EXPECT_EQ(d->edtBanco->text(), "237");
  EXPECT_EQ(d->edtAgencia->text(), "1234");
  EXPECT_EQ(d->edtComp->text(), "018");
  EXPECT_EQ(d->edtNCheque->text(), "000555");  // typed over the line's 000123
  EXPECT_EQ(d->edtConta->text(), "45678");
  EXPECT_EQ(d->edtDV->text(), "9");
  d->btnImprimir->click();
  ASSERT_EQ(t.orbe().chequesImpressos().size(), 1u);
  const vd::devices::ChequeOrbe& impresso = t.orbe().chequesImpressos().front();
  EXPECT_EQ(impresso.banco, "237");
  EXPECT_DOUBLE_EQ(impresso.valor, 150.0);
  EXPECT_EQ(impresso.data, QDate(2026, 3, 10));
  EXPECT_EQ(impresso.favorecido, "LOJA CENTRO");
  EXPECT_EQ(impresso.cidade, "CURITIBA");
  EXPECT_EQ(impresso.observacao, "12345678909");
  EXPECT_EQ(d->result(), QDialog::Accepted);

  // The station is empty now: the second cheque, dated later, is asked for.
  auto segundo = t.dialogo("341", "15/04/2026", "80,50");
  t.dialogos->expect(std::nullopt, "Favor inserir o cheque e pressionar OK")
      .check([&](QDialog&) { t.orbe().insereCheque(kCmc7); })
      .answer(vd::MsgDlgBtn::OK);
  segundo->btnImprimir->click();
  t.dialogos->verifyDone();
  ASSERT_EQ(t.orbe().chequesImpressos().size(), 2u);

  const std::vector<Row> r = t.registro();
  ASSERT_EQ(r.size(), 2u);
  const struct {
    const char *numero, *banco, *vencimento;
    double valor;
    bool saiu;
  } esperados[] = {{"000000", "237", "2026-03-10", 150.0, true}, {"000001", "341", "2026-04-15", 80.5, false}};
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    const Row& l = r[i];
    EXPECT_EQ(s(l, "CH_NUMERO"), esperados[i].numero);
    EXPECT_EQ(s(l, "CH_PNUMEROPED"), "000777");
    EXPECT_EQ(s(l, "CH_PCLIENTE"), "000002");
    EXPECT_EQ(l.value("CH_PVENCDATA").toDate(), QDate::fromString(esperados[i].vencimento, Qt::ISODate));
    EXPECT_EQ(s(l, "CH_BANCO"), esperados[i].banco);
    EXPECT_EQ(s(l, "CH_NUMEROCHEQUE"), "000555");
    EXPECT_DOUBLE_EQ(l.value("CH_VALOR").toDouble(), esperados[i].valor);
    EXPECT_EQ(l.value("CH_ENTRADA").toDate(), QDate(2026, 3, 10));
    // A later cheque keeps the database's empty date.
    EXPECT_EQ(l.value("CH_SAIDA").toDate() == QDate(2026, 3, 10), esperados[i].saiu);
    EXPECT_EQ(l.value("CH_DESTINO").isNull(), !esperados[i].saiu);
    // The second cheque's bank fields were typed: only its bank.
    EXPECT_EQ(s(l, "CH_CODAGENCIA"), i == 0 ? "1234" : "");
    EXPECT_EQ(s(l, "CH_COMPENSACAO"), i == 0 ? "018" : "");
    EXPECT_EQ(s(l, "CH_CODCONTACORRENTE"), i == 0 ? "45678" : "");
    EXPECT_EQ(s(l, "CH_CNPJCPF"), "12345678909");
  }
}

// A cheque the operator does not insert, one the station refuses, and one the register cannot keep (an account longer
// than its column) is neither printed nor recorded, and the dialog stays for another try.
TEST(Cheque, OrbeChequeNotPrintedIsNotRecordedAndOneNotRecordedIsNotPrinted) {
  enum Caso { NaoInserido, Recusado, ContaLonga };
  for (const Caso c : {NaoInserido, Recusado, ContaLonga}) {
    SCOPED_TRACE(c);
    Cheques t("ORBE");
    auto d = t.dialogo("237", "10/03/2026", "150,00");
    d->show();
    if (c == NaoInserido) {
      t.dialogos->expect(std::nullopt, "Favor inserir o cheque e pressionar OK").answer(vd::MsgDlgBtn::Cancel);
    } else {
      t.orbe().insereCheque(kCmc7);
      if (c == Recusado) t.orbe().falhaEm("ImprimeCheque");
      if (c == ContaLonga) d->edtConta->setText("12345678");
      caixa(*t.dialogos, DialogKind::Error, std::nullopt, std::nullopt);
    }
    d->btnImprimir->click();
    t.dialogos->verifyDone();
    EXPECT_TRUE(t.orbe().chequesImpressos().empty());
    EXPECT_TRUE(t.registro().empty());
    EXPECT_TRUE(d->isVisible());
  }
}

// On the "TERMOPRINTER" printer the library gets the amount, city, date and payee, then the bank's thirteen places
// in their order (empty where the file has none) and the wait; the cheque is handed back and the channel closed.
// Nothing goes into the register on this printer.
TEST(Cheque, TermoprinterPrintsAtTheFilesPlaces) {
  Cheques t("TERMOPRINTER");
  auto d = t.dialogo("237", "10/03/2026", "150,50");
  d->btnImprimir->click();
  ASSERT_EQ(t.dllg2().cheques().size(), 1u);
  const EmulatedDLLG2::Parametros esperado{
      {"Valor", "150,5"},          {"Cidade", "CURITIBA"},    {"Data", "10/03/2026"},  {"Favorecido", "LOJA CENTRO"},
      {"ColunaNumerico", "16"},    {"LinhaNumerico", "2"},    {"ColunaExtenso1", ""},  {"LinhaExtenso1", ""},
      {"ColunaExtenso2", ""},      {"LinhaExtenso2", ""},     {"ColunaFavorecido", ""}, {"LinhaFavorecido", ""},
      {"ColunaCidade", " 30"},     {"LinhaCidade", "12"},     {"ColunaDia", ""},       {"ColunaMes", ""},
      {"ColunaAno", ""},           {"TempoEspera", "120"},
  };
  EXPECT_EQ(t.dllg2().cheques().front(), esperado);
  EXPECT_EQ(t.dllg2().documentosExpulsos(), 1);
  EXPECT_TRUE(t.dllg2().canaisAbertos().empty());
  EXPECT_EQ(d->result(), QDialog::Accepted);
  EXPECT_TRUE(t.registro().empty());
}

// The driver that does not start, a printer busy beyond its tries and a refused command each say so; the cheque is
// not handed back, the channel is closed all the same (the port stays free) and the dialog stays open.
TEST(Cheque, TermoprinterFailuresAreToldAndFreeThePort) {
  struct Caso {
    const char* nome;
    int falhaInicio;
    vd::devices::FiscalFaults falhas;
    std::optional<QString> titulo, texto;
  };
  const Caso casos[] = {
      {"driver", -1, {}, "VENDRINO - Venda Balcão (ERRO) ", "Erro ao iniciar porta de comunicação"},
      {"busy", 0, {.busyTimes = 11}, "VENDRINO - Venda Balcão (ERRO) ",
       "Existe um comando em execução, impossível executar"},
      {"refused", 0, {.refuseCommand = 1}, std::nullopt, std::nullopt},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    Cheques t("TERMOPRINTER");
    t.dllg2().falhaInicio = c.falhaInicio;
    auto d = t.dialogo("237", "10/03/2026", "150,00");
    d->show();
    t.ecf->setFaults(c.falhas);
    caixa(*t.dialogos, DialogKind::Error, c.titulo, c.texto);
    d->btnImprimir->click();
    t.dialogos->verifyDone();
    EXPECT_TRUE(t.dllg2().cheques().empty());
    EXPECT_EQ(t.dllg2().documentosExpulsos(), 0);
    EXPECT_TRUE(t.dllg2().canaisAbertos().empty());
    EXPECT_TRUE(d->isVisible());
  }
}

// The mini keyboard's cheque key opens the dialog, with the cheque's magnetic line read, when the file is there and
// says so when it is not.
TEST(Cheque, TheSaleScreenOpensTheDialogOnlyWithTheFile) {
  Cheques t("ORBE");
  t.venda->estacao().MiniTeclado = true;
  t.venda->mini.TeclaImprimeCheque = "Q";
  auto tecla = [&] {
    int key = Qt::Key_Q;
    t.venda->FormKeyDown(key, Qt::NoModifier);
  };
  t.orbe().insereCheque(kCmc7);
  t.dialogos->expect(TFCheque::titulo(), std::nullopt).check([](QDialog& d) {
    auto* c = dynamic_cast<TFCheque*>(&d);
    ASSERT_TRUE(c);
    EXPECT_EQ(c->BancosCheque, QStringList({"237", "237", "001", "237"}));
    EXPECT_EQ(c->mskData->maskedText(), "10/03/2026");
    EXPECT_EQ(c->edtBanco->text(), "237");  // read from the cheque in the station
  }).closeBox();
  tecla();
  t.dialogos->verifyDone();
  QFile::remove(arquivocheque::Caminho());
  mensagem(*t.dialogos, "O arquivo CHEQUE.TXT não foi encontrado no diretório do executável!");
  tecla();
  t.dialogos->verifyDone();
}

}  // namespace
}  // namespace riziza::teste
