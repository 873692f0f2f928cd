// The close of a paid counter sale beside its header: the instalments the installation generates, their
// cash-book rows in the register's day, all in the close's one transaction and never twice; and the payment
// form's keys after the close (the order's reprint and the document issuing) under their rights.
#include <gtest/gtest.h>

#include "platform/ui/guard.h"
#include "platform/ui/keys.h"
#include "riziza/gravacao.h"
#include "riziza/tests/vendagravada.h"

using namespace riziza;
using namespace riziza::teste;

namespace {

const QString kCaixaFechado = QStringLiteral("Não é possível fazer o lançamento no caixa, pois este está fechado.");

// A non-fiscal sale of one rice (21,90) by customer 000002 on register 001, with a cash form and a credit form
// that both ask for a double entry.
struct Fechamento : VendaGravada {
  Fechamento() {
    Database& db = inst.db();
    inst.parametro("4.18.008", "Sim");
    inst.parametro("4.18.009", "Sim");
    db.exec("DELETE FROM COBRA");
    for (const auto& [nome, codigo, tipo] : {std::tuple{"DINHEIRO", "01", "AV"}, std::tuple{"CHEQUE PRE", "03", "AP"}})
      db.exec(
          "INSERT INTO COBRA (COB_DESCRICAO, COB_CODIGO, COB_TIPOCOB, COB_HABILITATEF, COB_TRNCENTRE, "
          "COB_IMPRIMEVINCULADO, COB_HABILITACONTRAVALE, COB_HABILITADATAFIXA, COB_GERAPARTIDADOBRADA) VALUES (:D, "
          ":C, :T, 'False', 'False', 'False', 'False', 'False', 'True')",
          {{"D", nome}, {"C", codigo}, {"T", tipo}});
    db.exec("UPDATE INF_CLIENTE SET COBRANCA = 'DINHEIRO', PORTADOR = 'CARTEIRA'");
    db.exec("INSERT INTO PORTADOR (POR_DESCRICAO) VALUES ('CARTEIRA')");
    db.exec("UPDATE PARAMP SET PAR_EMITENF = 'True'");
    db.exec("INSERT INTO CLIENTE (CLI_CODIGO, CLI_RAZAO) VALUES ('000002', 'MARIA DA SILVA')");
    venda->VPedv_Cliente->setText("000002");
    venda->PCliente->setText("MARIA DA SILVA");
    venda->setPanel(4, "ANA");
    venda->setPanel(10, "000002 - MARIA DA SILVA");
  }
  void direito(const char* codigo) {
    inst.db().exec("INSERT INTO LOG (LOG_USUARIO, LOG_NIVEL) VALUES ('ANA', :N)", {{"N", codigo}});
  }
  void abreCaixaDoDia() {
    inst.db().exec(
        "INSERT INTO CAIXALA (CXLA_EMPRESA, CXLA_CAIXA, CXLA_DATA, CXLA_ORDEM, CXLA_TIPO, CXLA_DESCRICAO, CXLA_VALOR, "
        "CXLA_FUNCIONARIO, CXLA_FECHADO) VALUES ('01', '001', :D, 1, 'C', 'ABERTURA DE CAIXA', 50, '0007', 'False')",
        {{"D", Instalacao::hoje()}});
  }
  // The register day's rows after the opening: order|type|description|value|entry kind|employee.
  QStringList livro() {
    QStringList r;
    for (const Row& l : inst.db().select("SELECT * FROM CAIXALA WHERE CXLA_ORDEM > 1 ORDER BY CXLA_ORDEM"))
      r << QStringList{s(l, "CXLA_ORDEM"),        s(l, "CXLA_TIPO").trimmed(),
                       s(l, "CXLA_DESCRICAO"),    QString::number(n(l, "CXLA_VALOR"), 'f', 2),
                       s(l, "CXLA_TIPOLACTO"),    s(l, "CXLA_FUNCIONARIO").trimmed(),
                       s(l, "CXLA_USUARIOBAIXA"), s(l, "CXLA_COBRANCA")}
               .join('|');
    return r;
  }
  QString status() {
    const auto r = linhas("SELECT PEDV_STATUS FROM PEDIVE WHERE PEDV_EMPRESA = '01' AND PEDV_NUMERO = :P");
    return r.empty() ? QString() : s(r[0], "PEDV_STATUS");
  }
  // The key pressed in the payment form, as the screen routes it.
  void tecla(int codigo) {
    venda->VPedvv_Cobranca->setFocus();
    QApplication::processEvents();
    vd::runGuarded([&] { venda->VPedvv_CobrancaKeyDown(codigo, Qt::NoModifier); });
  }
};

}  // namespace

