// The coupon on the "ORBE" printer: its items, the closing message as the printer receives it, and the documents
// after the close.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "platform/core/clock.h"
#include "platform/core/cp1252.h"
#include "platform/core/format.h"
#include "platform/core/inifile.h"
#include "platform/devices/orbeecf.h"
#include "platform/ui/inputgate.h"
#include "riziza/caixa_orbe.h"
#include "riziza/orbefuncoes.h"
#include "riziza/tests/vendafiscal.h"

using namespace riziza;
using namespace riziza::teste;

namespace {

// A rice sale (21,90) on the Orbe printer, of the walk-in customer 000001 with an address on file; the product's class has the
// approximate tax rates given, its NCM row the source "IBPT" and the key "0A1B2C".
struct VendaOrbe : VendaFiscal {
  VendaOrbe() : VendaFiscal(QStringLiteral("ORBE")) {
    Database& db = inst.db();
    db.exec(
        "UPDATE CLIENTE SET CLI_ENDERECO = 'RUA DAS FLORES', CLI_NUMERO = '100', CLI_BAIRRO = 'CENTRO', CLI_CIDADE = "
        "'SAO PAULO', CLI_CGCCPF = '12345678909', CLI_IE = '1234567' WHERE CLI_CODIGO = '000001'");
    db.exec("INSERT INTO NCMIMPOSTOMETRO (NCM_ID, NCM_CODIGO, NCM_CHAVE, NCM_FONTE) VALUES (1, '10063021', "
            "'0A1B2C', 'IBPT')");
  }

  void tributos(double federal, double estadual, double municipal) {
    inst.db().exec(
        "UPDATE CLASFIS SET CFIS_NUMERO = '10063021', CFIS_ALIQNACIONAL = :F, CFIS_ALIQESTADUAL = :E, "
        "CFIS_ALIQMUNICIPAL = :M WHERE CFIS_CODIGO = '01'",
        {{"F", federal}, {"E", estadual}, {"M", municipal}});
  }

  // The rice sold and the seller's panels as the close reads them; the order's notes written on it.
  void vendeArroz(const QString& obs) {
    novaVenda("000001", "CONSUMIDOR");
    vende("7891000100103");
    inst.db().exec("UPDATE PEDIVE SET PEDV_OBS = :O WHERE PEDV_NUMERO = :P",
                   {{"O", obs}, {"P", venda->sale.NumeroPedido}});
    venda->setPanel(3, "0001");
    venda->setPanel(4, "ANA");
    venda->setPanel(1, "001");
  }
};

}  // namespace

