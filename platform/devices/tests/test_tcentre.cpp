// The Transaction Centre's exchange files against a client of ours on a temporary folder: the request as
// the client takes it, the reply read into its fields and removed, a declined payment, a client that never
// answers, a malformed reply, and the line rules of replies and of the operator table.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "platform/core/clock.h"
#include "platform/core/cp1252.h"
#include "platform/core/paths.h"
#include "platform/devices/tcentre.h"
#include "platform/devices/tcentreemulado.h"

using namespace vd::devices;
using vd::Currency;

namespace {

void escreve(const QString& arquivo, const QString& texto) {
  QDir().mkpath(QFileInfo(arquivo).absolutePath());
  vd::writeFileAtomic(arquivo, vd::cp1252::encode(texto));
}

QStringList arquivos(const QString& pasta) {
  return QDir(pasta).entryList(QDir::Files, QDir::Name);
}

// A folder with the client standing in as the program's sleeper.
struct Pasta {
  QTemporaryDir dir;
  std::shared_ptr<EmulatedTrnCentre> cliente = std::make_shared<EmulatedTrnCentre>(dir.path());
  TrnCentre trn{dir.path() + "/"};
  Pasta() { vd::setSleeper(cliente); }
  ~Pasta() { vd::setSleeper(nullptr); }
  QString req() const { return dir.path() + "/Req"; }
  QString resp() const { return dir.path() + "/Resp"; }
};

QStringList pagamento(const QString& nsu, Currency valor) {
  return {TrnCentre::linha(0, 0, "0200"), TrnCentre::linha(11, 0, "900300"),
          TrnCentre::linha(1, 0, nsu),    TrnCentre::linha(40, 0, "VIDALINK"),
          TrnCentre::linha(941, 0, "1"),  TrnCentre::linha(3, 0, TrnCentre::centavos(valor))};
}

QStringList fechamento(const char* tipo, const QString& nsu, const QString& nsuAdmin) {
  return {TrnCentre::linha(0, 0, tipo), TrnCentre::linha(11, 0, "800300"), TrnCentre::linha(1, 0, nsu),
          TrnCentre::linha(12, 0, nsuAdmin)};
}

}  // namespace

TEST(TrnCentre, ExchangeNamesAndAmounts) {
  EXPECT_EQ(TrnCentre::nomeTroca("000123", "1"), "00000123_001");
  EXPECT_EQ(TrnCentre::nomeTroca("98765432", "042"), "98765432_042");
  EXPECT_EQ(TrnCentre::nomeTroca("12A", "1"), "");
  EXPECT_EQ(TrnCentre::nomeTroca("123", ""), "");

  const struct {
    const char* valor;
    const char* centavos;
  } envio[] = {
      {"12.50", "0001250"}, {"12", "0001200"}, {"1234.56", "0123456"}, {"0.005", "0000001"}, {"123456.78", "12345678"}};
  for (const auto& c : envio)
    EXPECT_EQ(TrnCentre::centavos(*Currency::parse(QString::fromLatin1(c.valor))), c.centavos) << c.valor;

  const struct {
    const char* texto;
    std::optional<double> valor;
  } retorno[] = {{"0001234", 12.34}, {"01500", 15.0},         {"123456", 0.0},
                 {"", std::nullopt}, {"12,34", std::nullopt}, {"00012 4", std::nullopt}};
  for (const auto& c : retorno) {
    const auto v = TrnCentre::ValorRetorno(QString::fromLatin1(c.texto));
    ASSERT_EQ(v.has_value(), c.valor.has_value()) << c.texto;
    if (v) EXPECT_DOUBLE_EQ(v->toDouble(), *c.valor) << c.texto;
  }

  EXPECT_EQ(TrnCentre::AjustaTexto("VISA", 6), "VISA  ");
  EXPECT_EQ(TrnCentre::AjustaTexto("MASTERCARD", 6), "MASTER");
}

