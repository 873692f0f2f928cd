// The SAT checks of the sale screen with the SAT package stand-in: leaving the customer field of a fiscal sale
// needs the device ready and no sale of the register pending on it; a non-fiscal sale asks the package nothing.
#include <gtest/gtest.h>

#include <QFile>

#include "platform/ui/guard.h"
#include "riziza/tests/vendateste.h"
#include "shared/lancadores.h"

namespace riziza::teste {
namespace {

TEST(SAT, LeavingTheCustomerNeedsTheDeviceReadyAndNoPendingSale) {
  const struct {
    const char* nome;
    bool fiscal;
    const char* pronto;    // the package's answer to "S"
    const char* pendente;  // its answer to "ValPed" (true: nothing pending)
    const char* aviso;
    int chamadas;  // package calls
  } casos[] = {
      {"desconectado", true, "false", "true", "Não é possível fazer vendas com o equipamento SAT desconectado!", 1},
      {"venda pendente", true, "true", "false", "Não é possível inicializar uma nova operação com venda pendente!", 2},
      {"pronto", true, "true", "true", "", 2},
      {"não fiscal", false, "false", "false", "", 0},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    Venda v;
    v.inst.parametro("4.18.103", "Não");  // no cash register checks here
    QFile::copy(VD_STUB_SAT, v.inst.arquivo(::funcoes::kPacoteSat));
    const QString log = v.inst.arquivo("sat.log");
    qputenv("VD_STUB_LOG", log.toUtf8());
    qputenv("VD_STUB_MODO_S", c.pronto);
    qputenv("VD_STUB_MODO_ValPed", c.pendente);
    TFVendaRiziza& f = *v.venda;
    f.estacao().ModeloImpressora = "SAT";
    f.estacao().ImpressoraConectada = c.fiscal;
    f.sale.ClienteConfirmado = false;
    if (*c.aviso) mensagem(*v.inst.dialogos, c.aviso);
    // A pending sale opens the order list, where the operator finds it.
    if (c.chamadas == 2 && *c.aviso)
      v.inst.dialogos->expect(QStringLiteral("[0984] VENDRINO - Consulta de Pedidos de Vendas"), std::nullopt)
          .act([](QDialog& d) { d.reject(); });
    const bool seguiu = vd::runGuarded([&] { f.VPedv_ClienteExit(); });
    v.inst.dialogos->verifyDone();
    EXPECT_EQ(seguiu, !*c.aviso);
    EXPECT_EQ(f.sale.ClienteConfirmado, !*c.aviso);
    QFile arquivo(log);
    const QStringList chamadas = arquivo.open(QIODevice::ReadOnly)
                                     ? QString::fromUtf8(arquivo.readAll()).split('\n', Qt::SkipEmptyParts)
                                     : QStringList();
    ASSERT_EQ(chamadas.size(), c.chamadas) << chamadas.join('\n').toStdString();
    if (c.chamadas == 2) EXPECT_TRUE(chamadas[1].contains("|ValPed|")) << chamadas[1].toStdString();
    qunsetenv("VD_STUB_LOG");
    qunsetenv("VD_STUB_MODO_S");
    qunsetenv("VD_STUB_MODO_ValPed");
  }
}

// A product of a fiscal SAT sale is sold only when the SAT validator accepts it; the validator tells why not.
TEST(SAT, TheValidatorRefusesAProductOfAFiscalSale) {
  for (const char* aceita : {"true", "false"}) {
    SCOPED_TRACE(aceita);
    Venda v;
    QFile::copy(VD_STUB_SAT, v.inst.arquivo(::funcoes::kPacoteValidador));
    const QString log = v.inst.arquivo("sat.log");
    qputenv("VD_STUB_LOG", log.toUtf8());
    qputenv("VD_STUB_MODO", aceita);
    v.venda->estacao().ModeloImpressora = "SAT";
    v.venda->estacao().ImpressoraConectada = true;
    v.entra("7891000100103");
    EXPECT_EQ(v.gravacao->itens.size(), QByteArray(aceita) == "true" ? 1u : 0u);
    QFile arquivo(log);
    ASSERT_TRUE(arquivo.open(QIODevice::ReadOnly));
    EXPECT_TRUE(arquivo.readAll().startsWith("fncExecutaBPL_Val|01|0000001|7891000100103|"));
    EXPECT_TRUE(v.venda->VPedvi_Produto->hasFocus());
    qunsetenv("VD_STUB_LOG");
    qunsetenv("VD_STUB_MODO");
  }
}

}  // namespace
}  // namespace riziza::teste