// The message under the coupon, line by line: the approximate taxes first (their short words, since the long ones do
// not fit a coupon line), then the customer's data when she takes them on the coupon or else the shop's message in
// pieces of the line's width, the seller line and the order's notes; blank lines left out, every line cut to the
// printer's width (50 columns on an Epson, 48 on the others).
TEST(FechamentoOrbe, MensagemDoCupomComTributosClienteVendedorEObservacao) {
  const QString loja = "OBRIGADO PELA PREFERENCIA - VOLTE SEMPRE - TROCAS EM ATE 30 DIAS COM O CUPOM";
  const QString nomeLongo = "MARIA DA SILVA SAURO DE ALBUQUERQUE E VASCONCELOS";
  struct Caso {
    const char* nome;
    int modelo;
    bool dadosCliente;
    double federal, municipal;
    QString razao, obs;
    QString esperado;
  };
  const Caso casos[] = {
      {"cliente com dados, sem tributo municipal", 2, true, 10, 0, "MARIA DA SILVA", "ENTREGAR NA PORTARIA",
       "Trib aprox R$:2,19 Fed e 3,94 Est\r\nFonte: IBPT     0A1B2C\n"
       "Nome: MARIA DA SILVA\n"
       "Endereco: RUA DAS FLORES 100 CENTRO\n"
       "Cidade: SAO PAULO\n"
       "CPF/CNPJ: 12345678909 RG/IE: 1234567\n"
       "Vendedor: 0001 - ANA   Caixa: 001\n"
       "ENTREGAR NA PORTARIA"},
      {"cliente sem dados no cupom, com tributo municipal", 2, false, 10, 2, "MARIA DA SILVA", "",
       "Trib aprox R$:2,19Fed, 3,94Est, 0,44Mun\r\nFonte: IBPT     0A1B2C\n"
       "OBRIGADO PELA PREFERENCIA - VOLTE SEMPRE - TROCA\n"
       "S EM ATE 30 DIAS COM O CUPOM\n"
       "Vendedor: 0001 - ANA   Caixa: 001"},
      {"Epson, sem tributos", 13, true, 0, 0, nomeLongo, "",
       "Nome: MARIA DA SILVA SAURO DE ALBUQUERQUE E VASCON\n"
       "Endereco: RUA DAS FLORES 100 CENTRO\n"
       "Cidade: SAO PAULO\n"
       "CPF/CNPJ: 12345678909 RG/IE: 1234567\n"
       "Vendedor: 0001 - ANA   Caixa: 001"},
      {"outro modelo, o mesmo nome cortado a 48", 2, true, 0, 0, nomeLongo, "",
       "Nome: MARIA DA SILVA SAURO DE ALBUQUERQUE E VASC\n"
       "Endereco: RUA DAS FLORES 100 CENTRO\n"
       "Cidade: SAO PAULO\n"
       "CPF/CNPJ: 12345678909 RG/IE: 1234567\n"
       "Vendedor: 0001 - ANA   Caixa: 001"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    VendaOrbe v;
    v.inst.db().exec("UPDATE INF_CLIENTE SET MENSAGEM = :M", {{"M", loja}});
    v.inst.db().exec("UPDATE CLIENTE SET CLI_RAZAO = :R, CLI_DADOSCLICUPOM = :D WHERE CLI_CODIGO = '000001'",
                     {{"R", c.razao}, {"D", c.dadosCliente ? "True" : "False"}});
    v.tributos(c.federal, 18, c.municipal);
    v.venda->devices.orbe->propriedades.modelo = c.modelo;
    v.vendeArroz(c.obs);
    const QString pedido = v.venda->sale.NumeroPedido;
    v.paga("DINHEIRO", "30,00", "VISTA");
    ASSERT_EQ(v.venda->sale.pagamento.PedidoFechado, pedido);
    EXPECT_EQ(v.ecf->coupon().message.toStdString(), c.esperado.toStdString());
    EXPECT_EQ(v.ecf->coupon().change(), dinheiro(8.10));
  }
}

// A printer whose state cannot be read at the first payment: the operator is told what to check, nothing of the
// payment reaches the printer or the order, and keyboard and mouse are free; once the printer answers again the same
// payment closes the coupon.
TEST(FechamentoOrbe, EstadoIlegivelNoPrimeiroPagamentoAvisaENaoRegistraNada) {
  VendaOrbe v;
  auto* orbe = dynamic_cast<vd::devices::EmulatedOrbeECF*>(v.venda->devices.orbe.get());
  ASSERT_TRUE(orbe);
  v.vendeArroz({});
  const QString pedido = v.venda->sale.NumeroPedido;
  orbe->falhaEm("Estado");
  aviso(*v.dialogos,
        QString::fromUtf8("Erro ao tentar ler status da impressora fiscal com a seguinte mensagem: Falha ao ler\r"
                          "Por favor verifique se ela está ligada, conectada corretamente ao computador e com papel."));
  v.paga("DINHEIRO", "30,00", "VISTA");
  EXPECT_TRUE(v.dialogos->done());
  EXPECT_FALSE(vd::inputGate().isBlocked());
  EXPECT_EQ(v.ecf->couponState(), vd::devices::CouponState::Selling);
  EXPECT_TRUE(v.ecf->coupon().payments.empty());
  EXPECT_TRUE(v.linhas("SELECT * FROM PEDIVEV WHERE PEDVV_NUMEROPED = :P").empty());
  orbe->limpaFalhas();
  v.paga("DINHEIRO", "30,00", "VISTA");
  EXPECT_EQ(v.venda->sale.pagamento.PedidoFechado, pedido);
  v.confereCupom(pedido, v.ecf->coupon().coo);
}

namespace {

// The lines of a managerial report as the journal keeps them, between its title and its closing rule.
QStringList corpoRelatorio(const vd::devices::FiscalPrinterCore& e, int coo) {
  const QStringList l = e.journalLines(coo);
  qsizetype fim = l.size() - 1;
  while (fim > 0 && !l[fim].startsWith("FIM DO DOCUMENTO")) --fim;
  return fim > 7 ? l.mid(6, fim - 7) : QStringList();
}

}  // namespace

// A payment form that gives its change as a contra-vale, on the Orbe printer: the printer's "CONTRA-VALE" form is
// programmed after its last one, the voucher printed in two copies, and the change recorded as the contra-vale; an
// operator who gives a refused print up, or a printer that cannot take the form, leaves the change in cash. The
// audit row is written whenever the voucher was due to print.
TEST(FechamentoOrbe, ContraValeDoTrocoNaImpressora) {
  enum class Fim { Impresso, ImpressoNaSegundaTentativa, Desistiu, FormaRecusada };
  struct Caso {
    const char* nome;
    Fim fim;
  };
  for (const Caso& c : {Caso{"impresso", Fim::Impresso}, Caso{"impresso ao tentar de novo", Fim::ImpressoNaSegundaTentativa},
                        Caso{"desistência", Fim::Desistiu}, Caso{"forma recusada", Fim::FormaRecusada}}) {
    SCOPED_TRACE(c.nome);
    VendaOrbe v;
    auto* orbe = dynamic_cast<vd::devices::EmulatedOrbeECF*>(v.venda->devices.orbe.get());
    ASSERT_TRUE(orbe);
    v.inst.db().exec(
        "UPDATE COBRA SET COB_HABILITACONTRAVALE = 'True', COB_MENSAGEM = 'VALIDO POR 30 DIAS' WHERE COB_DESCRICAO = "
        "'TICKET'");
    const int formasAntes = v.ecf->paymentForms().size();
    v.vendeArroz({});
    v.venda->setPanel(10, "000001 CONSUMIDOR");
    const QString pedido = v.venda->sale.NumeroPedido;
    const QString falha = QString::fromUtf8("Falha durante impressão do CONTRA-VALE. Tentar novamente ?");
    switch (c.fim) {
      case Fim::Impresso:
        break;
      case Fim::ImpressoNaSegundaTentativa:
      case Fim::Desistiu:
        orbe->falhaEm("LinhaRelatorioGerencial");
        pergunta(*v.dialogos, QString::fromUtf8("VENDRINO - BALCÃO"), falha, c.fim == Fim::ImpressoNaSegundaTentativa)
            .check([&](QDialog&) {
              EXPECT_FALSE(vd::inputGate().isBlocked());
              orbe->limpaFalhas();
            });
        break;
      case Fim::FormaRecusada:
        orbe->falhaEm("ProgramaFormaPagamento");
        caixa(*v.dialogos, DialogKind::Error, std::nullopt,
              QString::fromUtf8("Erro ao tentar gravar meio de pagamento na ECF, não será possível emitir o CONTRA-VALE. "
                                "\rprinter refused ProgramaFormaPagamento"));
        break;
    }
    v.paga("TICKET", "30,00", "VISTA");  // 21,90 due, 8,10 change
    EXPECT_TRUE(v.dialogos->done());
    orbe->limpaFalhas();
    ASSERT_EQ(v.venda->sale.pagamento.PedidoFechado, pedido);
    const int coo = v.ecf->coupon().coo;
    const bool impresso = c.fim == Fim::Impresso || c.fim == Fim::ImpressoNaSegundaTentativa;
    if (c.fim != Fim::FormaRecusada) {
      // Programmed at the position after the printer's last form.
      EXPECT_TRUE(orbe->log().calls().contains(
          QStringLiteral("ProgramaFormaPagamento(CONTRA-VALE,1,%1)").arg(formasAntes + 1, 2, 10, QChar('0'))))
          << orbe->log().calls().join(u' ').toStdString();
      EXPECT_TRUE(v.ecf->paymentForms().last().contains("CONTRA-VALE"));
    }
    if (impresso) {
      // Two copies, each its own report, right after the coupon.
      for (int copia : {coo + 1, coo + 2}) {
        SCOPED_TRACE(copia);
        const QStringList l = corpoRelatorio(*v.ecf, copia);
        ASSERT_GE(l.size(), 8);
        EXPECT_EQ(l[0], "          CONTRA-VALE          ");
        EXPECT_EQ(l[2], QStringLiteral("REFERENTE AO CUPOM NRO. %1").arg(coo, 6, 10, QChar('0')));
        EXPECT_EQ(l[3], "VALOR DO DOCUMENTO: 8,10");
        EXPECT_EQ(l[4], "OITO REAIS E DEZ CENTAVOS");
        EXPECT_EQ(l[5], "CLIENTE: 000001 CONSUMIDOR");
        // The walk-in customer signs the voucher.
        EXPECT_TRUE(l.join(u'\n').contains("NOME DO CLIENTE"));
        EXPECT_TRUE(l.contains("PEDIDO : " + pedido + " DATA: " + v.venda->panel(6)));
        EXPECT_TRUE(l.contains("VALIDO POR 30 DIAS"));
        EXPECT_TRUE(l.join(u'\n').contains("FISCAL DE CAIXA"));
        EXPECT_TRUE(l.contains("Vendedor: 0001 - ANA   Caixa: 001"));
      }
    }
    // The change as the contra-vale's row, or handed in cash.
    const auto pagos = v.linhas("SELECT PEDVV_COBRANCA, PEDVV_VALOR, PEDVV_TROCO FROM PEDIVEV WHERE PEDVV_NUMEROPED = "
                                ":P ORDER BY PEDVV_DOCTO");
    QStringList linhas;
    for (const Row& r : pagos)
      linhas << s(r, "PEDVV_COBRANCA").trimmed() + u' ' + vd::formatFloat(u"0.00", n(r, "PEDVV_VALOR")) + u' ' +
                    vd::formatFloat(u"0.00", n(r, "PEDVV_TROCO"));
    const QStringList esperadas = impresso ? QStringList{"TICKET 30,00 0,00", "CONTRA-VALE -8,10 0,00"}
                                           : QStringList{"TICKET 21,90 8,10"};
    EXPECT_EQ(linhas, esperadas);
    const QString auditoria = "Impressão do CONTRA-VALE de valor : 8,10 ocorrida em : " +
                              vd::clock().now().date().toString("dd/MM/yyyy");
    EXPECT_EQ(v.auditoria().contains(auditoria), c.fim != Fim::FormaRecusada);
  }
}

// The debt acknowledgement of a sale on credit on the Orbe printer, for an order of the rice (21,90) on a form that
// prints linked vouchers, two copies of each document. Paid in two instalments (10,00 and 11,90) with one document per
// linked payment, the first instalment, already recorded when the second closes the coupon, gets its own and the
// customer's covers both; paid at once, the customer's alone. Each line as the printer received it; without the item
// list the title, two blank lines and the acknowledgement follow each other. A refused print is asked about and
// printed on the operator's yes.
TEST(FechamentoOrbe, ReconhecimentoDeDividaLinhaALinha) {
  struct Caso {
    const char* nome;
    bool duasParcelas;  // 4.18.436 "Sim" and two instalments, else one payment
    bool itens;         // 4.18.316
    bool recusaPrimeira;
  };
  for (const Caso& c : {Caso{"duas parcelas, com itens", true, true, false},
                        Caso{"um pagamento, sem itens", false, false, false},
                        Caso{"recusado e impresso de novo", false, false, true}}) {
    SCOPED_TRACE(c.nome);
    VendaOrbe v;
    auto* orbe = dynamic_cast<vd::devices::EmulatedOrbeECF*>(v.venda->devices.orbe.get());
    ASSERT_TRUE(orbe);
    v.inst.parametro("4.18.327", "REL. GERENCIAL");
    v.inst.parametro("4.18.330", "2");
    v.inst.parametro("4.18.436", c.duasParcelas ? "Sim" : QString::fromUtf8("Não"));
    v.inst.parametro("4.18.316", c.itens ? "Sim" : QString::fromUtf8("Não"));
    v.inst.parametro("4.18.518", "Sim");
    v.inst.db().exec("UPDATE COBRA SET COB_IMPRIMEVINCULADO = 'True' WHERE COB_DESCRICAO = 'CONVENIO'");
    v.inst.db().exec(
        "UPDATE CLIENTE SET CLI_TIPOCGCCPF = 'F', CLI_CGCCPF = '12345678909' WHERE CLI_CODIGO = '000002'");
    v.novaVenda("000002", "MARIA DA SILVA");
    v.vende("7891000100103");
    v.venda->setPanel(3, "0001");
    v.venda->setPanel(4, "ANA");
    v.venda->setPanel(1, "001");
    const QString pedido = v.venda->sale.NumeroPedido;
    if (c.duasParcelas) v.paga("CONVENIO", "10,00", "PRAZO");
    if (c.recusaPrimeira) {
      orbe->falhaEm("LinhaRelatorioGerencial");
      pergunta(*v.dialogos, QString::fromUtf8("VENDRINO - BALCÃO"),
               QString::fromUtf8("Falha durante impressão do Vinculado (printer refused LinhaRelatorioGerencial). "
                                 "Tentar novamente ?"),
               true)
          .check([&](QDialog&) { orbe->limpaFalhas(); });
    }
    v.paga("CONVENIO", c.duasParcelas ? "11,90" : "21,90", "PRAZO");
    EXPECT_TRUE(v.dialogos->done());
    ASSERT_EQ(v.venda->sale.pagamento.PedidoFechado, pedido);
    const int coo = v.ecf->coupon().coo;
    const QString hoje = vd::clock().now().date().toString("dd/MM/yyyy");
    const QString vencimento = v.venda->sale.pagamento.DataVencimento.toString("dd/MM/yyyy");
    const QString cupom = QStringLiteral("%1").arg(coo, 6, 10, QChar('0'));
    // The document of a payment of `valor`, `data` its date line, `forma` the payment line of the item list.
    auto documento = [&](const QString& valor, const QString& data, const QString& forma) {
      QStringList l{"            RECONHECIMENTO DE DIVIDA            ", " "};
      if (c.itens)
        l << "ITEM CODIGO         DESCRICAO                   "
          << "QTD.      UN.  VL.UNIT(R$) ST        VL.ITEM(R$)" << QString(48, '-')
          << "001  7891000100103  ARROZ 5KG                   "
          << "1,000               21,900                 21,90" << QString(48, '-')
          << "T O T A L R$                               21,90" << forma << QString(48, '-');
      l << " "
        << "Reconheco a exatidao do debito abaixo e "
        << "comprometo me a liquida-lo no vencimento"
        << "Cupom Fiscal N: " + cupom << "Pedido........: " + pedido << "Valor Pendente: " + valor << data + hoje
        << "Dt. Vencimento: " + vencimento << " " << " " << " " << "Assinatura _____________________________"
        << "Cliente   : 000002 MARIA DA SILVA"
        << "CPF/CNPJ  : 123.456.789-09"
        << "Vendedor  : 0001 - ANA   Caixa: 001";
      return l;
    };
    QList<QStringList> esperados;
    if (c.duasParcelas)
      esperados << documento("10,00", "Data Pedido...: ", "CONVENIO R$                                10,00")
                << documento("10,00", "Data Pedido...: ", "CONVENIO R$                                10,00");
    esperados << documento("21,90", "Data..........: ", "CONVENIO R$                                21,90")
              << documento("21,90", "Data..........: ", "CONVENIO R$                                21,90");
    for (int i = 0; i < esperados.size(); ++i) {
      SCOPED_TRACE(i);
      EXPECT_EQ(corpoRelatorio(*v.ecf, coo + 1 + i).join(u'\n').toStdString(), esperados[i].join(u'\n').toStdString());
    }
    EXPECT_TRUE(v.ecf->journalLines(coo + 1 + esperados.size()).isEmpty());
  }
}

namespace {

// The items the printer took on its coupon: code, description, tax code and unit.
QStringList itensDoCupom(const vd::devices::FiscalPrinterCore& e) {
  QStringList l;
  for (const auto& i : e.coupon().items) l << i.code + u'|' + i.description + u'|' + i.taxCode + u'|' + i.unit;
  return l;
}

}  // namespace

// An item on the Orbe printer: the tax code is the fiscal department's printer index (the department's code itself
// when it has no row), the description its short name or, with "4.18.050", the name and the presentation, the unit
// the product's; a
// department whose index is blank refuses the item before anything reaches the printer.
TEST(ItensOrbe, CodigoDescricaoEIndiceDoDepartamento) {
  struct Caso {
    const char* nome;
    const char* indice;  // DFIS_INDICE of department FF; null: no row
    bool apresentacao;   // 4.18.050 "Sim", the product presented as "500G"
    QString esperado;    // the item on the coupon, or the notice of the refusal
    bool recusado;
  };
  const Caso casos[] = {
      {"no department row", nullptr, false, "7891000100103|ARROZ 5KG|FF|PC", false},
      {"the department's index", "II", false, "7891000100103|ARROZ 5KG|II|PC", false},
      {"with the presentation", "II", true, "7891000100103|ARROZ 5KG  500G|II|PC", false},
      {"blank index", "", false, QString::fromUtf8("Índice do Departamento Fiscal está em branco."), true},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    VendaOrbe v;
    Database& db = v.inst.db();
    if (c.indice)
      db.exec("INSERT INTO DEPTOFIS (DFIS_CODIGO, DFIS_DESCRICAO, DFIS_INDICE) VALUES ('FF', 'SUBSTITUICAO', :I)",
              {{"I", QString::fromLatin1(c.indice)}});
    v.inst.parametro("4.18.050", c.apresentacao ? "Sim" : QString::fromUtf8("Não"));
    db.exec("UPDATE PRODUTO SET PRO_APRESENTACAO = '500G', PRO_UNIDADE = 'PC' WHERE PRO_CODIGO = '0000001'");
    if (c.recusado) aviso(*v.dialogos, c.esperado);
    v.vendeArroz({});
    EXPECT_TRUE(v.dialogos->done());
    if (c.recusado) {
      EXPECT_TRUE(v.ecf->coupon().items.empty());
      EXPECT_TRUE(v.linhas("SELECT * FROM PEDIVEI WHERE PEDVI_NUMEROPED = :P").empty());
      EXPECT_FALSE(vd::inputGate().isBlocked());
    } else {
      EXPECT_EQ(itensDoCupom(*v.ecf).join(u'\n').toStdString(), c.esperado.toStdString());
    }
  }
}

// With "4.18.579" "Sim" a product with a tax-base reduction goes at the index of the department holding the
// reduced rate of its own department's; a reduced rate no department holds refuses the item with its figures,
// nothing printed or recorded. Without the parameter, or without a reduction, the department's own index.
TEST(ItensOrbe, ReducaoDeBaseNoIndiceDaAliquotaReduzida) {
  struct Caso {
    const char* nome;
    bool parametro;
    double reducao;
    const char* esperado;  // the tax code the printer took for the item; null: refused
  };
  const Caso casos[] = {
      {"reduced rate held", true, 33.33, "02T"},
      {"no reduction", true, 0, "01T"},
      {"parameter off", false, 33.33, "01T"},
      {"reduced rate not held", true, 10, nullptr},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    VendaOrbe v;
    Database& db = v.inst.db();
    db.exec("INSERT INTO DEPTOFIS (DFIS_CODIGO, DFIS_DESCRICAO, DFIS_INDICE, DFIS_ALIQUOTA) VALUES ('FF', 'ICMS 18', "
            "'01', 18)");
    db.exec("INSERT INTO DEPTOFIS (DFIS_CODIGO, DFIS_DESCRICAO, DFIS_INDICE, DFIS_ALIQUOTA) VALUES ('F2', 'ICMS 12', "
            "'02', 12)");
    db.exec("UPDATE PRODUTO SET PRO_REDBASECALCULO = :R WHERE PRO_CODIGO = '0000001'", {{"R", c.reducao}});
    v.inst.parametro("4.18.579", c.parametro ? "Sim" : QString::fromUtf8("Não"));
    if (!c.esperado)
      aviso(*v.dialogos, QString::fromUtf8("Produto: ARROZ 5KG\nO resultado da subtração da redução de base de cálculo "
                                           "(10,00%) da alíquota ICMS original (18,00%) do produto é de 16,20% e esta "
                                           "alíquota não está cadastrada no cadastro de departamento fiscal.\nNão é "
                                           "possível vender este ítem."));
    v.vendeArroz({});
    EXPECT_TRUE(v.dialogos->done());
    if (!c.esperado) {
      EXPECT_TRUE(v.ecf->coupon().items.empty());
      EXPECT_TRUE(v.linhas("SELECT * FROM PEDIVEI WHERE PEDVI_NUMEROPED = :P").empty());
      EXPECT_FALSE(vd::inputGate().isBlocked());
      EXPECT_EQ(v.venda->focusWidget(), v.venda->VPedvi_Produto);
    } else {
      ASSERT_EQ(v.ecf->coupon().items.size(), 1u);
      EXPECT_EQ(v.ecf->coupon().items[0].taxCode, QString::fromLatin1(c.esperado));
    }
  }
}

// With [ECF] HabilitaLog the coupon's steps are traced, one line each, into the file of the hour beside the program
// ("ORBE" + hour + ddmmyyyy + ".txt"), the return timer's start last; without it no trace is written. [GAV] AbreGaveta
// opens the drawer at the close.
TEST(FechamentoOrbe, TracoDaHoraEGavetaNoFechamento) {
  for (const bool ligado : {true, false}) {
    SCOPED_TRACE(ligado);
    VendaOrbe v;
    v.venda->orbeSetup.HabilitaLog = ligado;
    v.venda->orbeSetup.AbreGaveta = ligado;
    const QDateTime agora = vd::clock().now();
    const QString arquivo = v.inst.arquivo("ORBE" + agora.toString("HH") + agora.toString("ddMMyyyy") + ".txt");
    v.vendeArroz({});
    v.paga("DINHEIRO", "30,00", "VISTA");
    ASSERT_EQ(v.ecf->coupon().state, vd::devices::CouponState::Closed);
    EXPECT_EQ(v.ecf->drawerOpen(), ligado);
    QFile f(arquivo);
    ASSERT_EQ(f.open(QIODevice::ReadOnly), ligado);
    if (!ligado) continue;
    QStringList linhas = vd::cp1252::decode(f.readAll()).split("\r\n", Qt::SkipEmptyParts);
    const QString coo = QStringLiteral("%1").arg(v.ecf->coupon().coo, 6, 10, QChar('0'));
    const QString hora = agora.toString("dd/MM/yyyy HH:mm:ss");
    // The fixed clock makes every time taken nought.
    EXPECT_EQ(linhas, (QStringList{
                          "Voltando para vender um novo item: " + hora,
                          QString::fromUtf8("Tempo após gravar o item e voltar para vender um novo : 000,000 segundos"),
                          QString::fromUtf8("Edit1 - Tempo para entrar na função do ORBE : 000,000 segundos"),
                          "Tempo da abertura do cupom COO" + coo + " : 000,000 segundos",
                          QString::fromUtf8("Tempo após ler o produto e antes de vender o item: 000,000 segundos"),
                          "Inicio venda item: " + hora, "Fim venda item: " + hora,
                          "Tempo da Venda do item 7891000100103: 000,000 segundos", "Bloqueou 18",
                          "Tempo de fechamento do cupom COO" + coo + " : 000,000 segundos",
                          "Habilitou o Timer2 no VPedvv_CobrancaEnter"}));
  }
}

// The pharmacy-benefit vouchers after a coupon closed on the Orbe printer, the first that is pending: the Farmácia
// Popular voucher in "4.18.204" copies, the e-Pharma and PharmaLink vouchers in two with two blank lines after them,
// each a linked voucher of the closing payment for what was left to pay, a managerial report after a refusal the
// operator tries again, nothing more once given up (the printer put right). A Farmácia Popular flag without the
// order's authorisations, an e-Pharma one without its file and a PharmaLink one without its text print nothing.
TEST(FechamentoOrbe, VinculadosDosConveniosDeFarmacia) {
  enum class Fim { Vinculado, Relatorio, Desistiu };
  struct Caso {
    const char* nome;
    const char* convenio;  // "FP", "EPHARMA" or "PHARMALINK"
    bool dados;            // the order's authorisations, the voucher file, the PharmaLink text
    Fim fim;
    const char* titulo;
    const char* pergunta;
  };
  const char* kFalhaFP =
      "Falha durante impressão do cupom vinculado (printer refused LinhaCupomVinculado). Tentar "
      "novamente ?";
  const char* kFalha = "Falha durante impressão do cupom vinculado. Tentar novamente ?";
  const Caso casos[] = {
      {"Farmácia Popular", "FP", true, Fim::Vinculado, "", ""},
      {"Farmácia Popular, retried", "FP", true, Fim::Relatorio, "VENDRINO Farmácia Popular.", kFalhaFP},
      {"Farmácia Popular, given up", "FP", true, Fim::Desistiu, "VENDRINO Farmácia Popular.", kFalhaFP},
      {"Farmácia Popular without authorisations", "FP", false, Fim::Vinculado, "", ""},
      {"e-Pharma", "EPHARMA", true, Fim::Vinculado, "", ""},
      {"e-Pharma, retried", "EPHARMA", true, Fim::Relatorio, "VENDRINO e-Pharma.", kFalha},
      {"e-Pharma without its file", "EPHARMA", false, Fim::Vinculado, "", ""},
      {"PharmaLink", "PHARMALINK", true, Fim::Vinculado, "", ""},
      {"PharmaLink, given up", "PHARMALINK", true, Fim::Desistiu, "VENDRINO Pharmalink.", kFalha},
      {"PharmaLink without its text", "PHARMALINK", false, Fim::Vinculado, "", ""},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    VendaOrbe v;
    auto* orbe = dynamic_cast<vd::devices::EmulatedOrbeECF*>(v.venda->devices.orbe.get());
    ASSERT_TRUE(orbe);
    v.inst.parametro("4.18.204", "3");
    v.vendeArroz({});
    const QString pedido = v.venda->sale.NumeroPedido;
    const QString convenio = QString::fromLatin1(c.convenio);
    auto& s = v.venda->sale;
    QString arquivo;
    int vias = 2;
    if (convenio == "FP") {
      s.VinculadoFPPendente = true;
      arquivo = "CupomVinculadoFP/CupomVinculadoFP" + pedido + ".txt";
      vias = 3;
      if (c.dados)
        v.inst.db().exec(
            "INSERT INTO PEDIVEIFP (PEDFP_EMPRESA, PEDFP_PEDIDO, PEDFP_AUTORIZACAODATASUS, PEDFP_CODIGOBARRA) "
            "VALUES ('01', :P, '123', '7891000100103')",
            {{"P", pedido}});
    } else if (convenio == "EPHARMA") {
      s.VinculadoEPharmaPendente = true;
      s.TextoEPharma = "EPHARMA";
      arquivo = "CupomVincEPharma/CupomVincEPharma" + pedido + ".txt";
    } else {
      s.VinculadoPharmaLinkPendente = true;
      arquivo = "PharmaLink/Comprovante.txt";
      if (c.dados) s.TextoVinculadoPharmaLink = arquivo;
    }
    if (c.dados || convenio != "EPHARMA") {
      QDir().mkpath(QFileInfo(v.inst.arquivo(arquivo)).absolutePath());
      QFile f(v.inst.arquivo(arquivo));
      ASSERT_TRUE(f.open(QIODevice::WriteOnly));
      f.write(vd::cp1252::encode(QString::fromUtf8("COMPROVANTE DO CONVÊNIO\r\nAUTORIZAÇÃO 123\r\n")));
    }
    if (c.fim != Fim::Vinculado) {
      orbe->falhaEm("LinhaCupomVinculado");
      pergunta(*v.dialogos, QString::fromUtf8(c.titulo), QString::fromUtf8(c.pergunta), c.fim == Fim::Relatorio)
          .check([&](QDialog&) {
            EXPECT_FALSE(vd::inputGate().isBlocked());
            orbe->limpaFalhas();
          });
    }
    v.paga("DINHEIRO", "30,00", "VISTA");
    EXPECT_TRUE(v.dialogos->done());
    ASSERT_EQ(v.venda->sale.pagamento.PedidoFechado, pedido);
    EXPECT_FALSE(vd::inputGate().isBlocked());
    const int coo = v.ecf->coupon().coo;
    QStringList voucher{QString::fromUtf8("COMPROVANTE DO CONVÊNIO"), QString::fromUtf8("AUTORIZAÇÃO 123")};
    if (convenio != "FP")
      voucher << " "
              << " ";
    QStringList impresso;
    for (int i = 1; i <= vias + 2; ++i) impresso << v.ecf->journalLines(coo + i);
    const QString todo = impresso.join(u'\n');
    if (!c.dados || c.fim == Fim::Desistiu) {
      EXPECT_FALSE(todo.contains(QString::fromUtf8("AUTORIZAÇÃO 123"))) << todo.toStdString();
    } else if (c.fim == Fim::Vinculado) {
      // One linked voucher of the coupon's cash payment, its copies one after the other.
      EXPECT_EQ(v.ecf->counters().cdc, 1);
      const QStringList l = v.ecf->journalLines(coo + 1);
      EXPECT_TRUE(l.contains("COO do cupom:" + QStringLiteral("%1").arg(coo, 6, 10, QChar('0')).rightJustified(35)))
          << todo.toStdString();
      EXPECT_EQ(l.join(u'\n').count(QString::fromUtf8("AUTORIZAÇÃO 123")), vias) << todo.toStdString();
    } else {
      // After the refused linked voucher, each copy a managerial report of its own.
      for (int i = 2; i <= vias + 1; ++i)
        EXPECT_EQ(corpoRelatorio(*v.ecf, coo + i).join(u'\n').toStdString(), voucher.join(u'\n').toStdString()) << i;
    }
    EXPECT_FALSE(s.VinculadoEPharmaPendente || s.VinculadoPharmaLinkPendente);
    if (convenio == "EPHARMA" && c.dados) EXPECT_TRUE(s.TextoEPharma.isEmpty());
    // The Farmácia Popular flag stays for the sale form unless the order has nothing for it.
    if (convenio == "FP") EXPECT_EQ(s.VinculadoFPPendente, c.dados);
  }
}

// The virtual non-fiscal printer always cuts its paper partially, whatever [ECF] AtivarGuilhotina says.
TEST(FechamentoOrbe, ImpressoraVirtualCortaSempreParcial) {
  for (const char* guilhotina : {"0", "1", "2"}) {
    SCOPED_TRACE(guilhotina);
    VendaOrbe v;
    auto* orbe = dynamic_cast<vd::devices::EmulatedOrbeECF*>(v.venda->devices.orbe.get());
    ASSERT_TRUE(orbe);
    vd::IniFile(v.inst.arquivo("EcfSetup.ini")).writeString("ECF", "AtivarGuilhotina", guilhotina);
    for (const bool virtualNaoFiscal : {false, true}) {
      orbe->propriedades.ecfVirtual = virtualNaoFiscal;
      orbe->log().clear();
      EXPECT_TRUE(UOrbeFuncoes::AcionaGuilhotina(*v.venda));
      const QStringList cortes = orbe->log().calls().filter("CortaPapel");
      const QStringList esperado = virtualNaoFiscal || QString(guilhotina) == "0" ? QStringList{"CortaPapel(parcial)"}
                                   : QString(guilhotina) == "1"                   ? QStringList{"CortaPapel(total)"}
                                                                                  : QStringList{};
      EXPECT_EQ(cortes, esperado) << virtualNaoFiscal;
    }
  }
}

// The e-Pharma documents on the Orbe printer, each twice as a managerial report and cut: the voucher the client kept
// for the sale's transaction printed again (nothing printed nor cut without its file), and the cancellation voucher
// of the e-Pharma order. Keyboard and mouse are free afterwards.
TEST(EPharmaOrbe, ReimpressaoECancelamento) {
  enum class Doc { Reimpressao, ReimpressaoSemArquivo, Cancelamento };
  for (const Doc doc : {Doc::Reimpressao, Doc::ReimpressaoSemArquivo, Doc::Cancelamento}) {
    SCOPED_TRACE(int(doc));
    VendaOrbe v;
    auto* orbe = dynamic_cast<vd::devices::EmulatedOrbeECF*>(v.venda->devices.orbe.get());
    ASSERT_TRUE(orbe);
    auto& s = v.venda->sale;
    s.TransacaoEPharma = "987654";
    s.PedidoEPharma = "000123";
    s.NSUEPharma = "4455";
    if (doc == Doc::Reimpressao)
      v.inst.escreve("CupomVincEPharma/CupomVincEPharma987654.txt", "E-PHARMA\r\nAUTORIZADO\r\n");
    const int coo = v.ecf->counters().coo;
    const int cortes = orbe->cortes();
    if (doc == Doc::Cancelamento)
      UOrbeFuncoes::CancelamentoEPharma(*v.venda);
    else
      UOrbeFuncoes::ReimprimeEPharma(*v.venda);
    EXPECT_FALSE(vd::inputGate().isBlocked());
    const QStringList esperado =
        doc == Doc::Reimpressao ? QStringList{"E-PHARMA", "AUTORIZADO"}
        : doc == Doc::Cancelamento
            ? QStringList{"Cancelamento de Venda e-Pharma.", "Pedido: 000123", "NSU: 4455", "Num. Transacao: 987654"}
            : QStringList{};
    if (esperado.isEmpty()) {
      EXPECT_EQ(v.ecf->counters().coo, coo);
      EXPECT_EQ(orbe->cortes(), cortes);
      continue;
    }
    ASSERT_EQ(v.ecf->counters().coo, coo + 2);
    for (int i : {coo + 1, coo + 2}) EXPECT_EQ(corpoRelatorio(*v.ecf, i).join(u'\n'), esperado.join(u'\n')) << i;
    EXPECT_EQ(orbe->cortes(), cortes + 1);
  }
}

// The low-paper check: only with [ECF] MsgPoucoPapel, and not while the printer still works on a command; low paper
// is told with the printer's model and shown on the printer panel.
TEST(FechamentoOrbe, PoucoPapelAvisadoSoComAImpressoraLivre) {
  const struct {
    const char* nome;
    bool ligado, aguardando, pouco, aviso;
  } casos[] = {{"check off", false, false, true, false},
               {"printer busy", true, true, true, false},
               {"enough paper", true, false, false, false},
               {"low paper", true, false, true, true}};
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    VendaOrbe v;
    auto* orbe = dynamic_cast<vd::devices::EmulatedOrbeECF*>(v.venda->devices.orbe.get());
    ASSERT_TRUE(orbe);
    vd::IniFile(v.inst.arquivo("EcfSetup.ini")).writeString("ECF", "MsgPoucoPapel", c.ligado ? "1" : "0");
    orbe->setAguardandoResposta(c.aguardando);
    orbe->setPoucoPapel(c.pouco);
    v.venda->PMsgEcfTef->setText("Mensagem ECF: Livre");
    if (c.aviso) aviso(*v.dialogos, "ECF " + orbe->ModeloStr() + " com pouco papel, por favor verifique.");
    EXPECT_EQ(UOrbeFuncoes::VerificaPoucoPapel(*v.venda), c.aviso);
    EXPECT_TRUE(v.dialogos->done());
    EXPECT_EQ(v.venda->PMsgEcfTef->text(), c.aviso ? "Mensagem ECF: ECF COM POUCO PAPEL" : "Mensagem ECF: Livre");
  }
}

