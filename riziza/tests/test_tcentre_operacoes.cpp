// The Transaction Centre's operations against a client of ours in the installation's folder: the requests as the
// client takes them, the TRNPREAUT and TRNPREAUTITEM rows each reply leaves, and what the operator is told.
#include <gtest/gtest.h>

#include <QFile>

#include "platform/core/paths.h"
#include "platform/devices/tcentre.h"
#include "platform/devices/tcentreemulado.h"
#include "riziza/tcentre_operacoes.h"
#include "riziza/tests/trncentre_cliente.h"
#include "riziza/tests/vendateste.h"

using namespace riziza;
using namespace riziza::teste;
using vd::devices::EmulatedTrnCentre;
using vd::devices::TrnCentre;

namespace {

struct Operacoes : Venda {
  ClienteTrnCentre cliente{*venda, inst};
  std::shared_ptr<EmulatedTrnCentre> tc = cliente.tc;
  TrnCentre canal{vd::mapWindowsPath("C:\\TRNCENTRE")};

  Row linha(const QString& nsu = "000007") {
    const auto r = inst.db().selectFirst("*", "FROM TRNPREAUT WHERE TRN_EMPRESA = '01' AND TRN_NSU = :N", {{"N", nsu}});
    EXPECT_TRUE(r);
    return r.value_or(Row());
  }
  std::vector<Row> itens(const QString& nsu = "000007") {
    return inst.db().select(
        "SELECT * FROM TRNPREAUTITEM WHERE TRNI_EMPRESA = '01' AND TRNI_NSU = :N ORDER BY TRNI_PRODUTO", {{"N", nsu}});
  }
  void item(const char* produto, const char* barra, double qtde, double bruto, double liquido,
            const char* efetivado = "False", double loja = 0, double desconto = 0, const QString& nsu = "000007") {
    inst.db().exec(
        "INSERT INTO TRNPREAUTITEM (TRNI_EMPRESA, TRNI_NSU, TRNI_PRODUTO, TRNI_CODIGOBARRAS, TRNI_QTDE, "
        "TRNI_PRECOBRUTO, "
        "TRNI_PRECOLIQUIDO, TRNI_EFETIVADO, TRNI_VLRLOJA, TRNI_DESCONTO) VALUES ('01', :N, :P, :B, :Q, :BR, :L, :E, "
        ":VL, :D)",
        {{"N", nsu},
         {"P", produto},
         {"B", barra},
         {"Q", qtde},
         {"BR", bruto},
         {"L", liquido},
         {"E", efetivado},
         {"VL", loja},
         {"D", desconto}});
  }
  // The client answers what was handed over and the reply is read as the screen's timer reads it.
  vd::devices::RespostaTrnCentre resposta() {
    tc->atende();
    const auto r = canal.leResposta();
    EXPECT_TRUE(r) << canal.erro.toStdString();
    return r.value_or(vd::devices::RespostaTrnCentre());
  }
  // An eligibility approved: the row at "R" with the administrator NSU.
  QString elegivel() {
    EXPECT_TRUE(trncentre::EnviaElegibilidade(*venda, canal, "VIDALINK", kCartao, "  DADO1DADO2  ", "000007", "7"));
    caixa(*inst.dialogos, DialogKind::Information, kTitulo, kAprovado);
    EXPECT_TRUE(trncentre::RecebeElegibilidade(*venda, nullptr, resposta(), "000007"));
    return linha().value("TRN_NSUADMIN").toString();
  }
};

vd::Currency dinheiroDe(double v) {
  return vd::Currency::fromDouble(v).rounded(2);
}

double num(const Row& r, const char* c) {
  return r.value(c).toDouble();
}

}  // namespace

