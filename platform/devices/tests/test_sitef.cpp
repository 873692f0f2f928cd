// The Orbe TEF component over our SiTef client: the dialogue through its events, the payment and vouchers on the
// owner's printer, and every approved transaction confirmed after its vouchers or undone.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "platform/devices/sitef.h"
#include "platform/devices/sitefemulado.h"

using namespace vd::devices;

namespace {

using Passo = EmulatedSiTef::Passo;

// The owner of the component as a test sees it: what its printer was asked, and its answers.
struct Dono {
  QTemporaryDir pasta;
  std::shared_ptr<EmulatedSiTef> cliente;
  OrbeTEFD tef;
  QStringList impressora, menus, campos;
  int falhasVia = 0;  // voucher copies the printer refuses before it takes them
  bool recusaPagamento = false;
  bool tentaDeNovo = true;  // the answer to the printer's retry question
  QString cartao = QStringLiteral("4111111111111111");
  std::vector<RespostaTEF> confirmadas, desfeitas;
  int bloqueios = 0;

  Dono() : cliente(std::make_shared<EmulatedSiTef>(pasta.filePath("CliSiTef.log"))), tef(cliente) {
    tef.OnExibeMenu = [this](const QString& t, const QStringList& o, int& item, bool&) {
      menus << t;
      item = int(o.size()) - 1;
    };
    tef.OnObtemCampo = [this](const QString& t, int, int, int tipo, int, QString& r, bool& digitado, bool&) {
      campos << t;
      r = tipo == 512 ? cartao : QStringLiteral("1226");
      digitado = true;
    };
    tef.OnComandaECFPagamento = [this](const QString& i, double v, int& ret) {
      impressora << QStringLiteral("pagamento %1 %2").arg(i).arg(v, 0, 'f', 2);
      ret = recusaPagamento ? 0 : 1;
    };
    tef.OnComandaECFAbreVinculado = [this](const QString& coo, const QString& i, double v, int& ret) {
      impressora << QStringLiteral("vinculado %1 %2 %3").arg(coo, i).arg(v, 0, 'f', 2);
      ret = 1;
    };
    tef.OnComandaECFImprimeVia = [this](TipoRelatorioTEF t, int via, const QStringList& l, int& ret) {
      if (falhasVia > 0) {
        --falhasVia;
        ret = 0;
        return;
      }
      impressora << QStringLiteral("%1 via %2: %3")
                        .arg(t == TipoRelatorioTEF::Vinculado ? "vinculado" : "gerencial")
                        .arg(via)
                        .arg(l.join('|'));
      ret = 1;
    };
    tef.OnComandaECF = [this](OperacaoECFTEF op, int& ret) {
      impressora << QStringLiteral("comando %1").arg(int(op));
      ret = 1;
    };
    tef.OnExibeMsg = [this](OperacaoMensagemTEF op, const QString&, int& r) {
      if (op == OperacaoMensagemTEF::YesNo) r = tentaDeNovo ? 6 : 7;
    };
    tef.OnBloqueiaMouseTeclado = [this](bool b) { bloqueios += b ? 1 : -1; };
    tef.OnDepoisConfirmarTransacoes = [this](const std::vector<RespostaTEF>& r) { confirmadas = r; };
    tef.OnDepoisCancelarTransacoes = [this](const std::vector<RespostaTEF>& r) { desfeitas = r; };
    EXPECT_TRUE(tef.Inicializar());
  }
  void roteiroCartao(EmulatedSiTef::Fim fim = EmulatedSiTef::Fim::Aprova, double saque = 0) {
    EmulatedSiTef::Roteiro r;
    r.passos = {{Passo::Tipo::Menu, "Forma de pagamento", {"Credito", "Debito"}},
                {Passo::Tipo::Campo, "Numero do cartao", {}, 512, 13, 19},
                {Passo::Tipo::Campo, "Vencimento (MMAA)", {}, 513, 4, 4}};
    r.fim = fim;
    r.saque = saque;
    cliente->roteiro(r);
  }
  QString log() {
    QFile f(pasta.filePath("CliSiTef.log"));
    return f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll()) : QString();
  }
};

}  // namespace