// A printer that requires yesterday's Z reduction at the sale's first item: with the operator's yes the reduction is made
// (an Epson MFD by its own reduction, then an X reading opens its day) and the coupon opens with the item; with a no
// nothing is printed or recorded.
TEST(ItensOrbe, ReducaoZPendenteNaAbertura) {
  const struct {
    const char* nome;
    const char* modelo;
    bool sim;
  } casos[] = {
      {"yes", "Bematech MP-4000 TH FI", true}, {"Epson MFD, yes", "Epson MFD", true}, {"no", "Epson MFD", false}};
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    VendaOrbe v;
    auto* orbe = dynamic_cast<vd::devices::EmulatedOrbeECF*>(v.venda->devices.orbe.get());
    ASSERT_TRUE(orbe);
    orbe->setModelo(QString::fromLatin1(c.modelo));
    // Yesterday's fiscal day left open.
    const QDateTime agora = v.inst.relogio->now();
    v.inst.relogio->set(agora.addDays(-1));
    ASSERT_EQ(v.ecf->openCoupon(), vd::devices::FiscalAnswer::Ok);
    ASSERT_EQ(v.ecf->cancelCoupon(), vd::devices::FiscalAnswer::Ok);
    v.inst.relogio->set(agora);
    orbe->setEstado(vd::devices::EstadoOrbe::RequerZ);
    const int crz = v.ecf->counters().crz;
    pergunta(*v.dialogos, QString::fromUtf8("Confirmação"),
             QString::fromUtf8("Impressora requer uma Redução Z, deseja emitir agora?"), c.sim);
    orbe->log().clear();
    v.vendeArroz({});
    EXPECT_TRUE(v.dialogos->done());
    EXPECT_FALSE(vd::inputGate().isBlocked());
    EXPECT_EQ(v.ecf->counters().crz, crz + (c.sim ? 1 : 0));
    const QStringList chamadas = orbe->log().calls();
    const bool epson = QString(c.modelo) == "Epson MFD";
    EXPECT_EQ(chamadas.contains("ReducaoZ(0)"), c.sim && epson) << chamadas.join(' ').toStdString();
    EXPECT_EQ(chamadas.contains("LeituraX"), c.sim && epson) << chamadas.join(' ').toStdString();
    EXPECT_EQ(chamadas.contains("CorrigeEstadoErro(True)"), c.sim && !epson) << chamadas.join(' ').toStdString();
    EXPECT_EQ(v.ecf->coupon().items.size(), c.sim ? 1u : 0u);
    EXPECT_EQ(v.linhas("SELECT * FROM PEDIVEI WHERE PEDVI_NUMEROPED = :P").size(), c.sim ? 1u : 0u);
  }
}
