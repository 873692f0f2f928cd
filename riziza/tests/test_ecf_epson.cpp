// The Epson printer's own parts: the texts of its state, the agent's exchange folder, and the item values on
// both transports.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "platform/core/paths.h"
#include "platform/devices/epagente.h"
#include "platform/ui/inputgate.h"
#include "riziza/ecf_p.h"
#include "riziza/tests/fixture.h"
#include "riziza/vendariziza.h"

using namespace riziza;
using namespace riziza::teste;
using namespace vd::devices;

namespace {

const char* kPasta = "C:\\Arquivos de programas\\Epson\\EPAgente\\Custom";

// A state of 20 characters: parameter error and its field, port result, status word and command result.
QString estado(const char* parametro, const char* porta, const char* palavra, const char* comando) {
  return QString::fromLatin1(parametro) + QString::fromLatin1(porta) + QString::fromLatin1(palavra) +
         QStringLiteral("0000") + QString::fromLatin1(comando);
}

// A sale form on a fiscal Epson workstation with its printer's payment table programmed.
struct CaixaEpson {
  Instalacao inst;
  std::shared_ptr<EmulatedEpson> epson = std::make_shared<EmulatedEpson>();
  std::unique_ptr<TFVendaRiziza> venda;
  explicit CaixaEpson(bool agente) {
    DeviceSet d;
    d.epson = epson;
    venda = std::make_unique<TFVendaRiziza>(d);
    EXPECT_TRUE(venda->FormCreate());
    auto& e = venda->estacao();
    e.ModeloImpressora = "EPSON";
    e.ImpressoraConectada = true;
    venda->ws.UsaEPAgente = agente;
    epson->core().programPaymentForm("DINHEIRO");
  }
  TFVendaRiziza& v() { return *venda; }
  FiscalPrinterCore& ecf() { return epson->core(); }
};

ItemEntregue item(double qtde, double unit, double total) {
  ItemEntregue i;
  i.Produto = "7891000100103";
  i.CodigoBusca = i.Produto;
  i.ProdutoLinha = {{"PRO_CODIGO", "0000001"}, {"PRO_CODIGOBARRA", i.Produto}, {"PRO_NOMEREDUZIDO", "ARROZ"},
                    {"PRO_DEPTOFIS", "FF"},    {"PRO_UNIDADE", "UN"},          {"PRO_VALORVISTA", unit},
                    {"PRO_PESAVEL", "False"}};
  i.Qtde = qtde;
  i.ValorUnit = unit;
  i.ValorTotal = total;
  return i;
}

}  // namespace

TEST(Epson, TextosDoEstadoDaImpressora) {
  struct Caso {
    QString estado;
    int tipo;
    QString texto;
  };
  const Caso casos[] = {
      {estado("0000", "0000", "0000", "0101"), 4, QString::fromUtf8("Comando inválido para o estado atual")},
      {estado("0000", "0000", "0000", "0000"), 4, {}},
      // Read in upper case whatever the printer wrote.
      {estado("0000", "0000", "0000", "0a01"), 4,
       QString::fromUtf8("Operação não permitida após desconto / acréscimo")},
      {estado("0000", "0000", "0000", "0304"), 4, QStringLiteral("Falta de papel")},
      {estado("0000", "0000", "0000", "7777"), 4, QStringLiteral("Erro desconhecido")},
      {estado("0000", "0000", "8008", "0000"), 3, QStringLiteral("Impressora(Offline) - Sem papel - ")},
      {estado("0000", "0000", "0800", "0000"), 3, {}},
      {estado("0000", "0000", "2002", "0000"), 3, QStringLiteral("Tampa superior aberta - Sem papel - ")},
      {estado("0007", "0000", "0000", "0000"), 1, {}},
      {estado("0207", "0000", "0000", "0000"), 1, QString::fromUtf8("Campo com erro: 07 String com data inválida.")},
      {estado("0903", "0000", "0000", "0000"), 1, QString::fromUtf8("Campo com erro: 03 Erro não mapeado.")},
      {estado("0000", "0000", "0000", "0000"), 2, {}},
      {estado("0000", "0002", "0000", "0000"), 2, QString::fromUtf8("Porta usada por outra aplicação.")},
      {estado("0000", "0099", "0000", "0000"), 2, QStringLiteral("Erro interno da biblioteca.")},
  };
  for (const Caso& k : casos) {
    SCOPED_TRACE(k.estado.toStdString() + " tipo " + std::to_string(k.tipo));
    EXPECT_EQ(ecf::TextoEstadoEpson(k.estado, k.tipo), k.texto);
  }
}