TEST(SiTef, TwoCardsPaidPrintedThenConfirmed) {
  Dono d;
  d.tef.AutoEfetuarPagamento = true;
  d.roteiroCartao();
  d.roteiroCartao();
  ASSERT_TRUE(d.tef.Transacao(0, "03", 60.00, "000123", QDate(2026, 3, 10)));
  ASSERT_TRUE(d.tef.Transacao(0, "03", 40.00, "000123", QDate(2026, 3, 10)));
  EXPECT_EQ(d.menus, QStringList({"Forma de pagamento", "Forma de pagamento"}));
  EXPECT_EQ(d.tef.QuantidadeTransacoesPendentes("000123"), 2);
  EXPECT_EQ(d.cliente->transacoes().at(0).respostas.at(0), "Debito");
  ASSERT_TRUE(d.tef.ImprimirTransacoesPendentes());
  EXPECT_EQ(d.impressora.filter("pagamento").size(), 2);
  EXPECT_EQ(d.impressora.at(0), "pagamento 03 60.00");
  EXPECT_TRUE(d.impressora.contains("vinculado 000123 03 40.00"));
  EXPECT_EQ(d.impressora.filter("vinculado via").size(), 4);
  ASSERT_EQ(d.confirmadas.size(), 2u);
  for (const auto& t : d.cliente->transacoes()) EXPECT_EQ(t.estado, EmulatedSiTef::Estado::Confirmada);
  EXPECT_TRUE(d.tef.Pendentes().empty());
  EXPECT_EQ(d.bloqueios, 0);
  // The card number typed went to the client, never to its trace.
  EXPECT_EQ(d.cliente->transacoes().at(0).respostas.at(1), d.cartao);
  const QString log = d.log();
  EXPECT_FALSE(log.contains(d.cartao));
  EXPECT_FALSE(log.contains("1226"));
  EXPECT_TRUE(log.contains("Numero do cartao (512): 16 caracteres"));
}

// Declined, given up in a menu or a field, or refused by the printer's payment: nothing stays pending and an
// approved transaction the printer did not take is undone.
TEST(SiTef, DeclinedGivenUpOrNotPaidLeavesNothingPending) {
  const struct {
    const char* nome;
    EmulatedSiTef::Fim fim;
    bool voltaNoMenu, desisteNoCampo, impressoraRecusa;
    size_t desfeitas;
  } casos[] = {
      {"recusada", EmulatedSiTef::Fim::Recusa, false, false, false, 0},
      {"voltar no menu", EmulatedSiTef::Fim::Aprova, true, false, false, 0},
      {"cancelar no campo", EmulatedSiTef::Fim::Aprova, false, true, false, 0},
      {"pagamento recusado", EmulatedSiTef::Fim::Aprova, false, false, true, 1},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    Dono d;
    d.tef.AutoEfetuarPagamento = true;
    d.recusaPagamento = c.impressoraRecusa;
    if (c.voltaNoMenu)
      d.tef.OnExibeMenu = [](const QString&, const QStringList&, int&, bool& voltar) { voltar = true; };
    if (c.desisteNoCampo)
      d.tef.OnObtemCampo = [](const QString&, int, int, int, int, QString&, bool& digitado, bool&) {
        digitado = false;
      };
    d.roteiroCartao(c.fim);
    EXPECT_FALSE(d.tef.Transacao(0, "03", 50.00, "000123", QDate(2026, 3, 10)));
    EXPECT_TRUE(d.tef.Pendentes().empty());
    EXPECT_EQ(d.desfeitas.size(), c.desfeitas);
    for (const auto& t : d.cliente->transacoes()) EXPECT_EQ(t.estado, EmulatedSiTef::Estado::Desfeita);
    EXPECT_EQ(d.bloqueios, 0);
  }
}

// A voucher the printer refuses: tried again as a managerial report and confirmed, or undone when given up.
TEST(SiTef, VoucherPrintFailureRetriedOrUndone) {
  for (bool denovo : {true, false}) {
    SCOPED_TRACE(denovo);
    Dono d;
    d.falhasVia = 1;
    d.tentaDeNovo = denovo;
    d.roteiroCartao(EmulatedSiTef::Fim::Aprova, 10.00);
    ASSERT_TRUE(d.tef.Transacao(0, "03", 50.00, "000123", QDate(2026, 3, 10)));
    EXPECT_EQ(d.tef.RespostaAtual()->saque, 10.00);
    EXPECT_EQ(d.tef.ImprimirTransacoesPendentes(), denovo);
    EXPECT_EQ(d.cliente->transacoes().at(0).estado,
              denovo ? EmulatedSiTef::Estado::Confirmada : EmulatedSiTef::Estado::Desfeita);
    EXPECT_EQ(d.impressora.filter("gerencial via").size(), denovo ? 2 : 0);
    EXPECT_EQ(d.desfeitas.size(), denovo ? 0u : 1u);
    EXPECT_TRUE(d.tef.Pendentes().empty());
  }
}

