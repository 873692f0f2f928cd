// The fiscal coupon of a sale on the emulated Bematech printer: the calls the recording makes, what the
// printer's journal shows, the return check, the status file, and the printer's faults at each step.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <functional>

#include "platform/core/cp1252.h"
#include "platform/core/inifile.h"
#include "platform/core/paths.h"
#include "platform/devices/bematech.h"
#include "riziza/ecf_cupom.h"
#include "riziza/ecf_p.h"
#include "riziza/tests/fixture.h"
#include "riziza/vendariziza.h"

using namespace riziza;
using namespace riziza::teste;
using namespace vd::devices;
using vd::Currency;

namespace {

Currency dinheiro(const char* t) {
  return *Currency::parse(QString::fromLatin1(t));
}

ItemEntregue item(const char* barra, const char* nome, double qtde, double unit, double total,
                  const char* aliquota = "FF") {
  ItemEntregue i;
  i.Produto = QString::fromLatin1(barra);
  i.CodigoBusca = i.Produto;
  i.ProdutoLinha = {{"PRO_CODIGO", "0000001"},
                    {"PRO_CODIGOBARRA", i.Produto},
                    {"PRO_NOMEREDUZIDO", QString::fromUtf8(nome)},
                    {"PRO_DEPTOFIS", QString::fromLatin1(aliquota)},
                    {"PRO_UNIDADE", "UN"},
                    {"PRO_VALORVISTA", unit}};
  i.Qtde = qtde;
  i.ValorUnit = unit;
  i.ValorTotal = total;
  return i;
}

PagamentoCupom pagamento(const char* forma, double valor, double restante, bool primeiro) {
  PagamentoCupom p;
  p.Cobranca = QString::fromLatin1(forma);
  p.Valor = valor;
  p.Restante = restante;
  p.PrimeiroPagamento = primeiro;
  return p;
}

// A sale form on a fiscal Bematech workstation, its library bound to a printer in the installation.
struct Caixa {
  Instalacao inst;
  std::shared_ptr<EmulatedBematech> bema = std::make_shared<EmulatedBematech>();
  std::unique_ptr<TFVendaRiziza> venda;
  explicit Caixa(bool mfd = true) {
    DeviceSet d;
    d.bematech = bema;
    venda = std::make_unique<TFVendaRiziza>(d);
    EXPECT_TRUE(venda->FormCreate());
    auto& e = venda->estacao();
    e.ModeloImpressora = "BEMATECH";
    e.ImpressoraConectada = true;
    e.NumeroFabricacao = "EMU000000000001";
    e.ImpressoraMFD = mfd;
    venda->setPanel(3, "0001");
    venda->setPanel(4, "JOÃO VENDEDOR");
    venda->setPanel(1, "001");
  }
  TFVendaRiziza& v() { return *venda; }
  FiscalPrinterCore& ecf() { return bema->core(); }
  // The next dialog must show this text; it is closed with OK.
  void espera(const QString& texto) { mensagem(*inst.dialogos, texto); }
  // Runs a step that may be refused; true when it ended normally.
  template <typename F>
  bool passo(F&& f) {
    try {
      f();
      return true;
    } catch (const vd::SilentAbort&) {
      return false;
    }
  }
};

}  // namespace