// VerEpson on the emulated printer: a healthy one reports nothing; a refused command shows its text in the box
// titled "EPSON", or only answers 1 when told not to show; a printer that does not answer is reported as such
// and leaves the mark the next sale reads.
TEST(Epson, VerificacaoDaImpressora) {
  CaixaEpson c(false);
  EXPECT_EQ(ecf::VerEpson(c.v(), 4, true), 0);
  EXPECT_TRUE(c.epson->portOpen());
  c.ecf().setPaperOut(true);
  EXPECT_NE(c.epson->EPSON_Fiscal_Abrir_Cupom(" ", " ", " ", " ", 1), 0);
  EXPECT_EQ(ecf::VerEpson(c.v(), 4, false), 1);
  EXPECT_TRUE(c.inst.dialogos->done());
  caixa(*c.inst.dialogos, DialogKind::Error, QStringLiteral("EPSON"), QStringLiteral("Falta de papel"));
  EXPECT_EQ(ecf::VerEpson(c.v(), 4, true), 1);
  mensagem(*c.inst.dialogos, "Sem papel - ");
  EXPECT_EQ(ecf::VerEpson(c.v(), 3, true), 1);
  c.ecf().setPaperOut(false);
  c.epson->EPSON_Serial_Fechar_Porta();
  c.ecf().setFaults({0, 0, true});
  mensagem(*c.inst.dialogos, QString::fromUtf8("Impressora Não Responde."));
  EXPECT_EQ(ecf::VerEpson(c.v(), 4, true), 1);
  EXPECT_EQ(c.epson->log().count("EPSON_Serial_Abrir_PortaEx"), 1 + 7);
  QFile marca(vd::programFile("LogTEF.txt"));
  ASSERT_TRUE(marca.open(QIODevice::ReadOnly));
  EXPECT_EQ(marca.readAll(), QByteArray("1"));
  EXPECT_FALSE(vd::inputGate().isBlocked());
}

// The agent's exchange without an agent: a reply's status digit at its 9th character; replies are deleted
// once read; two replies are not read, and nor is the silence: the operator is asked whether to go on.
TEST(Epson, TrocaDeArquivosComOEPAgente) {
  CaixaEpson c(true);
  const QString pasta = vd::mapWindowsPath(kPasta);
  ecf::DefineEsperaEPAgente(0);
  auto resposta = [&](const char* nome, const char* linha) {
    QDir().mkpath(pasta);
    QFile f(QDir(pasta).filePath(nome));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(linha);
  };
  struct Caso {
    const char* linha;
    int status;
  };
  for (const Caso& k : {Caso{"  XXXXXXXX0|00000100000200\r\n", 0}, Caso{"ABCDEFGH3|\r\n", 3}}) {
    SCOPED_TRACE(k.linha);
    resposta("R1.FPO", k.linha);
    EXPECT_EQ(ecf::TrataRetornoEpson(c.v()), k.status);
    EXPECT_EQ(c.v().dev.EstadoPortaEpson, 0);
    EXPECT_TRUE(QDir(pasta).entryList({"*.FPO"}, QDir::Files).isEmpty());
  }
  EXPECT_EQ(c.v().dev.RetornoEPAgente.mid(10), "");
  // The command line and its "." line.
  ecf::EnviaEPAgente("EPSON_Obter_Contadores|");
  QFile pedido(QDir(pasta).filePath("EPSON.FPI"));
  ASSERT_TRUE(pedido.open(QIODevice::ReadOnly));
  EXPECT_EQ(pedido.readAll(), QByteArray("EPSON_Obter_Contadores|\r\n.\r\n"));
  pedido.close();
  // Two replies: neither is taken; the operator is asked, keeps trying once, then gives up.
  resposta("R1.FPO", "XXXXXXXX0|\r\n");
  resposta("R2.FPO", "XXXXXXXX0|\r\n");
  pergunta(*c.inst.dialogos, QStringLiteral("EPSON"), QStringLiteral("Impressora sem resposta. Continua Tentando ?"),
           true);
  pergunta(*c.inst.dialogos, QStringLiteral("EPSON"), QStringLiteral("Impressora sem resposta. Continua Tentando ?"),
           false);
  vd::inputGate().block();
  EXPECT_EQ(ecf::TrataRetornoEpson(c.v()), 1);
  EXPECT_EQ(c.v().dev.EstadoPortaEpson, 1);
  EXPECT_FALSE(vd::inputGate().isBlocked());
  EXPECT_EQ(QDir(pasta).entryList({"*.FPO"}, QDir::Files).size(), 2);
  ecf::ApagaRetornoEpson();
  EXPECT_TRUE(QDir(pasta).entryList({"*.FPO"}, QDir::Files).isEmpty());
  ecf::DefineEsperaEPAgente(30000);
}

// An item the entry gave a discount (sold at 10,00, recorded at 9,00) costs on the coupon what the order
// records, through the library and through the agent alike.
TEST(Epson, ItemComDescontoCustaOQueFoiGravadoNasDuasVias) {
  for (bool agente : {false, true}) {
    SCOPED_TRACE(agente ? "agente" : "biblioteca");
    CaixaEpson c(agente);
    std::unique_ptr<EmulatedEPAgente> programa;
    if (agente) programa = std::make_unique<EmulatedEPAgente>(vd::mapWindowsPath(kPasta), c.epson);
    const ItemCupom r = ImprimeItens(c.v(), item(1, 10.00, 9.00), true);
    EXPECT_TRUE(r.AbriuCupom);
    EXPECT_EQ(r.NumeroItem, 1);
    EXPECT_EQ(r.Coo, QStringLiteral("%1").arg(c.ecf().coupon().coo, 6, 10, QChar('0')));
    ASSERT_EQ(c.ecf().coupon().items.size(), 1u);
    EXPECT_EQ(c.ecf().coupon().items[0].total, *vd::Currency::parse(QStringLiteral("9.00")));
    EXPECT_EQ(c.ecf().coupon().items[0].discount, *vd::Currency::parse(QStringLiteral("1.00")));
    if (agente) {
      EXPECT_TRUE(programa->requests().contains("EPSON_Fiscal_Desconto_Acrescimo_Item|100|2|1|0|"))
          << programa->requests().join('\n').toStdString();
    } else {
      EXPECT_FALSE(c.epson->portOpen());  // each routine leaves the port closed
    }
    vd::inputGate().unblock();
  }
}