TEST(TrnCentreOperacoes, StatusOfAReplyToldAndDecided) {
  Operacoes f;
  const struct {
    const char* status;
    const char* instrucao;
    std::optional<QString> mensagem;
    bool aprovado;
  } casos[] = {
      {"09", "", kAprovado, true},
      {"27", "", QStringLiteral("Processo realizado com sucesso, iniciado um processo de autorização direta! Aceito."),
       true},
      {"30", "", std::nullopt, false},
      {"57", "", QStringLiteral("Processo realizado com erro! Recusado."), false},
      {"42", "", QStringLiteral("Processo realizado com erro! Recusado, necessita leitura do cartão"), false},
      {"", "", QStringLiteral("Processo realizado com erro, não obteve retorno do servidor! Recusado."), false},
      {"00", "CONFIRA O RG", kAprovado + QStringLiteral("\rInstrução para atendente : CONFIRA O RG"), true},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.status);
    if (c.mensagem) caixa(*f.inst.dialogos, DialogKind::Information, kTitulo, *c.mensagem);
    vd::inputGate().block();
    EXPECT_EQ(trncentre::AvaliaStatus(*f.venda, nullptr, c.status, c.instrucao), c.aprovado);
    EXPECT_TRUE(f.inst.dialogos->done());
    vd::inputGate().unblock();
  }
}

// The card number goes to the client in the request and nowhere else: the row keeps a keyed hash of it.
TEST(TrnCentreOperacoes, EligibilityRequestRowAndReply) {
  Operacoes f;
  ASSERT_TRUE(trncentre::EnviaElegibilidade(*f.venda, f.canal, "VIDALINK", kCartao, "  DADO1DADO2  ", "000007", "7"));
  Row r = f.linha();
  EXPECT_EQ(r.value("TRN_STATUS").toString(), "E");
  EXPECT_EQ(r.value("TRN_OPERADORA").toString(), "VIDALINK");
  EXPECT_TRUE(r.value("TRN_COMPLEMENTO1").toString().startsWith("  DADO1DADO2"));  // kept untrimmed
  const QString guardado = r.value("TRN_TRILHACARTAO").toString();
  EXPECT_EQ(guardado, trncentre::ChaveCartao(kCartao));
  EXPECT_NE(guardado, trncentre::ChaveCartao("6037001234564322"));
  for (auto it = r.cbegin(); it != r.cend(); ++it)
    EXPECT_FALSE(it.value().toString().contains("1234564321")) << it.key().toStdString();
  EXPECT_EQ(trncentre::CartaoMascarado(kCartao), "************4321");

  caixa(*f.inst.dialogos, DialogKind::Information, kTitulo, kAprovado);
  EXPECT_TRUE(trncentre::RecebeElegibilidade(*f.venda, nullptr, f.resposta(), "000007"));
  const auto& pedido = f.tc->requisicoes().at(0);
  EXPECT_EQ(pedido.value("000-000"), "0100");
  EXPECT_EQ(pedido.value("011-000"), "800000");
  EXPECT_EQ(pedido.value("953-000"), kCartao);
  EXPECT_EQ(pedido.value("949-000"), "DADO1DADO2");
  EXPECT_EQ(pedido.value("942-000"), "12345678000199");
  EXPECT_FALSE(pedido.contains("012-000"));
  r = f.linha();
  EXPECT_EQ(r.value("TRN_STATUS").toString(), "R");
  EXPECT_EQ(r.value("TRN_NSUADMIN").toString().size(), 12);
  EXPECT_EQ(r.value("TRN_STATUSMENSAGEM").toString(), "00");

  // A request of the same name still waiting for the client is refused and the row left as it was.
  f.inst.db().exec("DELETE FROM TRNPREAUT");
  QFile pendente(vd::mapWindowsPath("C:\\TRNCENTRE") + "/Req/00000007_007.001");
  ASSERT_TRUE(pendente.open(QIODevice::WriteOnly));
  pendente.close();
  caixa(*f.inst.dialogos, DialogKind::Warning, kTitulo, std::nullopt);
  EXPECT_FALSE(trncentre::EnviaElegibilidade(*f.venda, f.canal, "VIDALINK", kCartao, "", "000007", "7"));
  EXPECT_TRUE(f.inst.db().select("SELECT * FROM TRNPREAUT").empty());
}