TEST(TrnCentre, ApprovedPaymentHandedOverReadRemovedThenConfirmed) {
  Pasta p;
  EmulatedTrnCentre::Roteiro r;
  r.comprovante = {"VIA ESTABELECIMENTO", "", "TOTAL R$ 12,50"};
  p.cliente->roteiro(r);

  ASSERT_TRUE(p.trn.enviaRequisicao("000123", "1", pagamento("000123", Currency::parse(u"12.5").value())))
      << p.trn.erro.toStdString();
  EXPECT_EQ(p.trn.nomeAtual(), "00000123_001");
  // Only the handed-over name is there; the client has not run yet.
  EXPECT_EQ(arquivos(p.req()), QStringList{"00000123_001.001"});
  QFile f(p.req() + "/00000123_001.001");
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_EQ(f.readAll(),
            "000-000 = 0200\r\n011-000 = 900300\r\n001-000 = 000123\r\n040-000 = VIDALINK\r\n941-000 = 1\r\n"
            "003-000 = 0001250\r\n");
  f.close();

  const auto resposta = p.trn.aguardaResposta();
  ASSERT_TRUE(resposta) << p.trn.erro.toStdString();
  EXPECT_EQ(resposta->status(), "00");
  EXPECT_EQ(resposta->campo("012-000"), "000000000001");
  EXPECT_EQ(TrnCentre::ValorRetorno(resposta->campo("003-000"))->toDouble(), 12.5);
  EXPECT_EQ(resposta->comprovante, (QStringList{"VIA ESTABELECIMENTO", "", "TOTAL R$ 12,50"}));
  EXPECT_EQ(p.cliente->esperadoMs, 100);
  EXPECT_TRUE(arquivos(p.req()).isEmpty());
  EXPECT_TRUE(arquivos(p.resp()).isEmpty());

  // The confirmation goes under the same name and awaits nothing.
  ASSERT_TRUE(p.trn.enviaRequisicao("000123", "1", fechamento("0202", "000123", "000000000001")));
  EXPECT_TRUE(p.cliente->atende());
  ASSERT_EQ(p.cliente->transacoes().size(), 1u);
  EXPECT_EQ(p.cliente->transacoes()[0].estado, EmulatedTrnCentre::Estado::Confirmada);
  EXPECT_EQ(p.cliente->transacoes()[0].valor.toDouble(), 12.5);
  EXPECT_TRUE(arquivos(p.resp()).isEmpty());
}

TEST(TrnCentre, DeclinedAnnulledUnansweredAndMalformedReplies) {
  Pasta p;
  // Declined: a reply with the status and the instruction, no transaction kept.
  EmulatedTrnCentre::Roteiro recusa;
  recusa.resultado = EmulatedTrnCentre::Resultado::Recusa;
  recusa.instrucao = "CARTAO SEM SALDO";
  p.cliente->roteiro(recusa);
  ASSERT_TRUE(p.trn.enviaRequisicao("7", "2", pagamento("000007", Currency::fromUnits(30))));
  auto r = p.trn.aguardaResposta();
  ASSERT_TRUE(r);
  EXPECT_EQ(r->status(), "57");
  EXPECT_EQ(r->instrucao(), "CARTAO SEM SALDO");
  EXPECT_TRUE(p.cliente->transacoes().empty());

  // Approved, then annulled: the annulment's reply is awaited and the transaction ends annulled.
  ASSERT_TRUE(p.trn.enviaRequisicao("8", "2", pagamento("000008", Currency::fromUnits(30))));
  r = p.trn.aguardaResposta();
  ASSERT_TRUE(r);
  ASSERT_TRUE(p.trn.enviaRequisicao("8", "2", fechamento("0420", "000008", r->campo("012-000"))));
  r = p.trn.aguardaResposta();
  ASSERT_TRUE(r);
  EXPECT_EQ(r->status(), "00");
  EXPECT_EQ(p.cliente->transacoes().at(0).estado, EmulatedTrnCentre::Estado::Anulada);

  // No answer: the wait ends at its bound, the request is taken back and the operator has a message.
  EmulatedTrnCentre::Roteiro mudo;
  mudo.resultado = EmulatedTrnCentre::Resultado::SemResposta;
  p.cliente->roteiro(mudo);
  p.trn.esperaMaxMs = 1000;
  p.cliente->esperadoMs = 0;
  ASSERT_TRUE(p.trn.enviaRequisicao("9", "2", pagamento("000009", Currency::fromUnits(30))));
  EXPECT_FALSE(p.trn.aguardaResposta());
  EXPECT_EQ(p.cliente->esperadoMs, 1000);
  EXPECT_TRUE(p.trn.erro.contains("não respondeu")) << p.trn.erro.toStdString();
  EXPECT_TRUE(arquivos(p.req()).isEmpty());
  EXPECT_EQ(p.cliente->transacoes().size(), 1u);

  // Malformed: a clear error, the reply kept aside where no later wait reads it, nothing kept as approved.
  EmulatedTrnCentre::Roteiro ruim;
  ruim.resultado = EmulatedTrnCentre::Resultado::Malformada;
  auto cliente = std::make_shared<EmulatedTrnCentre>(p.dir.path());
  cliente->roteiro(ruim);
  vd::setSleeper(cliente);
  ASSERT_TRUE(p.trn.enviaRequisicao("10", "2", pagamento("000010", Currency::fromUnits(30))));
  EXPECT_FALSE(p.trn.aguardaResposta());
  EXPECT_TRUE(p.trn.erro.contains("Resposta inválida")) << p.trn.erro.toStdString();
  EXPECT_EQ(arquivos(p.resp()), QStringList{"00000010_002.inv"});
  EXPECT_FALSE(p.trn.existeResposta());
}