// Each payment row of the closed order goes to the cash book of the register's day: a cash row as a credit
// with its double entry on the next order, a credit row once as information whatever its form asks, each with
// its audit row; closing again posts nothing twice.
TEST(FechamentoVenda, ParcelasNoLivroCaixaDoDia) {
  Fechamento f;
  f.inst.parametro("4.18.258", "Sim");
  f.abreCaixaDoDia();
  f.vende("7891000100103");
  f.paga("CHEQUE PRE", "11,90", "PRAZO");
  f.paga("DINHEIRO", "10,00", "VISTA");
  ASSERT_EQ(f.status(), "F");
  const QStringList esperado{"2|I|V Pzo 000001/1 MARIA DA SILVA|11.90|VP|0007|ANA|CHEQUE PRE",
                             "3|C|V Vst 000001/2 MARIA DA SILVA|10.00|VV|0007|ANA|DINHEIRO",
                             "4|D|V Vst 000001/2 MARIA DA SILVA|10.00|VV|0007|ANA|DINHEIRO"};
  EXPECT_EQ(f.livro().join('\n').toStdString(), esperado.join('\n').toStdString());
  const QStringList caixa = f.auditoria().filter("Inclusão do Caixa");
  EXPECT_EQ(caixa.join('\n').toStdString(),
            "Inclusão do Caixa do Documento 000001/1 - R$ 11,90 Vencto.: 09/04/2026\n"
            "Inclusão do Caixa do Documento 000001/2 - R$ 10,00 Vencto.: 10/03/2026\n"
            "Inclusão do Caixa do Documento 000001/2 - R$ 10,00 Vencto.: 10/03/2026");

  vd::runGuarded([&] { f.venda->gravacao->FechaPedido(*f.venda); });
  EXPECT_EQ(f.livro().join('\n').toStdString(), esperado.join('\n').toStdString());
  EXPECT_EQ(f.auditoria().filter("Inclusão do Caixa").size(), 3);
}

// A register day not opened, or opened by another row than the opening: one notice per instalment, no row,
// and the order closed all the same.
TEST(FechamentoVenda, CaixaNaoAbertoNaoRecebeLancamentos) {
  for (bool outraLinha : {false, true}) {
    SCOPED_TRACE(outraLinha ? "first row not the opening" : "no row");
    Fechamento f;
    f.inst.parametro("4.18.258", "Sim");
    if (outraLinha) f.inst.abreCaixa("001", Instalacao::hoje(), false);
    f.vende("7891000100103");
    f.paga("CHEQUE PRE", "11,90", "PRAZO");
    mensagem(*f.dialogos, kCaixaFechado);
    mensagem(*f.dialogos, kCaixaFechado);
    f.paga("DINHEIRO", "10,00", "VISTA");
    EXPECT_EQ(f.status(), "F");
    EXPECT_EQ(f.inst.db().select("SELECT * FROM CAIXALA WHERE CXLA_ORDEM > 1").size(), 0u);
  }
}

// The database refuses a cash-book row: the close is one transaction, so the order stays unclosed with its
// payments, no cash row and no fiscal document; the operator's next close goes through once the cause is gone.
TEST(FechamentoVenda, RecusaNoLivroCaixaDesfazOFechamentoInteiro) {
  Fechamento f;
  f.inst.parametro("4.18.258", "Sim");
  f.abreCaixaDoDia();
  Database& db = f.inst.db();
  db.exec("CREATE EXCEPTION TESTE_CAIXA 'caixa recusado'");
  db.exec(
      "CREATE TRIGGER TESTE_CAIXALA FOR CAIXALA BEFORE INSERT AS BEGIN IF (NEW.CXLA_ORDEM > 1) THEN EXCEPTION "
      "TESTE_CAIXA; END");
  f.vende("7891000100103");
  mensagem(*f.dialogos, [](const QString& t) { EXPECT_TRUE(t.contains("caixa recusado")) << t.toStdString(); });
  f.paga("DINHEIRO", "21,90", "VISTA");
  EXPECT_EQ(f.status(), "E");
  EXPECT_NE(f.venda->sale.pagamento.PedidoFechado, f.venda->sale.NumeroPedido);
  EXPECT_TRUE(f.livro().isEmpty());
  EXPECT_EQ(f.linhas("SELECT * FROM PEDIVEV WHERE PEDVV_NUMEROPED = :P").size(), 1u);

  db.exec("DROP TRIGGER TESTE_CAIXALA");
  vd::runGuarded([&] { f.venda->gravacao->FechaPedido(*f.venda); });
  EXPECT_EQ(f.status(), "F");
  EXPECT_EQ(f.livro().size(), 2);
}