// A damaged card key is not replaced by a new one (the stored transactions could no longer be found by their
// card): the request is refused with the reason and neither a row nor a request is left.
TEST(TrnCentreOperacoes, ADamagedCardKeyRefusesTheRequestAndLeavesNothing) {
  Operacoes f;
  const QString arquivo = vd::programFile("TrnCentre.key");
  QFile k(arquivo);
  ASSERT_TRUE(k.open(QIODevice::WriteOnly | QIODevice::Truncate));
  k.write("danificada");
  k.close();
  try {
    trncentre::EnviaElegibilidade(*f.venda, f.canal, "VIDALINK", kCartao, "DADO1", "000007", "7");
    ADD_FAILURE() << "request sent with a damaged key";
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "A chave de cartões da instalação (TrnCentre.key) está danificada.");
  }
  EXPECT_FALSE(f.inst.db().selectFirst("TRN_NSU", "FROM TRNPREAUT"));
  EXPECT_TRUE(f.tc->requisicoes().empty());
  ASSERT_TRUE(k.open(QIODevice::ReadOnly));
  EXPECT_EQ(k.readAll(), QByteArray("danificada"));
}

// Two products pre-authorised: the request lists both; the second, without benefit and not kept, leaves.
TEST(TrnCentreOperacoes, PreAuthorisationRequestAndProductNotKept) {
  Operacoes f;
  const QString admin = f.elegivel();
  f.item("0000001", "7891000100103", 2, 21.90, 19.90);
  f.item("0000020", "7899000000201", 1, 59.90, 59.90);
  EXPECT_EQ(trncentre::AtualizaTotalPreAutorizacao(*f.venda, nullptr, "000007"), dinheiroDe(99.70));

  ASSERT_TRUE(trncentre::EnviaPreAutorizacao(*f.venda, f.canal, "VIDALINK", kCartao, admin, "000007", "7"));
  EXPECT_EQ(f.linha().value("TRN_STATUS").toString(), "P");
  EXPECT_EQ(f.linha().value("TRN_ITENSENVIADOS").toInt(), 2);

  EmulatedTrnCentre::Roteiro r;
  r.produtos = {{"00", "0001700", ""}, {"50", "", ""}};
  f.tc->roteiro(r);
  caixa(*f.inst.dialogos, DialogKind::Information, kTitulo, kAprovado);
  caixa(*f.inst.dialogos, DialogKind::Information, kTitulo, "Produto: 7891000100103 - Arroz tipo 1 5kg Aprovado.");
  caixa(*f.inst.dialogos, DialogKind::Information, kTitulo,
        "Produto: 7899000000201 - Camisa polo, Produto sem benefícios adicionais e o estabelecimento deve seguir sua "
        "política normal de descontos. Recusado.");
  pergunta(*f.inst.dialogos, kTitulo, "Mantém produto?", false);
  // Out of a benefit sale, a product without benefit is no approval.
  EXPECT_FALSE(trncentre::RecebePreAutorizacao(*f.venda, nullptr, f.resposta(), "000007"));

  const auto& pedido = f.tc->requisicoes().at(1);
  EXPECT_EQ(pedido.value("011-000"), "800200");
  EXPECT_EQ(pedido.value("012-000"), admin);
  EXPECT_EQ(pedido.value("901-000"), "02");
  EXPECT_EQ(pedido.value("902-000"), "7891000100103");
  EXPECT_EQ(pedido.value("906-000"), "U");
  EXPECT_EQ(pedido.value("905-000"), "002");
  EXPECT_EQ(pedido.value("910-000"), "0002190");
  EXPECT_EQ(pedido.value("911-000"), "0001990");
  EXPECT_TRUE(pedido.contains("914-000"));
  EXPECT_EQ(pedido.value("902-001"), "7899000000201");
  EXPECT_EQ(pedido.value("911-001"), "0005990");

  EXPECT_EQ(f.linha().value("TRN_STATUS").toString(), "A");
  EXPECT_EQ(f.linha().value("TRN_ITENSAPROVADOS").toInt(), 2);
  const auto itens = f.itens();
  ASSERT_EQ(itens.size(), 1u);
  EXPECT_EQ(itens[0].value("TRNI_PRODUTO").toString(), "0000001");
  EXPECT_EQ(itens[0].value("TRNI_STATUSPRODUTO").toString(), "00");
  EXPECT_DOUBLE_EQ(num(itens[0], "TRNI_VLRLOJA"), 17.00);
  EXPECT_DOUBLE_EQ(num(itens[0], "TRNI_QTDEITEMAPROVADA"), 2);
}

