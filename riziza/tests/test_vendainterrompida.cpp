// A register process killed in the middle of a sale's last payment, and the next start of the program on the
// same installation: the emulated printer's state and the database as the killed process left them, then what
// the start makes of them.
#include <gtest/gtest.h>
#include <signal.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include "riziza/tests/vendafiscal.h"

using namespace riziza;
using namespace riziza::teste;

namespace {

// Runs the register process in `pasta` until it stops at `estado`, and kills it there.
void vendeEMata(const QString& pasta, const QString& estado) {
  QProcess filho;
  filho.setProgram(QStringLiteral(VD_VENDA_FILHO));
  filho.setArguments({pasta, estado});
  filho.setProcessChannelMode(QProcess::SeparateChannels);
  filho.setProcessEnvironment(QProcessEnvironment::systemEnvironment());
  filho.start();
  ASSERT_TRUE(filho.waitForStarted(-1));
  QByteArray saida;
  while (!saida.contains('\n') && filho.waitForReadyRead(-1)) saida += filho.readAllStandardOutput();
  saida += filho.readAllStandardOutput();
  ASSERT_EQ(saida.trimmed(), estado.toUtf8()) << filho.readAllStandardError().toStdString();
  ASSERT_EQ(::kill(pid_t(filho.processId()), SIGKILL), 0);
  filho.waitForFinished(-1);
  EXPECT_EQ(filho.exitStatus(), QProcess::CrashExit);
}

int documentosNaFita(const VendaFiscal& v) {
  return int(QDir(v.ecf->journalFolder()).entryList(QDir::Files).size());
}

const QString kPendente = QStringLiteral("PAGAMENTOPENDENTE.JSON");

}  // namespace

// Killed after the printer closed the coupon and before the payment's rows and the close were committed: the
// next start records the last payment (with its change) and the close from the kept file, the order gets the
// coupon's COO and CCF, nothing is printed again, and a second start finds nothing left to do.
TEST(VendaInterrompida, MortoDepoisDoCupomFechadoRetomaNaPartidaSemImprimirDeNovo) {
  QTemporaryDir pasta;
  vendeEMata(pasta.path(), QStringLiteral("fechado"));
  if (HasFatalFailure()) return;

  VendaFiscal v(NaPasta{pasta.path()});
  ASSERT_TRUE(v.inst.existente());
  const auto cupom = v.ecf->coupon();
  ASSERT_EQ(cupom.state, vd::devices::CouponState::Closed);
  ASSERT_EQ(cupom.payments.size(), 2u);
  const int coo = v.ecf->counters().coo, documentos = documentosNaFita(v);
  Database& db = v.inst.db();
  // As the killed process left it: the first payment only, the order open, the payment kept.
  EXPECT_EQ(db.select("SELECT * FROM PEDIVEV WHERE PEDVV_NUMEROPED = '000001'").size(), 1u);
  EXPECT_NE(db.select("SELECT PEDV_STATUS FROM PEDIVE WHERE PEDV_NUMERO = '000001'")[0].value("PEDV_STATUS"), "F");
  EXPECT_TRUE(QFile::exists(v.inst.arquivo(kPendente)));

  aviso(*v.dialogos, QStringLiteral("A venda do pedido 000001 foi interrompida depois do fechamento do cupom fiscal "
                                    "COO %1. O pagamento e o fechamento do pedido foram gravados agora, sem imprimir o "
                                    "cupom novamente.")
                         .arg(cupom.coo, 6, 10, QChar('0')));
  vd::runGuarded([&] { v.venda->FormActivate(); });
  EXPECT_TRUE(v.dialogos->done());
  v.confereCupom("000001", cupom.coo);
  const auto pagos = db.select(
      "SELECT PEDVV_DOCTO, PEDVV_COBRANCA, PEDVV_VALOR, PEDVV_TROCO FROM PEDIVEV WHERE PEDVV_NUMEROPED = '000001' "
      "ORDER BY PEDVV_DOCTO");
  ASSERT_EQ(pagos.size(), 2u);
  EXPECT_EQ(s(pagos[1], "PEDVV_COBRANCA"), "DINHEIRO");
  EXPECT_DOUBLE_EQ(n(pagos[1], "PEDVV_VALOR"), 23.90);
  EXPECT_DOUBLE_EQ(n(pagos[1], "PEDVV_TROCO"), 26.10);
  EXPECT_EQ(v.ecf->counters().coo, coo);
  EXPECT_EQ(documentosNaFita(v), documentos);
  EXPECT_EQ(v.ecf->coupon().payments.size(), 2u);
  EXPECT_FALSE(QFile::exists(v.inst.arquivo(kPendente)));
  EXPECT_EQ(v.auditoria().filter("Inclusão do documento a vista 000001/2").size(), 1);

  // Another start: nothing to record, nothing said.
  vd::runGuarded([&] { v.venda->FormActivate(); });
  EXPECT_EQ(db.select("SELECT * FROM PEDIVEV WHERE PEDVV_NUMEROPED = '000001'").size(), 2u);
  EXPECT_EQ(db.select("SELECT * FROM NFISCAL WHERE NF_PEDIDO = '000001'").size(), 1u);
}