TEST(TrnCentre, RequestNotHandedOverWhenTheClientHasNotTakenTheLastOrTheFolderIsMissing) {
  Pasta p;
  ASSERT_TRUE(p.trn.enviaRequisicao("5", "1", pagamento("000005", Currency::fromUnits(1))));
  // A second request of the same name before the client took the first: refused, the first untouched.
  EXPECT_FALSE(p.trn.enviaRequisicao("5", "1", fechamento("0202", "000005", "1")));
  EXPECT_TRUE(p.trn.erro.contains("ainda aguarda")) << p.trn.erro.toStdString();
  EXPECT_EQ(arquivos(p.req()), QStringList{"00000005_001.001"});

  EXPECT_FALSE(p.trn.enviaRequisicao("5", "x", pagamento("000005", Currency::fromUnits(1))));
  EXPECT_TRUE(p.trn.erro.contains("inválido"));

  // The client creates "Req" and "Resp"; a folder without them cannot take a request.
  QTemporaryDir vazio;
  TrnCentre sem(vazio.path() + "/nada");
  EXPECT_FALSE(sem.enviaRequisicao("5", "1", pagamento("000005", Currency::fromUnits(1))));
  EXPECT_FALSE(sem.erro.isEmpty());
}

TEST(TrnCentre, ReplyLinesTakenByFieldWidthItemBlocksAndVoucherOrder) {
  Pasta p;
  ASSERT_TRUE(p.trn.enviaRequisicao("123", "1", pagamento("000123", Currency::fromUnits(1))));
  QFile::remove(p.req() + "/00000123_001.001");
  escreve(p.resp() + "/00000123_001.001",
          "009-000 = 00\r\n"
          "012-000 = 123456789012345\r\n"  // fifteen digits: the first twelve are taken
          "999-000 = ignorado\r\n"
          "curta\r\n"
          "902-001 = 7891000000019\r\n"  // item 001 before item 000 closed: skipped
          "919-001 = 00\r\n"
          "902-000 = 7891000000026\r\n905-000 = 002\r\n909-000 = 00150\r\n911-000 = 0001000\r\n"
          "912-000 = 0001200\r\n919-000 = 00\r\n"
          "902-001 = 7891000000033\r\n905-001 = 001\r\n919-001 = 21\r\n"
          "028-000 = 03\r\n"
          "029-001 = FORA DE ORDEM\r\n"
          "029-000 = LINHA 0\r\n029-001 = LINHA 1\r\n029-003 = PULOU\r\n029-002 = LINHA 2\r\n");
  const auto r = p.trn.leResposta();
  ASSERT_TRUE(r) << p.trn.erro.toStdString();
  EXPECT_EQ(r->status(), "00");
  EXPECT_EQ(r->campo("012-000"), "123456789012");
  EXPECT_FALSE(r->campos.contains("999-000"));
  ASSERT_EQ(r->itens.size(), 2u);
  EXPECT_EQ(r->itens[0].codigoBarras, "7891000000026");
  EXPECT_EQ(r->itens[0].quantidade, "002");
  EXPECT_EQ(r->itens[0].desconto, "00150");
  EXPECT_EQ(r->itens[0].precoLoja, "0001200");
  EXPECT_EQ(r->itens[1].codigoBarras, "7891000000033");
  EXPECT_EQ(r->itens[1].status, "21");
  EXPECT_EQ(r->comprovante, (QStringList{"LINHA 0", "LINHA 1", "LINHA 2"}));
  EXPECT_FALSE(QFile::exists(p.resp() + "/00000123_001.001"));

  // An item price that is not a number makes the reply malformed.
  escreve(p.resp() + "/00000123_001.001", "009-000 = 00\r\n902-000 = 1\r\n911-000 = 10,00\r\n919-000 = 00\r\n");
  EXPECT_FALSE(p.trn.leResposta());
  EXPECT_TRUE(p.trn.erro.contains("número"));
}