TEST(SiTef, NothingRunsBeforeTheClientStarts) {
  auto cliente = std::make_shared<EmulatedSiTef>();
  cliente->recusaInicializar = true;
  OrbeTEFD tef(cliente);
  EXPECT_FALSE(tef.Inicializar());
  EXPECT_FALSE(tef.Transacao(0, "03", 10.00, "1", QDate(2026, 3, 10)));
  EXPECT_TRUE(cliente->transacoes().empty());
}

// The pin pad is reached through the started client only; a server that does not answer a few times is told in the
// client's words and leaves the client stopped until a start goes through.
TEST(SiTef, ThePinPadKeepsItsPermanentMessageOnceTheClientStarts) {
  auto cliente = std::make_shared<EmulatedSiTef>();
  cliente->falhasInicializar = 1;
  OrbeTEFD tef(cliente);
  tef.EnderecoIP = "10.0.0.5";
  EXPECT_FALSE(tef.Inicializar());
  EXPECT_EQ(cliente->ErroInicializacao(), "Servidor SiTef 10.0.0.5 não respondeu.");
  EXPECT_FALSE(tef.DefineMensagemPermanentePinPad("BEM-VINDO"));
  EXPECT_EQ(cliente->visorPinPad(), "");
  EXPECT_TRUE(tef.Inicializar());
  EXPECT_EQ(cliente->ErroInicializacao(), "");
  EXPECT_TRUE(tef.DefineMensagemPermanentePinPad("BEM-VINDO"));
  EXPECT_EQ(cliente->visorPinPad(), "BEM-VINDO");
  EXPECT_TRUE(cliente->Descricao().contains("EMULADO"));
}

// With nothing scripted the client approves at once, and its voucher says the card was not charged.
TEST(SiTef, UnscriptedTransactionsApproveWithAnEmulatedVoucher) {
  auto cliente = std::make_shared<EmulatedSiTef>();
  OrbeTEFD tef(cliente);
  ASSERT_TRUE(tef.Inicializar());
  ASSERT_TRUE(tef.Transacao(0, "03", 10.00, "1", QDate(2026, 3, 10)));
  EXPECT_TRUE(tef.RespostaAtual()->comprovante.contains("TRANSACAO EMULADA - SEM VALOR"));
}

// The owner's answers about its printer: a printer in another state takes no card (the client is not even asked),
// a document already paid is not paid again, and one with something left to pay once the card is paid is not
// closed. Without answers the component goes on as before.
TEST(SiTef, TheOwnersPrinterStateDecidesWhatTheComponentDoes) {
  const struct {
    const char* nome;
    const char* estado;
    const char* antes;   // still to pay before the card's payment
    const char* depois;  // still to pay once it was registered
    bool aprovada;
    int pagamentos;
    bool fechado;
  } casos[] = {
      {"sem respostas", nullptr, nullptr, nullptr, true, 1, true},
      {"livre, a pagar", "L", "50,00", "0", true, 1, true},
      {"comprovante nao fiscal", "N", "1.050,00", "0", true, 1, true},
      {"ja pago", "N", "0", "0", true, 0, true},
      {"resposta ilegivel", "N", "", "", true, 1, true},
      {"outro estado", "O", "50,00", "0", false, 0, true},
      {"ainda a pagar", "P", "62,50", "12,50", true, 1, false},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    Dono d;
    if (c.estado)
      d.tef.OnInfoECF = [&c, &d](InfoECFTEF p, QString& r) {
        const bool pago = !d.impressora.filter("pagamento").isEmpty();
        r = QString::fromUtf8(p == InfoECFTEF::EstadoECF ? c.estado
                              : p == InfoECFTEF::SubTotal ? (pago ? c.depois : c.antes)
                                                          : "0");
      };
    d.roteiroCartao();
    EXPECT_EQ(d.tef.Transacao(0, "03", 50.00, "000123", QDate(2026, 3, 10)), c.aprovada);
    EXPECT_EQ(d.cliente->transacoes().size(), c.aprovada ? 1u : 0u);
    if (!c.aprovada) continue;
    EXPECT_TRUE(d.tef.ECFPagamento("03", 50.00));
    EXPECT_EQ(d.impressora.filter("pagamento").size(), c.pagamentos);
    EXPECT_EQ(d.tef.FinalizarCupom(), c.fechado);
    EXPECT_EQ(d.impressora.contains(QStringLiteral("comando %1").arg(int(OperacaoECFTEF::FechaCupom))), c.fechado);
  }
}
