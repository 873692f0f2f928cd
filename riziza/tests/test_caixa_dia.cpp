// A day of a register, offscreen, end to end: the opening with the balance the previous day left, two
// counter sales on the emulated fiscal printer, the second one's cheque taken into the cheque control and
// returned by the bank (an open instalment of the customer), a bleed, a reinforcement, a receipt, and the
// closing with a counted amount and its divergence. The cash book, the closing's rows and audit row, and every printout
// on the NFC-e workstation's receipt printer (a file) are checked.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "nfe/document/danfe/posprinter.h"
#include "platform/core/format.h"
#include "riziza/caixa_cheques_tela.h"
#include "riziza/tests/caixafiscal.h"

using namespace riziza;
using namespace riziza::teste;

namespace {

const QDate kHoje = Instalacao::hoje();

struct DiaDeCaixa : CaixaFiscal {
  QString porta;
  int impressos = 0;

  DiaDeCaixa() {
    Database& db = inst.db();
    // The cheque control's rights.
    for (const char* d : {"5.08.01", "5.08.02", "5.08.03"})
      db.exec("INSERT INTO LOG (LOG_USUARIO, LOG_NIVEL) VALUES ('ANA', :N)", {{"N", d}});
    db.exec(
        "UPDATE EMPRESA SET EMP_DESCRICAO = 'MERCADO SÃO JOÃO', EMP_ENDERECO = 'RUA A', EMP_NUMERO = '10', "
        "EMP_CEP = '01310100', EMP_CIDADE = 'SANTOS', EMP_ESTADO = 'SP', EMP_TELEFONE = '1133334444', "
        "EMP_FAX = '' WHERE EMP_CODIGO = '01'");
    // Yesterday's day of the register, closed, left 120,00 in it.
    livro(kHoje.addDays(-1), 1, "C", "ABERTURA DE CAIXA", 100, "AB", "True");
    livro(kHoje.addDays(-1), 2, "C", "REFORÇO ", 20, "EN", {});
    porta = inst.arquivo("recibos.prn");
    inst.escreve("ParamNFCe.ini", "[NFCe]\r\nMarca=EPSON\r\nPorta=" + porta + "\r\nLinhasCupom=3\r\n");
    venda->estacao().ImpressoraConectada = true;
    inst.ajusta("UPDATE INF_CLIENTE SET CONTABAIXACOM = '1.01.03.001'");
  }
  void livro(QDate data, int ordem, const char* tipo, const char* descricao, double valor, const char* lacto,
             const QString& fechado) {
    inst.db().exec(
        "INSERT INTO CAIXALA (CXLA_EMPRESA, CXLA_CAIXA, CXLA_DATA, CXLA_ORDEM, CXLA_TIPO, CXLA_DESCRICAO, CXLA_VALOR, "
        "CXLA_TIPOLACTO, CXLA_COBRANCA, CXLA_FECHADO) VALUES ('01', '001', :D, :O, :T, :DS, :V, :L, 'DINHEIRO', :F)",
        {{"D", data},
         {"O", ordem},
         {"T", tipo},
         {"DS", descricao},
         {"V", valor},
         {"L", lacto},
         {"F", fechado.isEmpty() ? QVariant() : QVariant(fechado)}});
  }
  // The cash screen over the sale form, on the NFC-e workstation's printer.
  void abreTela() {
    venda->estacao().ModeloImpressora = "NFC-e";
    CaixaFiscal::abreTela();
  }
  // The printout the last operation sent to the receipt printer; the port is a fresh file again.
  QByteArray impresso() {
    QFile f(porta);
    if (!f.open(QIODevice::ReadOnly)) return {};
    const QByteArray b = f.readAll();
    f.close();
    EXPECT_TRUE(QFile::rename(porta, porta + QString::number(++impressos)));
    return b;
  }
  QStringList livroDoDia() {
    QStringList r;
    for (const Row& l : inst.db().select(
             "SELECT * FROM CAIXALA WHERE CXLA_EMPRESA = '01' AND CXLA_CAIXA = '001' AND CXLA_DATA = :D ORDER BY "
             "CXLA_ORDEM",
             {{"D", kHoje}}))
      r << QStringList{l["CXLA_ORDEM"].toString(), s(l, "CXLA_TIPO"),
                       s(l, "CXLA_DESCRICAO"),     formataValorCaixa(valorCaixa(l["CXLA_VALOR"])),
                       s(l, "CXLA_COBRANCA"),      s(l, "CXLA_TIPOLACTO")}
               .join('|');
    return r;
  }
};

// The bytes the receipt printer gets for these lines under the company header, printed now.
QByteArray recibo(const QStringList& corpo) {
  vd::nfe::TOrbePosPrinter p;
  p.Modelo = vd::nfe::ppEpson;
  p.LinhasEntreCupons = 3;
  QStringList l{"</zera></ce></logo></ae>",
                "<CE><N>MERCADO SAO JOAO</N></CE>",
                "<CE><N>RUA A, 10</N></CE>",
                "<CE><N>CEP 01310-100-SANTOS-SP</N></CE>",
                "<CE><N>F/Fax: (11)3333-4444/</N></CE>",
                "</linha_dupla>",
                "</fn>",
                "<CE>" + vd::clock().now().toString("dd/MM/yyyy HH:mm:ss") + "</CE>",
                "PDV.......: 0",
                "Caixa.....: 01",
                "Cod. Vend.: 0001",
                "Nome Vend.: ANA",
                ""};
  l << corpo << "</corte_parcial>";
  return p.Traduzir(l.join("\r\n"));
}

QString duas(const QString& rotulo, const QString& valor) {
  return rotulo + QString(64 - rotulo.size() - valor.size(), ' ') + valor;
}

QStringList operacao(const QString& titulo, const QString& valor, const QStringList& nota) {
  QStringList l{"<CE><N>" + titulo + "</N></CE>", "", "</fn><c>", duas("Valor da Operacao: ", "R$ " + valor)};
  l << nota << "</fn>"
    << ""
    << ""
    << "</linha_simples>"
    << "<CE><N>ASSINATURA DO OPERADOR</N></CE>"
    << "";
  return l;
}

}  // namespace

