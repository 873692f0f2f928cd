// The sale's serial drawer and the outside programs it starts: a real serial port (a pseudo-terminal) and a
// small program of the tests.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "platform/core/cp1252.h"
#include "platform/devices/drawer.h"
#include "riziza/programasexternos.h"
#include "riziza/tests/vendafiscal.h"

using namespace riziza;
using namespace riziza::teste;

namespace {

// A pseudo-terminal standing for the drawer's port "COM3".
struct PortaGaveta {
  int mestre = posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK);
  int mantem = -1;
  QTemporaryDir portas;
  PortaGaveta() {
    EXPECT_GE(mestre, 0);
    EXPECT_EQ(grantpt(mestre), 0);
    EXPECT_EQ(unlockpt(mestre), 0);
    EXPECT_TRUE(QFile::link(QString::fromLatin1(ptsname(mestre)), portas.filePath("COM3")));
    mantem = ::open(ptsname(mestre), O_RDWR | O_NOCTTY | O_NONBLOCK);
    qputenv("VENDRINO_PORTAS", portas.path().toLocal8Bit());
  }
  ~PortaGaveta() {
    qunsetenv("VENDRINO_PORTAS");
    ::close(mantem);
    ::close(mestre);
  }
  QByteArray recebido() const {
    char b[64];
    const auto n = ::read(mestre, b, sizeof b);
    return n > 0 ? QByteArray(b, int(n)) : QByteArray();
  }
};

}  // namespace

// A sale closed with the drawer on its own port opens that drawer (armed, then opened) and not the printer's;
// a drawer port that does not exist is told, and the sale stays closed.
TEST(GavetaSerial, FechamentoAbreAGavetaDaPortaENaoADaImpressora) {
  PortaGaveta porta;
  struct Caso {
    const char* porta;
    QString mensagem;
    QByteArray bytes;
  };
  const Caso casos[] = {{"COM3", QString(), "IB"}, {"COM9", QString::fromUtf8("Canal serial Inválido."), ""}};
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.porta);
    VendaFiscal f(QStringLiteral("QUATTRO"));
    f.venda->devices.gaveta = std::make_shared<vd::devices::SerialDrawer>();
    f.venda->estacao().UsaGaveta = true;
    f.venda->estacao().PortaGaveta = QString::fromLatin1(c.porta);
    f.novaVenda("000001", "CONSUMIDOR");
    f.vende("7891000100103");  // 21,90
    const QString pedido = f.venda->sale.NumeroPedido;
    if (!c.mensagem.isEmpty()) mensagem(*f.dialogos, c.mensagem);
    f.paga("DINHEIRO", "30,00", "VISTA");
    EXPECT_TRUE(f.dialogos->done());
    EXPECT_EQ(f.venda->sale.pagamento.PedidoFechado, pedido);
    EXPECT_EQ(porta.recebido(), c.bytes);
    EXPECT_FALSE(f.ecf->drawerOpen());
  }
}

// An outside program gets its arguments as they are, whatever they hold (no shell reads them), runs in its own
// folder and is waited for; a path that names no executable starts nothing; a program that does not end is
// ended when the wait runs out.
TEST(ProgramasExternos, ArgumentosLiteraisPastaPropriaEEsperaLimitada) {
  QTemporaryDir dir;
  const QString pasta = dir.filePath("com espaço");
  ASSERT_TRUE(QDir().mkpath(pasta));
  const QString programa = pasta + "/Programa Externo";
  ASSERT_TRUE(QFile::copy(VD_PROGRAMA_EXTERNO, programa));
  const QStringList argumentos{"12345", "; touch invadido", "$(touch invadido)", "\"aspas\" e espaços", ""};
  const ProgramaExecutado r = ExecutaProgramaEspera(programa, argumentos);
  EXPECT_TRUE(r.iniciado);
  EXPECT_TRUE(r.terminou);
  EXPECT_EQ(r.codigo, 7);
  QFile recebido(pasta + "/recebido.txt");
  ASSERT_TRUE(recebido.open(QIODevice::ReadOnly));
  const QStringList linhas = QString::fromUtf8(recebido.readAll()).split('\n');
  EXPECT_EQ(linhas.mid(0, 6), QStringList{QDir(pasta).canonicalPath()} + argumentos);
  EXPECT_FALSE(QFile::exists(pasta + "/invadido"));

  QFile texto(dir.filePath("nao-executavel"));
  ASSERT_TRUE(texto.open(QIODevice::WriteOnly));
  texto.close();
  for (const QString& p : {dir.filePath("nao-existe"), dir.filePath("nao-executavel"), dir.path(), QString()})
    EXPECT_FALSE(ExecutaProgramaEspera(p, {}).iniciado) << p.toStdString();

  const ProgramaExecutado preso = ExecutaProgramaEspera(programa, {"espera"}, 200);
  EXPECT_TRUE(preso.iniciado);
  EXPECT_FALSE(preso.terminou);
}