// A sale of two items paid in two payments: the coupon is opened at the first item, the items total what the
// sale recorded, the first payment prints the sale's discount, the last one closes the coupon with the seller
// line, and the counter comes back from the library's return file.
TEST(CupomFiscal, VendaCompletaNaImpressoraEmulada) {
  Caixa c;
  c.v().sale.CnpjCpfCupom = "12345678909";
  const ItemCupom i1 = ImprimeItens(c.v(), item("7891000100103", "ARROZ 5KG", 1.5, 3.33, 5.00), true,
                                    {"12345678909", "MARIA", "RUA A N. 1"});
  EXPECT_TRUE(i1.AbriuCupom);
  EXPECT_EQ(i1.Coo, "000001");
  EXPECT_EQ(i1.NumeroItem, 1);
  // Sold at 10,00 but recorded at 9,00 (a discount the entry gave): the printer charges the recorded total.
  const ItemCupom i2 = ImprimeItens(c.v(), item("7891000200209", "FEIJÃO", 1, 10.00, 9.00), false);
  EXPECT_FALSE(i2.AbriuCupom);
  EXPECT_EQ(i2.Coo, "000001");
  EXPECT_EQ(i2.NumeroItem, 2);
  EXPECT_EQ(c.ecf().coupon().itemsTotal(), dinheiro("14.00"));
  EXPECT_EQ(c.ecf().coupon().buyerName, "MARIA");

  PagamentoCupom p1 = pagamento("CHEQUE", 4.00, 9.50, true);
  p1.AcrescimoDesconto = -0.50;
  const FechamentoCupom f1 = ImprimeFinal(c.v(), p1);
  EXPECT_FALSE(f1.Fechou);
  EXPECT_EQ(c.ecf().couponState(), CouponState::Paying);
  PagamentoCupom p2 = pagamento("DINHEIRO", 20.00, -10.50, false);
  p2.Mensagem = QStringList{"Obrigado pela preferência", "   "};
  const FechamentoCupom f2 = ImprimeFinal(c.v(), p2);
  EXPECT_TRUE(f2.Fechou);
  EXPECT_EQ(f2.NumeroCCF, 1);
  EXPECT_EQ(c.v().dev.NumeroCCF, 1);

  const Coupon& cupom = c.ecf().coupon();
  EXPECT_EQ(cupom.state, CouponState::Closed);
  EXPECT_EQ(cupom.total(), dinheiro("13.50"));
  ASSERT_EQ(cupom.payments.size(), 2u);
  EXPECT_EQ(cupom.payments[0].form, "CHEQUE");
  EXPECT_EQ(cupom.payments[0].description, QString::fromUtf8("À Prazo"));
  EXPECT_EQ(cupom.payments[1].description, QString::fromUtf8("À Vista"));
  EXPECT_EQ(cupom.change(), dinheiro("10.50"));
  const QString fita = c.ecf().journalLines(1).join(u'\n');
  EXPECT_TRUE(fita.contains(QString::fromUtf8("Vendedor: 0001 - JOÃO VENDEDOR        Caixa: 001")))
      << fita.toStdString();
  EXPECT_TRUE(fita.contains(QString::fromUtf8("Obrigado pela preferência")));
  // Each step paused as long as "4.18.037" says (500 ms when unset), never more.
  for (int p : c.inst.sono->pauses) EXPECT_LE(p, 5000);
}

// A fault of the printer at each step: the operator sees the maker's text, the step ends without being
// recorded, keyboard and mouse are free, and after the operator's recovery the same step goes through and
// the journal holds each item and payment once.
TEST(CupomFiscal, FalhasDaImpressoraEmCadaPasso) {
  enum Passo { PrimeiroItem, Item, Subtotal, Pagamento, Fechamento };
  struct Caso {
    const char* nome;
    Passo passo;
    std::function<void(FiscalPrinterCore&)> falha;
    QString mensagem;
  };
  const Caso casos[] = {
      {"sem resposta na abertura", PrimeiroItem,
       [](FiscalPrinterCore& e) {
         e.setFaults({0, 0, true});
       },
       "Impressora Não Responde."},
      {"fim de papel no item", Item, [](FiscalPrinterCore& e) { e.setPaperOut(true); }, "Fim de Papel"},
      {"recusa no item", Item,
       [](FiscalPrinterCore& e) {
         e.setFaults({1, 0, false});
       },
       "Status da impressora diferente de 6,0,0 (ACK, ST1, ST2)"},
      {"ocupada além da espera no subtotal", Subtotal,
       [](FiscalPrinterCore& e) {
         e.setFaults({0, EmulatedBematech::kBusyTries, false});
       },
       "Impressora Não Responde."},
      // The subtotal is printed, the payment refused: tried again, the subtotal is not sent twice.
      {"recusa no pagamento", Pagamento,
       [](FiscalPrinterCore& e) {
         e.setFaults({2, 0, false});
       },
       "Status da impressora diferente de 6,0,0 (ACK, ST1, ST2)"},
      {"sem resposta no pagamento final", Fechamento,
       [](FiscalPrinterCore& e) {
         e.setFaults({0, 0, true});
       },
       "Impressora Não Responde."},
      // The last payment is registered, the closing refused: tried again, the payment is not sent twice.
      {"recusa no fechamento", Fechamento,
       [](FiscalPrinterCore& e) {
         e.setFaults({2, 0, false});
       },
       "Status da impressora diferente de 6,0,0 (ACK, ST1, ST2)"},
  };
  for (const Caso& k : casos) {
    SCOPED_TRACE(k.nome);
    Caixa c;
    auto primeiro = [&] { ImprimeItens(c.v(), item("1", "ARROZ", 1, 10, 10), true); };
    auto segundo = [&] { ImprimeItens(c.v(), item("2", "FEIJAO", 2, 2.5, 5), false); };
    auto paga1 = [&] { ImprimeFinal(c.v(), pagamento("DINHEIRO", 5, 10, true)); };
    auto paga2 = [&] { ImprimeFinal(c.v(), pagamento("DINHEIRO", 10, 0, false)); };
    std::vector<std::function<void()>> passos{primeiro, segundo, paga1, paga2};
    // The step under test: the subtotal and first payment share one call; the closing is the last payment.
    const size_t alvo = k.passo == PrimeiroItem ? 0 : k.passo == Item ? 1 : k.passo <= Pagamento ? 2 : 3;
    for (size_t i = 0; i < alvo; ++i) ASSERT_TRUE(c.passo(passos[i]));
    k.falha(c.ecf());
    c.espera(k.mensagem);
    EXPECT_FALSE(c.passo(passos[alvo]));
    EXPECT_TRUE(c.inst.dialogos->done());
    EXPECT_FALSE(vd::inputGate().isBlocked());
    // The operator puts paper in, the printer answers again; the step is tried again.
    c.ecf().setFaults({});
    c.ecf().setPaperOut(false);
    ASSERT_TRUE(c.passo(passos[alvo]));
    for (size_t i = alvo + 1; i < passos.size(); ++i) ASSERT_TRUE(c.passo(passos[i]));
    const Coupon& cupom = c.ecf().coupon();
    EXPECT_EQ(cupom.state, CouponState::Closed);
    EXPECT_EQ(cupom.items.size(), 2u);
    EXPECT_EQ(cupom.itemsTotal(), dinheiro("15"));
    EXPECT_EQ(cupom.paid(), dinheiro("15"));
  }
}