TEST(TrnCentre, OperatorTableInFixedColumns) {
  Pasta p;
  // name(20) reserve(8) ask1(1) min1(2) max1(2) label1(20) ask2(1) min2(2) max2(2) label2(20) askP(1) minP(2)
  // maxP(2) labelP(20) reserve(2)
  const QString l1 = TrnCentre::AjustaTexto("VIDALINK", 20) + "RES00001" + "S" + "0411" +
                     TrnCentre::AjustaTexto("CPF DO PORTADOR", 20) + " " + "0000" + TrnCentre::AjustaTexto("", 20) +
                     "S0108" + TrnCentre::AjustaTexto("RECEITA", 20) + "XX";
  const QString l2 = TrnCentre::AjustaTexto("", 20) + "SEMNOME ";
  const QString l3 = TrnCentre::AjustaTexto("  EPHARMA", 20) + "        " + " " + "0000" +
                     TrnCentre::AjustaTexto("", 20) + "S" + "0206" + TrnCentre::AjustaTexto("MATRICULA", 20);
  escreve(p.dir.path() + "/tctb_opr.txt", l1 + "\r\n" + l2 + "\r\n" + l3 + "\r\n");
  const auto ops = p.trn.CarregaOperadoras();
  ASSERT_TRUE(ops);
  ASSERT_EQ(ops->size(), 3u);
  EXPECT_EQ((*ops)[0].Nome, "VIDALINK");
  EXPECT_EQ((*ops)[0].SolicitaPortador1, "S");
  EXPECT_EQ((*ops)[0].TamMinPortador1, "04");
  EXPECT_EQ((*ops)[0].TamMaxPortador1, "11");
  EXPECT_EQ((*ops)[0].RotuloPortador1, "CPF DO PORTADOR");
  EXPECT_EQ((*ops)[0].SolicitaPortador2, "");
  EXPECT_EQ((*ops)[0].RotuloProduto, "RECEITA");
  EXPECT_EQ((*ops)[0].Reserva2, "XX");
  EXPECT_EQ((*ops)[1].Nome, "");
  EXPECT_EQ((*ops)[2].Nome, "EPHARMA");
  EXPECT_EQ((*ops)[2].SolicitaPortador2, "S");
  EXPECT_EQ((*ops)[2].TamMaxPortador2, "06");
  EXPECT_EQ((*ops)[2].RotuloPortador2, "MATRICULA");

  TrnCentre sem(p.dir.path() + "/outra");
  EXPECT_FALSE(sem.CarregaOperadoras());
}