// Killed before the coupon was closed: after the second item was printed and before its rows were committed, or
// after the last payment was registered. The start records nothing and lets a kept payment go; the next sale's
// first item cancels the order and its open coupon, as for any sale interrupted with its coupon open, so the
// journal and the database tell the same cancelled sale.
TEST(VendaInterrompida, MortoAntesDoCupomFechadoNadaGravaNaPartida) {
  struct Caso {
    const char* estado;
    vd::devices::CouponState cupom;
    size_t itensNoCupom, linhasNoPedido, pagamentosNoPedido;
  };
  const Caso casos[] = {
      {"item", vd::devices::CouponState::Selling, 2, 1, 0},
      {"pagando", vd::devices::CouponState::Paying, 2, 2, 1},
  };
  for (const Caso& k : casos) {
    SCOPED_TRACE(k.estado);
    QTemporaryDir pasta;
    vendeEMata(pasta.path(), QString::fromLatin1(k.estado));
    if (HasFatalFailure()) return;

    VendaFiscal v(NaPasta{pasta.path()});
    ASSERT_EQ(v.ecf->coupon().state, k.cupom);
    EXPECT_EQ(v.ecf->coupon().items.size(), k.itensNoCupom);
    const int coo = v.ecf->coupon().coo;
    vd::runGuarded([&] { v.venda->FormActivate(); });
    Database& db = v.inst.db();
    EXPECT_EQ(db.select("SELECT * FROM PEDIVEI WHERE PEDVI_NUMEROPED = '000001'").size(), k.linhasNoPedido);
    EXPECT_EQ(db.select("SELECT * FROM PEDIVEV WHERE PEDVV_NUMEROPED = '000001'").size(), k.pagamentosNoPedido);
    EXPECT_FALSE(QFile::exists(v.inst.arquivo(kPendente)));
    EXPECT_EQ(v.ecf->coupon().state, k.cupom);

    aviso(*v.dialogos, QStringLiteral("A venda do pedido 000001 foi interrompida com o cupom fiscal COO %1 aberto. O "
                                      "pedido e o cupom foram cancelados; registre essa venda novamente.")
                           .arg(coo, 6, 10, QChar('0')));
    v.novaVenda("000001", "CONSUMIDOR");
    v.vende("7891000100103");
    EXPECT_TRUE(v.dialogos->done());
    EXPECT_EQ(s(db.select("SELECT PEDV_STATUS FROM PEDIVE WHERE PEDV_NUMERO = '000001'")[0], "PEDV_STATUS"), "C");
    EXPECT_TRUE(v.ecf->coupon().state == vd::devices::CouponState::Selling);
    EXPECT_NE(v.ecf->coupon().coo, coo);
    EXPECT_EQ(v.venda->sale.NumeroPedido, "000002");
    // The interrupted coupon is cancelled on the printer, whole.
    EXPECT_EQ(v.ecf->counters().cancelledCoupons, 1);
  }
}
