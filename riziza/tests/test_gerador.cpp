// The instalment generator: due dates by price type and schedule (month ends, leap years), values that add
// up exactly, and the replacement of an order's instalments checked whole before anything is deleted.
#include <gtest/gtest.h>

#include "riziza/gerador_vencimentos.h"
#include "riziza/tests/fixture.h"
#include "shared/contexto.h"

using namespace riziza;
using namespace riziza::teste;

namespace {

QDate d(const char* texto) {
  return QDate::fromString(QString::fromLatin1(texto), "dd/MM/yyyy");
}

TEST(Gerador, DueDatesByPriceType) {
  TipoPreco dias;
  TipoPreco fixa;
  fixa.dataFixa = true;
  fixa.nroParcelas = 4;
  TipoPreco mensal;
  mensal.mensal = true;
  TipoPreco diaFixo;
  diaFixo.diaFixo = 31;
  TipoPreco periodo;
  periodo.periodos = true;
  periodo.nroParcelas = 3;
  periodo.periodo1 = {1, 15, 1, 10};
  periodo.periodo2 = {16, 31, 2, 31};
  struct Caso {
    const char* nome;
    const TipoPreco* tipo;
    const char* cronograma;
    const char* venda;
    const char* primeira;
    bool entrada;
    const char* datas;
  };
  const Caso casos[] = {
      {"days from the sale", &dias, "30.60.90", "10/01/2025", "09/02/2025", false, "09/02/2025 11/03/2025 10/04/2025"},
      {"days from a later first date", &dias, "30.60.90", "10/01/2025", "20/02/2025", false,
       "22/03/2025 21/04/2025 21/05/2025"},
      {"down payment on the sale date", &dias, "30.60", "10/01/2025", "09/02/2025", true, "10/01/2025 10/04/2025"},
      {"fixed dates from the 31st", &fixa, "", "20/01/2025", "31/01/2025", false,
       "31/01/2025 28/02/2025 31/03/2025 30/04/2025"},
      {"fixed dates over a leap February", &fixa, "", "20/01/2024", "30/01/2024", false,
       "30/01/2024 29/02/2024 30/03/2024 30/04/2024"},
      {"fixed dates into the next year", &fixa, "", "01/11/2025", "15/11/2025", false,
       "15/11/2025 15/12/2025 15/01/2026 15/02/2026"},
      {"monthly from the 31st", &mensal, "30.60.90", "05/03/2025", "31/03/2025", false,
       "30/04/2025 31/05/2025 30/06/2025"},
      {"monthly across a leap February", &mensal, "30.60", "31/01/2028", "31/01/2028", false, "29/02/2028 31/03/2028"},
      {"fixed day 31 in short months", &diaFixo, "30.60", "02/03/2025", "02/03/2025", false, "30/04/2025 31/05/2025"},
      {"second period, two months of grace, day 31", &periodo, "30.60.90", "20/02/2025", "20/03/2025", false,
       "30/04/2025 31/05/2025 30/06/2025"},
      {"first period", &periodo, "30.60", "05/01/2025", "05/02/2025", false, "10/02/2025 10/03/2025"},
      {"repeated day on the same date written once", &dias, "30.30.60", "10/01/2025", "09/02/2025", false,
       "09/02/2025 11/03/2025"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    QStringList datas;
    for (const Vencimento& v : calculaVencimentos(*c.tipo, c.cronograma, {d(c.venda), d(c.primeira), c.entrada}))
      datas << v.data.toString("dd/MM/yyyy");
    EXPECT_EQ(datas.join(' ').toStdString(), c.datas);
  }
}

TEST(Gerador, ValuesAddUpToTheOrder) {
  auto textos = [](const std::vector<vd::Currency>& v) {
    QStringList r;
    for (const auto& c : v) r << c.toPlain(2);
    return r.join(' ').toStdString();
  };
  EXPECT_EQ(textos(divideValores(vd::Currency::fromUnits(100), {}, 3)), "33.33 33.33 33.34");
  EXPECT_EQ(textos(divideValores(vd::Currency::fromUnits(400), vd::Currency::fromUnits(100), 2)), "100.00 300.00");
  EXPECT_EQ(textos(divideValores(*vd::Currency::parse(u"10,01"), {}, 2)), "5.01 5.00");
}

TEST(Gerador, ScheduleNumbersMustBeWhole) {
  EXPECT_EQ(numerosDoCronograma("30.60.90"), (std::vector<int>{30, 60, 90}));
  for (const char* errado : {"30.6x", "", "30,60"}) EXPECT_THROW(numerosDoCronograma(errado), RecusaVencimentos);
}

struct Pedido {
  Instalacao inst;
  Pedido() {
    Database& db = inst.db();
    ::funcoes::contexto().conexao = db.conexaoCompartilhada();  // the general parameters' reader
    inst.parametro("4.18.388", "Não");
    inst.parametro("4.18.573", "PARCELAS");
    db.exec(
        "INSERT INTO PEDIVE (PEDV_EMPRESA, PEDV_NUMERO, PEDV_CLIENTE, PEDV_VLRDESCONTO) VALUES ('01', '000050', "
        "'000001', 10)");
    db.exec(
        "INSERT INTO PEDIVEI (PEDVI_EMPRESA, PEDVI_NUMEROPED, PEDVI_PRODUTO, PEDVI_SEQUENCIA, PEDVI_VALORTOTAL) "
        "VALUES ('01', '000050', '0000001', 1, 310)");
    db.exec("INSERT INTO PORTADOR (POR_DESCRICAO) VALUES ('CARTEIRA')");
    db.exec("INSERT INTO COBRA (COB_DESCRICAO, COB_TIPOCOB) VALUES ('CREDIARIO', 'AP')");
    db.exec(
        "INSERT INTO PEDIVEV (PEDVV_EMPRESA, PEDVV_NUMEROPED, PEDVV_CLIENTE, PEDVV_VENCDATA, PEDVV_DOCTO, "
        "PEDVV_VALOR, PEDVV_BAIXADOSN) VALUES ('01', '000050', '000001', :D, 'ANTIGA', 300, 'N')",
        {{"D", d("01/04/2026")}});
  }
  PedidoVencimentos pedido() const {
    PedidoVencimentos p;
    p.empresa = "01";
    p.pedido = "000050";
    p.cliente = "000001";
    p.usuario = "ANA";
    p.venda = d("10/03/2026");
    p.primeira = d("09/04/2026");
    p.cronograma = "30.60.90";
    p.cobranca = "CREDIARIO";
    p.portador = "CARTEIRA";
    p.documento = "000050";
    return p;
  }
  QStringList linhas() {
    QStringList r;
    for (const Row& l : inst.db().select(
             "SELECT PEDVV_VENCDATA, PEDVV_DOCTO, PEDVV_VALOR, PEDVV_COBRANCA FROM PEDIVEV ORDER BY PEDVV_VENCDATA"))
      r << asDate(l["PEDVV_VENCDATA"]).toString("dd/MM/yyyy") + " " + asText(l["PEDVV_DOCTO"]) + " " +
               QString::number(l["PEDVV_VALOR"].toDouble(), 'f', 2) + " " + asText(l["PEDVV_COBRANCA"]);
    return r;
  }
};

TEST(Gerador, ReplacesTheOrdersInstalments) {
  Pedido t;
  auto p = t.pedido();
  p.entrada = vd::Currency::fromUnits(100);
  p.cobrancaEntrada = "DINHEIRO";
  EXPECT_EQ(geraVencimentos(t.inst.db(), p).size(), 3u);
  EXPECT_EQ(t.linhas().join(';').toStdString(),
            "10/03/2026 000050/1 100.00 DINHEIRO;08/06/2026 000050/2 100.00 CREDIARIO;08/07/2026 000050/3 100.00 "
            "CREDIARIO");
  EXPECT_EQ(asText(t.inst.db().selectFirst("PEDV_VENCIMENTOS", "FROM PEDIVE")->value("PEDV_VENCIMENTOS")), "30.60.90");
}

// Every refusal comes before the old instalments are deleted: they stay as they were.
TEST(Gerador, RefusalsLeaveTheOldInstalments) {
  struct Caso {
    const char* nome;
    std::function<void(PedidoVencimentos&)> muda;
    const char* mensagem;
  };
  const Caso casos[] = {
      {"down payment above the order",
       [](PedidoVencimentos& p) {
         p.entrada = vd::Currency::fromUnits(301);
         p.cobrancaEntrada = "DINHEIRO";
       },
       "Atenção!\r\nValor da entrada maior que o valor do pedido de venda.\r\nProcesso de geração de vencimento será "
       "abortado."},
      {"hidden payment form", [](PedidoVencimentos& p) { p.cobranca = "CHEQUE"; },
       "Não é permitido gerar vencimento com esta forma de cobrança!\rPor favor, escolha outra para geração!"},
      {"unknown bearer", [](PedidoVencimentos& p) { p.portador = "BANCO X"; },
       "Portador não Cadastrado,\rFavor informar um já Cadastrado."},
      {"down payment without its payment form", [](PedidoVencimentos& p) { p.entrada = vd::Currency::fromUnits(5); },
       "Informe o tipo cobrança do valor que está sendo dado como entrada!"},
      {"schedule with a number that is not whole", [](PedidoVencimentos& p) { p.cronograma = "30.6O"; },
       "Atenção!\r\nTipo de Preço: 30.6O, não está com seu campo [Parcelas (Ex: 30.60)] preenchido corretamente. "
       "\r\nPor favor preencha campo corretamente e tente novamente.\r\nProcesso de geração de vencimento será "
       "abortado."},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    Pedido t;
    auto p = t.pedido();
    c.muda(p);
    try {
      geraVencimentos(t.inst.db(), p);
      ADD_FAILURE() << "not refused";
    } catch (const RecusaVencimentos& e) {
      EXPECT_EQ(std::string(e.what()), c.mensagem);
    }
    EXPECT_EQ(t.linhas().join(';').toStdString(), "01/04/2026 ANTIGA 300.00 ");
  }
}

}  // namespace