TEST(CupomFiscal, CancelamentoDeItemECupom) {
  Caixa c;
  ImprimeItens(c.v(), item("1", "ARROZ", 1, 10, 10), true);
  ImprimeItens(c.v(), item("2", "FEIJAO", 1, 4, 4), false);
  c.inst.sono->pauses.clear();
  CancelaItemImpressora(c.v(), 2);
  EXPECT_TRUE(c.ecf().coupon().items[1].cancelled);
  EXPECT_EQ(c.ecf().coupon().itemsTotal(), dinheiro("10"));
  EXPECT_EQ(c.inst.sono->pauses, (std::vector<int>{500, 500}));
  EXPECT_TRUE(c.bema->log().contains("Bematech_FI_CancelaItemGenerico(002)"));
  // An item the printer does not hold: its text, the product field cleared is not reached, the step ends.
  c.espera(QString::fromUtf8("Parâmetro inválido na função."));
  EXPECT_FALSE(c.passo([&] { CancelaItemImpressora(c.v(), 7); }));
  CancelaCupomImpressora(c.v());
  EXPECT_TRUE(c.ecf().coupon().cancelled);
  EXPECT_FALSE(c.ecf().couponOpen());
}

// Models: Bematech, Epson, Daruma and Elgin print; the makers still to come refuse a fiscal sale plainly before
// anything is printed; "SAT", "NFC-e" and a non-fiscal sale print nothing.
TEST(CupomFiscal, DespachoPorModelo) {
  struct Caso {
    const char* modelo;
    bool fiscal;
    bool imprime;
    QStringList dialogos;
  };
  const Caso casos[] = {
      {"BEMATECH", true, true, {}},
      {"BEMATECH", false, false, {}},
      {"EPSON", true, true, {}},
      {"DARUMA", true, true, {}},
      {"ELGIN", true, true, {}},
      {"DIGIARTE", true, true, {}},
      // A model the program does not know is refused plainly.
      {"XPTO",
       true,
       false,
       {QString::fromUtf8("A impressora fiscal modelo XPTO ainda não está disponível nesta versão. Use o modelo "
                          "BEMATECH.")}},
      {"SAT", true, false, {}},
      {"NFC-e", true, false, {}},
  };
  for (const Caso& k : casos) {
    SCOPED_TRACE(std::string(k.modelo) + (k.fiscal ? " fiscal" : ""));
    Caixa c;
    c.v().estacao().ModeloImpressora = k.modelo;
    c.v().estacao().ImpressoraConectada = k.fiscal;
    for (const QString& d : k.dialogos) c.espera(d);
    const bool terminou = c.passo([&] { ImprimeItens(c.v(), item("1", "ARROZ", 1, 10, 10), true); });
    EXPECT_EQ(terminou, k.dialogos.isEmpty());
    // Each model prints on its own library's printer.
    const ecf::ModeloECF* m = ecf::modeloECF(c.v());
    EXPECT_EQ((m ? *m->emulador(c.v()) : c.ecf()).couponOpen(), k.imprime);
    // A refusal frees keyboard and mouse on its way out; a printed item leaves them to the recording.
    if (!terminou) {
      EXPECT_FALSE(vd::inputGate().isBlocked());
    }
    vd::inputGate().unblock();
  }
}