// A retrieved pre-authorisation: the store price of a product without discount becomes its net price and takes
// the same percentage off again; a product with a discount, or not cheaper at the store, stays as it came; a
// product not kept is marked and stays.
TEST(TrnCentreOperacoes, RetrievalReworksThePricesAndMarksWhatIsNotKept) {
  Operacoes f;
  f.venda->sale.HabilitaTrnCentre = true;
  const QString admin = f.elegivel();
  f.item("0000001", "7891000100103", 1, 12.00, 10.00);
  f.item("0000013", "7890000000017", 1, 6.00, 5.00);
  f.item("0000020", "7899000000201", 1, 59.90, 59.90);
  ASSERT_TRUE(trncentre::EnviaPreAutorizacao(*f.venda, f.canal, "VIDALINK", kCartao, admin, "000007", "7"));
  f.tc->atende();
  ASSERT_TRUE(f.canal.leResposta());

  EmulatedTrnCentre::Roteiro r;
  r.produtos = {{"00", "0000800", ""}, {"00", "0000400", "01000"}, {"51", "", ""}};
  f.tc->roteiro(r);
  ASSERT_TRUE(
      trncentre::EnviaRecuperacaoPreAutorizacao(*f.venda, f.canal, "VIDALINK", kCartao, "DADO1", "000007", admin, "7"));
  EXPECT_EQ(f.linha().value("TRN_STATUS").toString(), "U");
  EXPECT_EQ(trncentre::CartaoDaTransacao("000007"), kCartao);
  caixa(*f.inst.dialogos, DialogKind::Information, kTitulo, kAprovado);
  for (int i = 0; i < 2; ++i) caixa(*f.inst.dialogos, DialogKind::Information, kTitulo, std::nullopt);
  caixa(*f.inst.dialogos, DialogKind::Information, kTitulo, std::nullopt);
  pergunta(*f.inst.dialogos, kTitulo, "Mantém produto?", false);
  // In a benefit sale a product without benefit may still be sold.
  EXPECT_TRUE(trncentre::RecebeRecuperacaoPreAutorizacao(*f.venda, nullptr, f.resposta(), "000007"));
  EXPECT_EQ(f.tc->requisicoes().back().value("011-000"), "800500");

  const auto itens = f.itens();
  ASSERT_EQ(itens.size(), 3u);
  EXPECT_DOUBLE_EQ(num(itens[0], "TRNI_PRECOLIQUIDO"), 8.00);
  EXPECT_DOUBLE_EQ(num(itens[0], "TRNI_VLRLOJA"), 6.40);
  EXPECT_DOUBLE_EQ(num(itens[1], "TRNI_PRECOLIQUIDO"), 5.00);
  EXPECT_DOUBLE_EQ(num(itens[1], "TRNI_VLRLOJA"), 4.00);
  EXPECT_DOUBLE_EQ(num(itens[1], "TRNI_DESCONTO"), 10.00);
  EXPECT_DOUBLE_EQ(num(itens[2], "TRNI_PRECOLIQUIDO"), 59.90);
  EXPECT_EQ(itens[2].value("TRNI_FLAG").toString(), "X");
  EXPECT_EQ(f.linha().value("TRN_STATUS").toString(), "U");
}

