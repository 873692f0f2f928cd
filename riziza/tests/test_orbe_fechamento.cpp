// The close of a coupon on the "ORBE" printer: the closing message as the printer receives it.
#include <gtest/gtest.h>

#include "platform/core/clock.h"
#include "platform/core/format.h"
#include "platform/devices/orbeecf.h"
#include "platform/ui/inputgate.h"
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