// Without the printer's manufacturing number the first item opens the coupon and is then refused.
TEST(CupomFiscal, SemNumeroDeFabricacao) {
  Caixa c;
  c.v().estacao().NumeroFabricacao = "  ";
  mensagem(*c.inst.dialogos, [](const QString& texto) {
    EXPECT_TRUE(texto.startsWith(QString::fromUtf8("Informe o número de fabricação da IF"))) << texto.toStdString();
  });
  EXPECT_FALSE(c.passo([&] { ImprimeItens(c.v(), item("1", "ARROZ", 1, 10, 10), true); }));
  EXPECT_TRUE(c.ecf().couponOpen());
  EXPECT_TRUE(c.ecf().coupon().items.empty());
}

TEST(CupomFiscal, RetornoDaBematech) {
  struct Caso {
    int codigo;
    QString texto;
    bool segue;
  };
  const Caso casos[] = {
      {1, {}, true},
      {64, "Pouco Papel", true},
      {128, "Fim de Papel", false},
      {0, QString::fromUtf8("Impressora Não Responde."), false},
      {-2, QString::fromUtf8("Parâmetro inválido na função."), false},
      {-3, QString::fromUtf8("Alíquota não programada."), false},
      {-4,
       QString::fromUtf8("O arquivo de inicialização BemaFI32.dll não foi encontrado no diretório do sistema do "
                         "Windows"),
       false},
      {-5, QString::fromUtf8("Erro ao abrir a porta de comunicação."), false},
      {-9, "Erro ao fechar a porta", false},
      {-27, "Status da impressora diferente de 6,0,0 (ACK, ST1, ST2)", false},
      {-36, QString::fromUtf8("Forma de Pagamento não finalizada."), false},
      {-99, {}, true},
  };
  Caixa c;
  for (const Caso& k : casos) {
    SCOPED_TRACE(k.codigo);
    if (!k.texto.isEmpty()) c.espera(k.texto);
    EXPECT_EQ(c.passo([&] { Ver(c.v(), k.codigo); }), k.segue);
    EXPECT_EQ(c.v().dev.RetornoBematech, k.codigo);
    EXPECT_TRUE(c.inst.dialogos->done());
  }
}

TEST(CupomFiscal, ArquivoStatusRet) {
  struct Caso {
    const char* nome;
    const char* conteudo;  // nullptr: no file
    bool resultado;
    QStringList mensagens;
  };
  const Caso casos[] = {
      {"sem arquivo", nullptr, true, {}},
      {"vazio", "", true, {}},
      {"cupom aberto", "10:00:00 - Cupom Fiscal Aberto!\r\n", true, {}},
      {"pouco papel", "10:00:00 - CUPOM FISCAL ABERTO!\r\n10:00:00 - Pouco Papel!\r\n", true, {"Pouco Papel!"}},
      {"erro na última linha",
       "10:00:00 - Pouco Papel!\r\n10:00:00 - Tampa aberta!\r\n",
       false,
       {"Pouco Papel!", "10:00:00 - Tampa aberta!"}},
      {"primeira linha em branco", "   \r\n10:00:00 - Tampa aberta!\r\n", true, {}},
  };
  Caixa c;
  for (const Caso& k : casos) {
    SCOPED_TRACE(k.nome);
    QFile::remove(vd::programFile("STATUS.RET"));
    if (k.conteudo) c.inst.escreve("STATUS.RET", QString::fromUtf8(k.conteudo));
    for (const QString& m : k.mensagens) c.espera(m);
    EXPECT_EQ(VerificaStatusRet(), k.resultado);
    EXPECT_TRUE(c.inst.dialogos->done());
  }
}