TEST(CaixaDia, ARegisterDayFromOpeningToClosing) {
  DiaDeCaixa d;

  // Opening with the balance yesterday left.
  d.abreTela();
  d.tela->cmbOperacoes->setCurrentIndex(0);
  d.tela->edtValorEnter();
  EXPECT_EQ(d.tela->edtValor->value(), 120.0);
  ASSERT_TRUE(d.grava("Abertura de Caixa", d.tela->edtValor->value()));
  EXPECT_EQ(d.impresso().toStdString(), recibo(operacao("ABERTURA DE CAIXA", "120,00", {})).toStdString());

  // Two sales on the fiscal printer: one in cash, one on a post-dated cheque.
  d.venda->estacao().ModeloImpressora = "BEMATECH";
  const int coo = d.ecf->counters().coo;
  d.novaVenda("000001", "CONSUMIDOR");
  d.vende("7891000100103");  // 21,90
  d.vende("7891000100202");  // 12,00
  const QString p1 = d.venda->sale.NumeroPedido;
  d.paga("DINHEIRO", "50,00", "VISTA");  // 33,90 due, 16,10 change
  d.confereCupom(p1, coo + 1);
  d.novaVenda("000002", "MARIA DA SILVA");
  d.vende("7891000100103");
  const QString p2 = d.venda->sale.NumeroPedido;
  d.paga("CHEQUE PRE", "21,90", "PRAZO");
  d.confereCupom(p2, coo + 2);
  EXPECT_EQ(d.inst.db().select("SELECT * FROM PEDIVE WHERE PEDV_CAIXA = '001' AND PEDV_STATUS = 'F'").size(), 2u);

  // The cheque of the second sale goes into the cheque control, the sale's customer as its endorser.
  d.venda->VPedv_Cliente->setText("000002");
  auto cheques = std::make_unique<TFControleChequesB>(*d.venda);
  cheques->FormShow();
  cheques->FormActivate();
  cheques->edtNumeroEnter();
  cheques->edtNumeroExit();
  cheques->edtEndossanteEnter();
  EXPECT_EQ(cheques->edtEndossante->text(), "MARIA DA SILVA");
  cheques->edtAssinante->setText("MARIA DA SILVA");
  cheques->edtBanco->setEditText("ITAU");
  cheques->edtCheque->setText("123456");
  cheques->edtValor->setValue(21.90);
  cheques->edtVencimento->setMaskedText("10/04/2026");
  ASSERT_TRUE(vd::runGuarded([&] { cheques->gravarClick(); }));
  // The bank returns it (the back office records the destination); recorded again at the register, it
  // becomes an open instalment of its customer.
  d.inst.db().exec("UPDATE CONTCHEQUE SET CH_DESTINO = 'DEVOLVIDO', CH_DESCDESTINO = 'SEM FUNDOS'");
  d.venda->VPedv_Cliente->setText("000001");
  cheques->edtNumero->setText("000001");
  d.dialogos->expect("VENDRINO", "Este Número de Cheque já existe, deseja cadastrar um novo?")
      .icon(vd::MsgDlgType::Information)
      .answer(vd::MsgDlgBtn::No);
  cheques->edtNumeroExit();
  ASSERT_TRUE(vd::runGuarded([&] { cheques->gravarClick(); }));
  EXPECT_TRUE(d.dialogos->done());
  const auto devolvidos = d.inst.db().select(
      "SELECT PEDVV_CLIENTE, PEDVV_VENCDATA, PEDVV_VALOR, PEDVV_BAIXADOSN, PEDVV_OBSERVA FROM PEDIVEV WHERE "
      "PEDVV_COBRANCA = 'CHEQUE DEV'");
  ASSERT_EQ(devolvidos.size(), 1u);
  EXPECT_EQ(s(devolvidos[0], "PEDVV_CLIENTE"), "000002");
  EXPECT_EQ(asDate(devolvidos[0]["PEDVV_VENCDATA"]), QDate(2026, 4, 10));
  EXPECT_DOUBLE_EQ(devolvidos[0]["PEDVV_VALOR"].toDouble(), 21.90);
  EXPECT_EQ(s(devolvidos[0], "PEDVV_BAIXADOSN"), "N");
  EXPECT_EQ(s(devolvidos[0], "PEDVV_OBSERVA"), "SEM FUNDOS");
  cheques.reset();

  // A bleed, a reinforcement and a receipt, each printed before its rows.
  d.abreTela();
  ASSERT_TRUE(d.grava("Sangria", 30, "DINHEIRO", "COFRE"));
  EXPECT_EQ(d.impresso().toStdString(), recibo(operacao("SANGRIA DE CAIXA", "30,00", {"COFRE"})).toStdString());
  ASSERT_TRUE(d.grava("Reforço", 10, "DINHEIRO", "TROCO"));
  EXPECT_EQ(d.impresso().toStdString(), recibo(operacao("REFORCO DE CAIXA", "10,00", {"", "TROCO"})).toStdString());
  ASSERT_TRUE(d.grava("Recebimentos", 21.90, "DINHEIRO"));
  EXPECT_EQ(d.impresso().toStdString(), recibo(operacao("RECEBIMENTO", "21,90", {})).toStdString());

  // The closing: 120 + 10 + 21,90 + 33,90 in cash - 30 = 155,80 computed, 150,00 counted.
  mensagem(*d.dialogos, "O processo de fechamento do caixa foi realizado com sucesso!");
  ASSERT_TRUE(d.fecha(kHoje, 150));
  EXPECT_DOUBLE_EQ(d.tela->Calculo.Saldo.toDouble(), 155.80);
  EXPECT_DOUBLE_EQ(d.tela->Calculo.Divergencia.toDouble(), 5.80);

  EXPECT_EQ(
      d.livroDoDia().join("\n").toStdString(),
      (QStringList{"1|C|ABERTURA DE CAIXA|120,00|DINHEIRO|AB", "2|D|SANGRIA - COFRE|30,00|DINHEIRO|SA",
                   "3|C|REFORÇO - TROCO|10,00|DINHEIRO|EN", "4|C|RECEBIMENTOS - DINHEIRO|21,90|DINHEIRO|RC",
                   "5|I|VENDAS EM CHEQUE PRE (1)|21,90|CHEQUE PRE|", "6|C|VENDAS EM DINHEIRO (1)|33,90|DINHEIRO|"})
          .join("\n")
          .toStdString());
  const auto abertura = *d.inst.db().selectFirst("CXLA_FECHADO",
                                                 "FROM CAIXALA WHERE CXLA_CAIXA = '001' AND "
                                                 "CXLA_DATA = :D AND CXLA_ORDEM = 1",
                                                 {{"D", kHoje}});
  EXPECT_EQ(s(abertura, "CXLA_FECHADO"), "True");
  EXPECT_EQ(d.auditoria().filter("FECHAMENTO DE CAIXA").join("|").toStdString(),
            QString{"FECHAMENTO DE CAIXA - Caixa: 001 - Data Caixa: 10/03/2026 - Vlr. Contagem: 150,00 - "
                    "Divergência: 5,80 - Funcionário: 0001-ANA"}
                .toStdString());
  EXPECT_EQ(d.venda->panel(1), "002");  // the point of sale moves to its next register

  QStringList fechamento{"<CE><N>FECHAMENTO DE CAIXA</N></CE>", "", "</fn><c>", ""};
  // The closing list's labels lose their symbols and keep their width.
  fechamento << duas("ABERTURA DE CAIXA", "R$ 120,00") << duas(" SANGRIA  COFRE EM DINHEIRO", "R$ 30,00")
             << duas(" REFORCO  TROCO EM DINHEIRO", "R$ 10,00") << duas(" RECEBIMENTOS  DINHEIRO", "R$ 21,90")
             << duas("  VENDAS EM CHEQUE PRE 1", "R$ 21,90") << duas("  VENDAS EM DINHEIRO 1", "R$ 33,90");
  fechamento << duas("DIVERGENCIA DE CAIXA (-) ", "R$ 5,80") << "" << duas("VALOR DA OPERACAO: ", "R$ 150,00") << ""
             << "</linha_dupla>"
             << ""
             << "<CE><N>RESUMO POR COBRANCA</N></CE>"
             << "" << duas("CHEQUE PRE", "R$ 0,00") << duas("DINHEIRO", "R$ 155,80") << ""
             << "</linha_dupla>"
             << "" << duas("TOTAL", "R$ 155,80") << ""
             << "</fn>"
             << ""
             << ""
             << "</linha_simples>"
             << "<CE><N>ASSINATURA DO OPERADOR</N></CE>"
             << "<c>"
             << ""
             << "</fn>";
  EXPECT_EQ(d.impresso().toStdString(), recibo(fechamento).toStdString());
}