// Instalments generated at the close by the sale's payment form: automatically, after the operator's Yes, or
// not at all; the right to generate them is required, and without it the order closes with its payment rows
// and nothing after them runs.
TEST(FechamentoVenda, VencimentosGeradosNoFechamento) {
  struct Caso {
    const char* nome;
    const char* auto_;  // COB_GERAVENCTOAUTORIZIZA
    const char* nao;    // COB_NAOGERARVENCTORIZIZA
    int pergunta;       // -1 not asked, 0 answered No, 1 Yes
    bool direito;
    QStringList esperado;  // the order's PEDIVEV rows: document|due date|value|form
  };
  const QStringList pago{"000001/1|10/03/2026|21.90|DINHEIRO"};
  const QStringList gerados{"000001/1|09/04/2026|10.95|DINHEIRO", "000001/2|09/05/2026|10.95|DINHEIRO"};
  const Caso casos[] = {
      {"automatic", "True", "False", -1, true, gerados},
      {"asked, Yes", "False", "False", 1, true, gerados},
      {"asked, No", "False", "False", 0, true, pago},
      {"the form generates none", "False", "True", -1, true, pago},
      {"without the right", "True", "False", -1, false, pago},
  };
  for (const Caso& k : casos) {
    SCOPED_TRACE(k.nome);
    Fechamento f;
    Database& db = f.inst.db();
    db.exec("UPDATE PARAMP SET PAR_GERAVENCIMENTOS = 'True'");
    db.exec("UPDATE COBRA SET COB_GERAVENCTOAUTORIZIZA = :A, COB_NAOGERARVENCTORIZIZA = :N",
            {{"A", k.auto_}, {"N", k.nao}});
    db.exec("INSERT INTO TPRECOS (PRE_DESCRICAO, PRE_INDICE, PRE_DESCREC) VALUES ('30/60', 1, '30.60')");
    f.venda->sale.TabelaPrecoIndice = "30/60";
    if (k.direito) f.direito("4.19.04.001");
    f.vende("7891000100103");
    if (k.pergunta >= 0) pergunta(*f.dialogos, std::nullopt, "Você deseja gerar Vencimentos?", k.pergunta == 1);
    if (!k.direito) mensagem(*f.dialogos, "Operação Bloqueada.");
    f.paga("DINHEIRO", "21,90", "VISTA");
    EXPECT_EQ(f.status(), "F");
    QStringList linhas;
    for (const Row& r : f.linhas("SELECT * FROM PEDIVEV WHERE PEDVV_NUMEROPED = :P ORDER BY PEDVV_DOCTO"))
      linhas << QStringList{s(r, "PEDVV_DOCTO"), asDate(r.value("PEDVV_VENCDATA")).toString("dd/MM/yyyy"),
                            QString::number(n(r, "PEDVV_VALOR"), 'f', 2), s(r, "PEDVV_COBRANCA")}
                    .join('|');
    EXPECT_EQ(linhas, k.esperado);
  }
}

// The payment form's F10 prints the order again and F12 opens the document issuing of a closed order, each only
// for a user with its right: without it "Operação Bloqueada." and nothing printed or opened.
TEST(FechamentoVenda, ReimpressaoEEmissaoExigemSeusDireitos) {
  struct Caso {
    const char* nome;
    int tecla;
    const char* direito;
    const char* tela;  // what the key opens with the right
  };
  const Caso casos[] = {{"F10 reprint", vd::vk::F(10), "4.19.04.002", "ReimprimePedido"},
                        {"F12 document issuing", vd::vk::F(12), "4.19.05.001", "TFEmissao"}};
  for (const Caso& k : casos) {
    for (bool comDireito : {false, true}) {
      SCOPED_TRACE(std::string(k.nome) + (comDireito ? " with the right" : " without it"));
      Fechamento f;
      f.vende("7891000100103");
      f.paga("DINHEIRO", "21,90", "VISTA");
      ASSERT_EQ(f.status(), "F");
      int abertas = 0;
      f.venda->telas.registra(k.tela, [&] { ++abertas; });
      if (comDireito)
        f.direito(k.direito);
      else
        mensagem(*f.dialogos, "Operação Bloqueada.");
      f.tecla(k.tecla);
      EXPECT_EQ(abertas, comDireito ? 1 : 0);
      EXPECT_TRUE(f.dialogos->done());
    }
  }
}