// The coupon number and counter files: with no library settings anywhere the number is "000000" and the
// default folder is made; the counter asks for the system folder's settings by name.
TEST(CupomFiscal, ArquivosDeRetornoDaBematech) {
  Caixa c;
  EXPECT_EQ(LeRetornoBematech(), "000000");
  EXPECT_TRUE(QFileInfo(vd::mapWindowsPath("C:\\dravo\\bematechmfd")).isDir());
  c.inst.escreve("BemaFI32.ini", "[Sistema]\r\nPath=C:\\retorno\r\n");
  QDir().mkpath(vd::mapWindowsPath("C:\\retorno"));
  c.inst.escreve("drives/C/retorno/Retorno.txt", "   42   \r\n");
  EXPECT_EQ(LeRetornoBematech(), "000042");
  // The counter read fails, so the library has not installed its settings either.
  c.ecf().setFaults({0, 0, true});
  c.espera(
      QString::fromUtf8("Atenção!\rArquivo não localizado no seguinte caminho: "
                        "C:\\Windows\\System32\\BemaFI32.ini\rPor favor Verifique."));
  EXPECT_EQ(RetornaCCF(c.v()), 0);
}

// The counter after the closing comes from the library's return file only when the library did the read: a
// refused or unanswered read gives 0, not the number an earlier call left in the file.
TEST(CupomFiscal, ContadorDoCupomSoQuandoABibliotecaLeu) {
  struct Caso {
    const char* nome;
    bool mfd;
    FiscalFaults falha;
    bool lido;
  };
  const Caso casos[] = {
      {"MFD counter read", true, {}, true},
      {"coupon number read", false, {}, true},
      {"MFD read refused", true, {1, 0, false}, false},
      {"MFD read unanswered", true, {0, 0, true}, false},
      {"coupon number refused", false, {1, 0, false}, false},
  };
  for (const Caso& k : casos) {
    SCOPED_TRACE(k.nome);
    Caixa c(k.mfd);
    FiscalPrinterCore& e = c.ecf();
    // One closed coupon, then the return file as an earlier call left it.
    ASSERT_EQ(e.openCoupon(), FiscalAnswer::Ok);
    FiscalPrinterCore::ItemSale i;
    i.code = "1";
    i.description = "ARROZ";
    i.taxCode = "FF";
    i.unitPrice = dinheiro("5,00");
    ASSERT_EQ(e.sellItem(i), FiscalAnswer::Ok);
    ASSERT_EQ(e.startClosing({}, {}), FiscalAnswer::Ok);
    ASSERT_EQ(e.pay("DINHEIRO", dinheiro("5,00")), FiscalAnswer::Ok);
    ASSERT_EQ(e.finishClosing("OBRIGADO"), FiscalAnswer::Ok);
    QString numero;
    ASSERT_EQ(c.bema->Bematech_FI_NumeroCupom(numero), 1);  // installs the library's settings
    c.inst.escreve("drives/C/dravo/bematechmfd/Retorno.txt", "000042\r\n");
    e.setFaults(k.falha);
    const int esperado = !k.lido ? 0 : k.mfd ? e.counters().ccf : e.counters().coo;
    ASSERT_NE(esperado, 42);
    EXPECT_EQ(RetornaCCF(c.v()), esperado);
    if (k.lido) EXPECT_GT(esperado, 0);
  }
}

// The sale screen says the printer is emulated and where its coupons are.
TEST(CupomFiscal, StatusDizQueAImpressoraEEmulada) {
  Instalacao inst;
  inst.escreve("IMPFIS.TXT", "Nome=BEMATECH\r\nConectada=1\r\nEmpresa=01\r\n");
  TFVendaRiziza venda;
  ASSERT_TRUE(venda.FormCreate());
  EXPECT_TRUE(venda.PMsgEcfTef->text().contains("EMULADA")) << venda.PMsgEcfTef->text().toStdString();
  EXPECT_TRUE(venda.PMsgEcfTef->text().endsWith(inst.pasta() + "/ECF-EMULADOR/fita"));
}