// The effect of the products sold: the request carries only them and the document; the discount is the net
// price less the store price of each; a sale whose effected products are unknown here is not approved.
TEST(TrnCentreOperacoes, EffectOfTheProductsSold) {
  Operacoes f;
  const QString admin = f.elegivel();
  f.item("0000001", "7891000100103", 1, 12.00, 10.00, "True", 10.00);
  f.item("0000013", "7890000000017", 1, 6.00, 5.00, "True", 5.00);
  f.item("0000020", "7899000000201", 1, 59.90, 59.90, "False", 59.90);
  EmulatedTrnCentre::Roteiro r;
  r.produtos = {{"00", "0000800", ""}, {"00", "0000500", ""}};
  f.tc->roteiro(r);
  caixa(*f.inst.dialogos, DialogKind::Information, kTitulo, kAprovado);
  for (int i = 0; i < 2; ++i) caixa(*f.inst.dialogos, DialogKind::Information, kTitulo, std::nullopt);
  const auto e = trncentre::EnviaEfetivacaoTransacao(*f.venda, "VIDALINK", kCartao, "000007", admin, "7", "000123");
  EXPECT_TRUE(e.aprovada);
  EXPECT_EQ(e.desconto, dinheiroDe(2.00));
  EXPECT_EQ(e.cupom.size(), 3);
  const auto& pedido = f.tc->requisicoes().back();
  EXPECT_EQ(pedido.value("000-000"), "0200");
  EXPECT_EQ(pedido.value("011-000"), "800300");
  EXPECT_EQ(pedido.value("002-000"), "000123");
  EXPECT_EQ(pedido.value("901-000"), "02");
  EXPECT_FALSE(pedido.contains("902-002"));
  const Row l = f.linha();
  EXPECT_EQ(l.value("TRN_STATUS").toString(), "F");
  EXPECT_DOUBLE_EQ(num(l, "TRN_VLRTOTALLIQ"), 15.00);
  EXPECT_DOUBLE_EQ(num(l, "TRN_VLRTOTALVISTA"), 13.00);
  EXPECT_EQ(l.value("TRN_CODAUTOR").toString(), "A1B2C3");

  // Effected products the register does not know.
  f.inst.db().exec("DELETE FROM PRODUTO WHERE PRO_CODIGO IN ('0000001', '0000013')");
  caixa(*f.inst.dialogos, DialogKind::Information, kTitulo, kAprovado);
  EXPECT_FALSE(
      trncentre::EnviaEfetivacaoTransacao(*f.venda, "VIDALINK", kCartao, "000007", admin, "7", "000124").aprovada);
  EXPECT_TRUE(f.inst.dialogos->done());
}

// The card payment of a sale: approved with its voucher and the row at "G", refused, or never answered (the
// wait ends, the request is taken back and nothing is paid).
TEST(TrnCentreOperacoes, CardPaymentApprovedRefusedOrUnanswered) {
  const struct {
    const char* nome;
    EmulatedTrnCentre::Resultado resultado;
    std::optional<QString> mensagem;
    bool aprovado;
  } casos[] = {
      {"aprovado", EmulatedTrnCentre::Resultado::Aprova, kAprovado, true},
      {"recusado", EmulatedTrnCentre::Resultado::Recusa, QStringLiteral("Processo realizado com erro! Recusado."),
       false},
      {"sem resposta", EmulatedTrnCentre::Resultado::SemResposta, std::nullopt, false},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    Operacoes f;
    EmulatedTrnCentre::Roteiro r;
    r.resultado = c.resultado;
    f.tc->roteiro(r);
    if (c.resultado == EmulatedTrnCentre::Resultado::SemResposta)
      caixa(*f.inst.dialogos, DialogKind::Warning, kTitulo,
            "O Transaction Centre não respondeu à requisição 00000009_007.");
    else
      caixa(*f.inst.dialogos, DialogKind::Information, kTitulo, *c.mensagem);
    const auto p = trncentre::EnviaTransacaoPagamento(*f.venda, nullptr, "VIDALINK", "000009", "7", kCartao, "000123",
                                                      "", dinheiroDe(45.50));
    EXPECT_EQ(p.aprovado, c.aprovado);
    EXPECT_FALSE(vd::inputGate().isBlocked());
    const Row l = f.linha("000009");
    EXPECT_EQ(l.value("TRN_STATUS").toString(), "G");
    EXPECT_EQ(l.value("TRN_TRILHACARTAO").toString(), trncentre::ChaveCartao(kCartao));
    if (c.aprovado) {
      EXPECT_EQ(p.cupom.size(), 3);
      EXPECT_DOUBLE_EQ(num(l, "TRN_VLRPAGAMENTO"), 45.50);
      EXPECT_EQ(f.tc->requisicoes().at(0).value("003-000"), "0004550");
      EXPECT_EQ(f.tc->requisicoes().at(0).value("011-000"), "900300");
    }
    if (c.resultado == EmulatedTrnCentre::Resultado::SemResposta) {
      EXPECT_FALSE(QFile::exists(vd::mapWindowsPath("C:\\TRNCENTRE") + "/Req/00000009_007.001"));
      EXPECT_TRUE(l.value("TRN_NSUADMIN").toString().isEmpty());
    }
  }
}
